#pragma once
// A component's registered fields as content JSON, for the state dump of the
// control mode: references are written as object paths, assets as their ids.
#include <nlohmann/json.hpp>

#include "engine/core/component.h"

namespace engine {

// {"field": value, ...}; an empty object for a type that is not registered.
nlohmann::json save_component_fields(const Component& component);

}  // namespace engine
