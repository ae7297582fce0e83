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
}  // namespace engine

namespace app {

// One object, without its children: path, name, tag, active flags,
// rectangle (null when it has none), world position and components.
nlohmann::json dump_object(const engine::Object& object);
// Every object of the world, parents before children, in tree order.
nlohmann::json dump_objects(engine::Engine& engine);
nlohmann::json dump_prefs(const engine::Preferences& prefs);
nlohmann::json dump_audio(const engine::Harness& harness);
nlohmann::json dump_log(const std::vector<engine::LogLine>& lines);

// The whole state; `log` is what was logged since the last dump.
nlohmann::json dump_state(engine::Engine& engine, const engine::Harness& harness,
                          const std::vector<engine::LogLine>& log);

// One line of JSON. Text that is not valid UTF-8 (an object named by
// broken content) is written with replacement characters instead of failing.
std::string json_line(const nlohmann::json& value);

}  // namespace app
