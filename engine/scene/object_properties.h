#pragma once
// The authored properties of one scene object, other than its name,
// components and children: tag, active flag, rectangle and transform. Only
// the keys present are applied, so a template instance can override a few.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/field_codec.h"
#include "engine/core/object.h"

namespace engine {

// Called with the property ("rect.pivot") and what is wrong with it.
using PropertyReport = std::function<void(const std::string& field, const std::string& message)>;

// Applies "tag", "active", "rect", "position", "rotation" (euler degrees) and
// "scale". A wrong value is reported and leaves that property as it was.
void apply_object_properties(Object& object, const nlohmann::json& j, FieldContext& ctx, const PropertyReport& report);

// Whether `key` is one of the properties above.
bool is_object_property(const std::string& key);

}  // namespace engine
