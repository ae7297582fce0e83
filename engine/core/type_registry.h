#pragma once
// A small reflection table per component type: how to create it, which
// fields content may fill, and which operations can be called by name
// (scheduled calls, button bindings, sequences started by name).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"

namespace engine {

using Json = nlohmann::json;

struct FieldInfo {
  std::string name;
  std::string kind;
  // The component type a reference (or a list of them) points at; void for other fields.
  std::type_index referred = typeid(void);
  // Fills the field from content; false with a message when the value is wrong.
  std::function<bool(Component&, const Json&, FieldContext&, std::string& error)> load;
  // The field's current value, references written as object paths or asset ids.
  std::function<Json(const Component&, FieldContext&)> save;
};

using Operation = std::function<void(Component&, const OpArg&)>;

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::map<std::string, Operation, std::less<>> operations;
  const TypeInfo* base = nullptr;
  // Who registered it (see TypeOwnerScope); empty for the engine and tests.
  std::string owner;

  const FieldInfo* field(std::string_view n) const;
  const Operation* operation(std::string_view n) const;
};

template <class T>
class TypeBuilder;

class TypeRegistry {
 public:
  static TypeRegistry& instance();

  // Registers T under `name`; T may describe itself with
  // `static void describe(TypeBuilder<T>&)`. Registering twice is harmless.
  template <class T>
  TypeInfo& add(std::string name);
  // Makes T inherit the fields and operations registered for Base.
  template <class T, class Base>
  void inherit();

  // Registers a type that has no C++ class of its own (a described stand-in)
  // under its name; a name already registered keeps its type.
  TypeInfo& add_described(std::unique_ptr<TypeInfo> info);

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  std::vector<const TypeInfo*> all() const;

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> by_name_;
  std::map<std::type_index, TypeInfo*> by_type_;
  std::string owner_;
  friend class TypeOwnerScope;
};

// While one is alive, every type registered (or registered again) is marked
// as `owner`'s: the game marks its own, so they can be told from the engine's.
class TypeOwnerScope {
 public:
  explicit TypeOwnerScope(std::string owner);
  ~TypeOwnerScope();
  TypeOwnerScope(const TypeOwnerScope&) = delete;
  TypeOwnerScope& operator=(const TypeOwnerScope&) = delete;

 private:
  std::string previous_;
};

// The component type a field of type F refers to.
template <class F>
struct ReferredType {
  static std::type_index get() { return typeid(void); }
};
template <class T>
struct ReferredType<Ref<T>> {
  static std::type_index get() { return typeid(T); }
};
template <class T>
struct ReferredType<std::vector<T>> : ReferredType<T> {};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F>
  TypeBuilder& field(std::string name, F T::*member) {
    FieldInfo f;
    f.name = name;
    f.kind = FieldCodec<F>::kind();
    f.referred = ReferredType<F>::get();
    f.load = [member](Component& c, const Json& j, FieldContext& ctx, std::string& err) {
      return FieldCodec<F>::load(static_cast<T&>(c).*member, j, ctx, err);
    };
    f.save = [member](const Component& c, FieldContext& ctx) {
      return FieldCodec<F>::save(static_cast<const T&>(c).*member, ctx);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // An operation with no argument, or one argument that content or code supplies.
  template <class R>
  TypeBuilder& operation(std::string name, R (T::*fn)()) {
    info_.operations[std::move(name)] = [fn](Component& c, const OpArg&) { start_or_call(c, fn); };
    return *this;
  }
  template <class R, class A>
  TypeBuilder& operation(std::string name, R (T::*fn)(A)) {
    using Arg = std::decay_t<A>;
    info_.operations[std::move(name)] = [fn](Component& c, const OpArg& a) {
      Arg value{};
      if (!op_arg_to(a, value)) return;
      if constexpr (std::is_same_v<R, void>) {
        (static_cast<T&>(c).*fn)(value);
      } else {
        c.start_sequence((static_cast<T&>(c).*fn)(value));
      }
    };
    return *this;
  }

 private:
  template <class R>
  static void start_or_call(Component& c, R (T::*fn)()) {
    if constexpr (std::is_same_v<R, void>) {
      (static_cast<T&>(c).*fn)();
    } else {
      c.start_sequence((static_cast<T&>(c).*fn)());
    }
  }
  TypeInfo& info_;
};

template <class T>
TypeInfo& TypeRegistry::add(std::string name) {
  auto it = by_name_.find(name);
  if (it != by_name_.end()) {
    if (!owner_.empty()) it->second->owner = owner_;
    return *it->second;
  }
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->owner = owner_;
  if constexpr (std::is_default_constructible_v<T>) {
    info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
  }
  TypeInfo* raw = info.get();
  by_name_[name] = std::move(info);
  by_type_[std::type_index(typeid(T))] = raw;
  if constexpr (requires(TypeBuilder<T> & b) { T::describe(b); }) {
    TypeBuilder<T> builder(*raw);
    T::describe(builder);
  }
  return *raw;
}

template <class T, class Base>
void TypeRegistry::inherit() {
  TypeInfo* t = by_type_.at(std::type_index(typeid(T)));
  t->base = by_type_.at(std::type_index(typeid(Base)));
}

}  // namespace engine
