/*
 * Looks up described component types by name or by C++ type, and their fields and operations by
 * string. The name map owns the entries, while the type map only points into them. Entries are not
 * erased, so a TypeInfo pointer stays good as long as the registry.
 */
#include "engine/core/type_registry.h"

namespace engine {

const FieldInfo* TypeInfo::field(std::string_view n) const {
  // Starts at the type itself, so its own field hides one of the same name in a base.
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const Operation* TypeInfo::operation(std::string_view n) const {
  auto it = operations.find(n);
  return it == operations.end() ? nullptr : &it->second;
}

TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  auto it = by_type_.find(type);
  return it == by_type_.end() ? nullptr : it->second;
}

TypeInfo& TypeRegistry::add_described(std::unique_ptr<TypeInfo> info) {
  auto it = by_name_.find(info->name);
  if (it != by_name_.end()) return *it->second;
  info->owner = owner_;
  // Taken before the move; the heap object stays put, so the reference stays valid.
  TypeInfo& added = *info;
  by_name_[added.name] = std::move(info);
  return added;
}

TypeOwnerScope::TypeOwnerScope(std::string owner) {
  TypeRegistry& registry = TypeRegistry::instance();
  // Kept so that nested scopes unwind to the outer owner.
  previous_ = std::move(registry.owner_);
  registry.owner_ = std::move(owner);
}

TypeOwnerScope::~TypeOwnerScope() { TypeRegistry::instance().owner_ = std::move(previous_); }

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (auto& [name, info] : by_name_) out.push_back(info.get());
  return out;
}

}  // namespace engine
