#pragma once
// A button's click handler authored in content: an operation, by name, of a
// component, by type name, on an object, by path, with an optional argument.
//
//   {"target": "Canvas/Menu", "component": "MenuPanel", "operation": "Open", "argument": 2}
//
// The argument's JSON type picks its kind: true/false, a whole number, a
// number with a fraction, a string; leave it out for none. An empty
// component name takes the first component on the target that has the
// operation.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/handle.h"

namespace engine {

class World;

struct ClickBinding {
  ObjectRef target;         // resolved when content is loaded
  std::string target_path;  // as written; looked up in the world when `target` is unset
  std::string component;
  std::string operation;
  OpArg argument;

  // Calls the operation; false (and nothing happens) when the object, the
  // component or the operation is missing.
  bool run(World& world) const;
};

bool op_arg_from_json(const nlohmann::json& j, OpArg& out);
nlohmann::json op_arg_to_json(const OpArg& a, FieldContext& ctx);

template <>
struct FieldCodec<ClickBinding> {
  static const char* kind() { return "click binding"; }
  static bool load(ClickBinding& v, const nlohmann::json& j, FieldContext& ctx, std::string& err);
  static nlohmann::json save(const ClickBinding& v, FieldContext& ctx);
};

}  // namespace engine
