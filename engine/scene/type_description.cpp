/*
 * Turns component types into JSON and back: describe_types writes each type's base, field kinds
 * and operations, and register_described_types checks such a document and adds placeholder types
 * to the registry. The two meet in the kind string, which kind_of composes and check_for takes
 * apart, so a change to one needs the same change in the other. Registration checks the whole
 * document before it touches the registry, because the building step reads the JSON without
 * checking it again. A registered field keeps a check made from its kind; loading runs that check
 * and leaves the component untouched.
 */
#include "engine/scene/type_description.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/object.h"
#include "engine/media/state_machine_desc.h"
#include "engine/ui/click_binding.h"

namespace engine {

namespace {

using Json = nlohmann::json;
// Whether a value would fill a field of one kind; false with a message when not.
using ValueCheck = std::function<bool(const Json&, FieldContext&, std::string& error)>;

// The trailing space belongs to the prefix: what follows it is a complete kind, which may itself
// be a list.
constexpr std::string_view kListOf = "list of ";
constexpr std::string_view kComponent = "component";

// A described type's component: it carries its description and does nothing.
class StandIn final : public Component {
 public:
  explicit StandIn(const TypeInfo* type) : type_(type) {}
  const TypeInfo* type() const { return type_; }

 private:
  const TypeInfo* type_;
};

// One C++ class stands for every described type, so its C++ type cannot tell which one it is; the
// description it carries does.
const TypeInfo* type_of(const Component& c) {
  if (const auto* stand_in = dynamic_cast<const StandIn*>(&c)) return stand_in->type();
  return c.type_info();
}

// Follows the base chain, so a Board based on Panel satisfies a reference to Panel. Names are
// compared because a kind string holds nothing but the name.
bool described_as(const Component& c, std::string_view name) {
  for (const TypeInfo* t = type_of(c); t; t = t->base)
    if (t->name == name) return true;
  return false;
}

// Loads into a throwaway value, so the codec's own rules decide what passes and just the verdict
// and the message remain.
template <class T>
ValueCheck by_codec() {
  return [](const Json& j, FieldContext& ctx, std::string& error) {
    T scratch{};
    return FieldCodec<T>::load(scratch, j, ctx, error);
  };
}

// The same rule as an asset reference of any kind of asset.
bool check_asset(const Json& j, FieldContext& ctx, std::string& error) {
  if (j.is_null()) return true;
  if (!j.is_string()) {
    error = "expected an asset id";
    return false;
  }
  const std::string id = j.get<std::string>();
  // An empty id passes without a lookup, just as null does: both leave the field without an asset.
  if (id.empty() || ctx.asset_known(id)) return true;
  error = "no asset \"" + id + "\"";
  return false;
}

// The check owns its copy of the name, since it outlives the kind string it was cut from. An empty
// name accepts an object holding a component of whatever type, but not one without components.
ValueCheck component_check(std::string referred) {
  return [referred = std::move(referred)](const Json& j, FieldContext& ctx, std::string& error) {
    if (j.is_null()) return true;
    return load_component_ref(j, ctx, error, [&](Object& o) {
      for (Component* c : o.components())
        if (referred.empty() || described_as(*c, referred)) return true;
      return false;
    });
  };
}

// As a list field loads: the first wrong entry is named.
ValueCheck list_check(ValueCheck entry) {
  return [entry = std::move(entry)](const Json& j, FieldContext& ctx, std::string& error) {
    if (!j.is_array()) {
      error = "expected a list";
      return false;
    }
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
      std::string e;
      if (entry(j[i], ctx, e)) continue;
      // Later entries still go through the check, but their messages are dropped: with entries 1
      // and 3 wrong, the error names entry 1 alone. An empty list passes.
      if (ok) error = "entry " + std::to_string(i) + ": " + e;
      ok = false;
    }
    return ok;
  };
}

// Peels a kind from the left: "list of component Image" loses "list of " and comes back here as
// "component Image", which becomes component_check("Image") inside list_check.
ValueCheck check_for(std::string_view kind) {
  if (kind.substr(0, kListOf.size()) == kListOf) return list_check(check_for(kind.substr(kListOf.size())));
  if (kind == kComponent) return component_check({});
  // The added space keeps a longer word that merely starts with "component" from being read as a
  // reference.
  if (kind.substr(0, kComponent.size() + 1) == std::string(kComponent) + " ")
    return component_check(std::string(kind.substr(kComponent.size() + 1)));
  // Where possible the name is asked of the codec itself, so the two cannot drift apart.
  if (kind == FieldCodec<bool>::kind()) return by_codec<bool>();
  // Whole numbers and enumerations in the widest range a field can have.
  if (kind == "int" || kind == "enum") return by_codec<std::int64_t>();
  if (kind == "float") return by_codec<double>();
  if (kind == FieldCodec<std::string>::kind()) return by_codec<std::string>();
  if (kind == FieldCodec<Vec2>::kind()) return by_codec<Vec2>();
  if (kind == FieldCodec<Vec3>::kind()) return by_codec<Vec3>();
  if (kind == FieldCodec<Color>::kind()) return by_codec<Color>();
  if (kind == FieldCodec<ObjectRef>::kind()) return by_codec<ObjectRef>();
  if (kind == FieldCodec<ClickBinding>::kind()) return by_codec<ClickBinding>();
  if (kind == FieldCodec<StateMachineDesc>::kind()) return by_codec<StateMachineDesc>();
  if (kind == "asset") return check_asset;
  // check_type only demands that a kind is a string, so an unknown one does get this far.
  return [](const Json&, FieldContext&, std::string&) { return true; };
}

std::string kind_of(const FieldInfo& field) {
  // void marks a field that refers to no other type.
  if (field.referred == std::type_index(typeid(void))) return field.kind;
  const TypeInfo* referred = TypeRegistry::instance().find(field.referred);
  // The name goes at the end, so "list of component" and Image give "list of component Image". A
  // referred type the registry lacks leaves the bare kind, which check_for reads as a reference to
  // a component of whatever type.
  return referred ? field.kind + " " + referred->name : field.kind;
}

// The problems of one described type (its name is checked by the caller).
void check_type(const std::string& name, const Json& type, std::vector<std::string>& problems) {
  const std::string where = "type \"" + name + "\": ";
  if (!type.is_object()) {
    problems.push_back(where + "expected an object");
    return;
  }
  for (const auto& [key, value] : type.items()) {
    if (key == "base") {
      if (!value.is_string()) problems.push_back(where + "\"base\" is a type name");
    } else if (key == "fields") {
      if (!value.is_object()) {
        problems.push_back(where + "\"fields\" maps each field's name to its kind");
        continue;
      }
      for (const auto& [field, kind] : value.items())
        if (!kind.is_string()) problems.push_back(where + "the kind of field \"" + field + "\" is a string");
    } else if (key == "operations") {
      // Starting from is_array() matters: a bare string iterates as one string element and would
      // otherwise pass as a list of names.
      bool names = value.is_array();
      for (const Json& op : value) names = names && op.is_string();
      if (!names) problems.push_back(where + "\"operations\" is a list of names");
    } else {
      problems.push_back(where + "unknown key \"" + key + "\"");
    }
  }
}

}  // namespace

