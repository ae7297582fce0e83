#pragma once
// Component types written down as data: each type's name, base, fields with
// their kinds and operations. A tool that does not link a program's code
// (the content cooker does not link the game) registers stand-ins from it,
// so content naming those types loads and is checked field by field: a field
// the type does not have, a value of the wrong shape, an unknown asset id, an
// object path that leads nowhere, a binding to an operation nobody has. The
// stand-ins do nothing once loaded.
//
//   {"types": {"Board": {"base": "Panel",
//                        "fields": {"pieces": "list of component Image", "speed": "float"},
//                        "operations": ["Next"]}}}
//
// A kind is the field's kind in the type registry; a reference to a component
// adds the name of the referred type. A value of a kind this engine does not
// know is taken as it is.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/type_registry.h"

namespace engine {

// The description of `types`, each under its name.
nlohmann::json describe_types(const std::vector<const TypeInfo*>& types);

// Registers a stand-in for each described type the registry does not hold
// yet; a type it holds keeps its real code. Returns the problems found in the
// description, and registers nothing when there are any.
std::vector<std::string> register_described_types(const nlohmann::json& description);

}  // namespace engine
