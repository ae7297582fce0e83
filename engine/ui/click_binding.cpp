/*
 * Runs click bindings authored in content and converts them from and to JSON. Loading checks the
 * fields and resolves the path to an object; running starts from that object, picks a component on
 * it and calls the operation by name. Plain arguments go through the two op_arg functions, while
 * an object argument is loaded by the codec itself, because finding an object needs the field
 * context.
 */
#include "engine/ui/click_binding.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

namespace {

bool has_type_named(const Component& c, std::string_view name) {
  // Goes up through the base types, so a binding that names a base type also matches a component
  // derived from it.
  for (const TypeInfo* t = c.type_info(); t; t = t->base)
    if (t->name == name) return true;
  return false;
}

bool has_operation(const Component& c, std::string_view op) {
  for (const TypeInfo* t = c.type_info(); t; t = t->base)
    if (t->operation(op)) return true;
  return false;
}

Component* find_receiver(Object& o, std::string_view type, std::string_view op) {
  for (Component* c : o.components()) {
    // With a type name the first component of that type is taken, whether or not it has the
    // operation; the search does not go on to a later one.
    if (type.empty() ? has_operation(*c, op) : has_type_named(*c, type)) return c;
  }
  return nullptr;
}

}  // namespace

bool ClickBinding::run(World& world) const {
  Object* o = target.get();
  // The object found here is not stored, so while the target is unset the path is looked up again
  // at each run.
  if (!o && !target_path.empty()) o = world.find_by_path(target_path);
  if (!o || o->destroyed() || operation.empty()) return false;
  Component* c = find_receiver(*o, component, operation);
  return c && c->call(operation, argument);
}

bool op_arg_from_json(const nlohmann::json& j, OpArg& out) {
  // The JSON type alone decides: 2 becomes an int and 2.0 a float. Arrays and objects are refused
  // and leave out as it was.
  if (j.is_null())
    out = std::monostate{};
  else if (j.is_boolean())
    out = j.get<bool>();
  else if (j.is_number_integer())
    out = j.get<int>();
  else if (j.is_number_float())
    out = j.get<float>();
  else if (j.is_string())
    out = j.get<std::string>();
  else
    return false;
  return true;
}

nlohmann::json op_arg_to_json(const OpArg& a, FieldContext& ctx) {
  if (auto* b = std::get_if<bool>(&a)) return *b;
  if (auto* i = std::get_if<int>(&a)) return *i;
  if (auto* f = std::get_if<float>(&a)) return *f;
  if (auto* s = std::get_if<std::string>(&a)) return *s;
  if (auto* o = std::get_if<ObjectRef>(&a)) return nlohmann::json{{"object", FieldCodec<ObjectRef>::save(*o, ctx)}};
  // No argument at all becomes JSON null, which op_arg_from_json reads back as none.
  return nullptr;
}

bool FieldCodec<ClickBinding>::load(ClickBinding& v, const nlohmann::json& j, FieldContext& ctx, std::string& err) {
  if (!j.is_object()) {
    err = "expected a click binding object";
    return false;
  }
  auto text = [&](const char* key, std::string& out) {
    auto it = j.find(key);
    // A missing key or null counts as success and leaves the text empty; the fields that must be
    // there are checked after this.
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_string()) {
      err = std::string("\"") + key + "\" must be a string";
      return false;
    }
    out = it->get<std::string>();
    return true;
  };
  ClickBinding b;
  if (!text("target", b.target_path) || !text("component", b.component) || !text("operation", b.operation))
    return false;
  if (b.operation.empty()) {
    err = "a click binding needs an \"operation\"";
    return false;
  }
  // Only an object whose single key is "object" is taken as a reference. Any other JSON object
  // falls through to op_arg_from_json, which refuses it.
  if (auto it = j.find("argument"); it != j.end()) {
    // An object argument is written {"object": "path"}, like the panel a close button hides.
    if (it->is_object() && it->size() == 1 && it->contains("object")) {
      ObjectRef ref;
      if (!FieldCodec<ObjectRef>::load(ref, (*it)["object"], ctx, err)) return false;
      b.argument = ref;
    } else if (!op_arg_from_json(*it, b.argument)) {
      err = "the argument must be true/false, a number, a string or {\"object\": path}";
      return false;
    }
  }
  if (b.target_path.empty()) {
    err = "a click binding needs a \"target\"";
    return false;
  }
  b.target = ObjectRef(ctx.find_object(b.target_path));
  // A path that leads to no object fails the load, so a loaded binding starts out with its target
  // resolved.
  if (!b.target.get()) {
    err = "no object at \"" + b.target_path + "\"";
    return false;
  }
  // The caller's binding is written only here, so a failed load leaves it unchanged.
  v = std::move(b);
  return true;
}

nlohmann::json FieldCodec<ClickBinding>::save(const ClickBinding& v, FieldContext& ctx) {
  nlohmann::json j;
  Object* o = v.target.get();
  // The path of the live object goes before the written one, which may no longer match;
  // target_path serves when the object is gone.
  j["target"] = o ? ctx.path_of(o) : v.target_path;
  if (!v.component.empty()) j["component"] = v.component;
  j["operation"] = v.operation;
  if (!std::holds_alternative<std::monostate>(v.argument)) j["argument"] = op_arg_to_json(v.argument, ctx);
  return j;
}

}  // namespace engine