Json describe_types(const std::vector<const TypeInfo*>& types) {
  Json out = Json::object();
  for (const TypeInfo* t : types) {
    Json type = Json::object();
    // Just the base's name is written. A base outside `types` gets no entry of its own, so whoever
    // registers the description must already hold it.
    if (t->base) type["base"] = t->base->name;
    Json fields = Json::object();
    for (const FieldInfo& f : t->fields) fields[f.name] = kind_of(f);
    type["fields"] = std::move(fields);
    Json operations = Json::array();
    for (const auto& [op, call] : t->operations) operations.push_back(op);
    type["operations"] = std::move(operations);
    out[t->name] = std::move(type);
  }
  return Json{{"types", std::move(out)}};
}

std::vector<std::string> register_described_types(const Json& description) {
  std::vector<std::string> problems;
  if (!description.is_object() || !description.contains("types") || !description["types"].is_object()) {
    problems.push_back("a description of types is {\"types\": {name: type, ...}}");
    return problems;
  }
  const Json& types = description["types"];
  for (const auto& [name, type] : types.items()) check_type(name, type, problems);
  for (const auto& [name, type] : types.items()) {
    // find() on a value that is not an object gives end(), so types check_type has already
    // reported are passed over here.
    const auto base = type.find("base");
    if (base == type.end() || !base->is_string()) continue;
    const std::string base_name = base->get<std::string>();
    // A base may come from this same document, wherever it stands in it, or from the registry.
    if (!types.contains(base_name) && !TypeRegistry::instance().find(base_name))
      problems.push_back("type \"" + name + "\": no type \"" + base_name + "\" to be based on");
  }
  // Everything below relies on the shapes checked above: get<std::string>() would throw on a kind
  // or an operation that is not a string.
  if (!problems.empty()) return problems;

  TypeRegistry& registry = TypeRegistry::instance();
  // Bases are linked after all types are in, because objects iterate in name order: Board is built
  // before the Panel it is based on can be found.
  std::vector<std::pair<TypeInfo*, std::string>> bases;
  for (const auto& [name, type] : types.items()) {
    if (registry.find(name)) continue;
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    // The pointer stays good when `info` is moved, since the TypeInfo itself does not move;
    // `create` needs the registry to keep it alive.
    const TypeInfo* self = info.get();
    info->create = [self] { return std::unique_ptr<Component>(std::make_unique<StandIn>(self)); };
    if (const auto fields = type.find("fields"); fields != type.end()) {
      for (const auto& [field, kind] : fields->items()) {
        FieldInfo f;
        f.name = field;
        f.kind = kind.get<std::string>();
        // The check is built once, at registration, and then serves each load of this field.
        f.load = [check = check_for(f.kind)](Component&, const Json& j, FieldContext& ctx, std::string& error) {
          return check(j, ctx, error);
        };
        // Loading kept no value, so there is nothing to write but null.
        f.save = [](const Component&, FieldContext&) { return Json(); };
        info->fields.push_back(std::move(f));
      }
    }
    if (const auto operations = type.find("operations"); operations != type.end())
      for (const Json& op : *operations) info->operations[op.get<std::string>()] = [](Component&, const OpArg&) {};
    if (const auto base = type.find("base"); base != type.end())
      bases.emplace_back(info.get(), base->get<std::string>());
    registry.add_described(std::move(info));
  }
  for (auto& [info, base] : bases) info->base = registry.find(base);
  return problems;
}

}  // namespace engine
