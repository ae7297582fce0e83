#pragma once
// The game's state as JSON for the control mode: scene, object tree with
// every component's registered fields, preferences, audio channels, log.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/log.h"

namespace engine {

class Engine;
class Harness;
class Object;
class Preferences;

// One object, without its children: path, name, tag, active flags,
// rectangle (null when it has none), world position and components.
nlohmann::json dump_object(const Object& object);
// Every object of the world, parents before children, in tree order.
nlohmann::json dump_objects(Engine& engine);
nlohmann::json dump_prefs(const Preferences& prefs);
nlohmann::json dump_audio(const Harness& harness);
nlohmann::json dump_log(const std::vector<LogLine>& lines);

// The whole state; `log` is what was logged since the last dump.
nlohmann::json dump_state(Engine& engine, const Harness& harness, const std::vector<LogLine>& log);

// One line of JSON. Text that is not valid UTF-8 (an object named by
// broken content) is written with replacement characters instead of failing.
std::string json_line(const nlohmann::json& value);

}  // namespace engine
