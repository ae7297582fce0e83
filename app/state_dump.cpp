/*
 * Builds JSON from the engine's live state and turns it into single lines of text. dump_state
 * gathers the parts from the other dump functions, and dump_objects walks the tree, calling
 * dump_object for each object it keeps. The builders store numbers as they come; json_line
 * shortens the floats just before writing.
 */
#include "app/state_dump.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <system_error>

#include "engine/core/float_text.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/harness/harness.h"
#include "engine/platform/preferences.h"
#include "engine/scene/field_dump.h"
#include "engine/scene/scene_list.h"

namespace app {

namespace {
using Json = nlohmann::json;

Json vec(engine::Vec2 v) { return Json::array({v.x, v.y}); }
Json vec(engine::Vec3 v) { return Json::array({v.x, v.y, v.z}); }
}  // namespace

Json dump_object(const engine::Object& o) {
  Json j;
  j["path"] = o.path();
  j["name"] = o.name();
  j["tag"] = o.tag();
  j["active"] = o.active_self();
  j["active_in_hierarchy"] = o.active_in_hierarchy();
  j["kept_across_loads"] = o.kept_across_loads();
  // The key is present either way, with null for an object without a rectangle, so readers need
  // not test for it.
  j["anchored_position"] = o.has_rect() ? vec(o.anchored_position()) : Json(nullptr);
  j["size"] = o.has_rect() ? vec(o.rect_size()) : Json(nullptr);
  j["world_position"] = vec(o.position());
  Json comps = Json::array();
  for (engine::Component* c : o.components()) {
    if (c->destroyed()) continue;
    comps.push_back(
        {{"type", c->type_name()}, {"enabled", c->enabled()}, {"fields", engine::save_component_fields(*c)}});
  }
  j["components"] = std::move(comps);
  return j;
}

Json dump_objects(engine::Engine& engine) {
  Json out = Json::array();
  // A std::function, because the lambda has to call itself by name.
  std::function<void(const engine::Object&)> walk = [&](const engine::Object& o) {
    // Returning here leaves out the children of a destroyed object too.
    if (o.destroyed()) return;
    out.push_back(dump_object(o));
    for (engine::Object* c : o.children()) walk(*c);
  };
  for (engine::Object* r : engine.world().roots()) walk(*r);
  return out;
}

Json dump_prefs(const engine::Preferences& prefs) {
  // Made an object explicitly so that an empty store is written as {} and not as null.
  Json out = Json::object();
  for (const auto& [key, value] : prefs.snapshot()) out[key] = value;
  return out;
}

Json dump_audio(const engine::Harness& harness) {
  Json out = Json::array();
  for (const engine::ChannelState& c : harness.audio_channels()) {
    out.push_back({{"path", c.path},
                   {"clip", c.clip},
                   {"playing", c.playing},
                   {"muted", c.muted},
                   {"loop", c.loop},
                   {"volume", c.volume}});
  }
  return out;
}

Json dump_log(const std::vector<engine::LogLine>& lines) {
  Json out = Json::array();
  for (const engine::LogLine& l : lines)
    out.push_back({{"level", std::string(engine::log_level_name(l.level))}, {"text", l.text}});
  return out;
}

Json dump_state(engine::Engine& engine, const engine::Harness& harness, const std::vector<engine::LogLine>& log) {
  Json j;
  j["ok"] = true;
  const engine::Time& t = engine.world().time();
  j["frame"] = t.frame;
  j["time"] = t.time;
  j["scene"] = {{"index", engine.scenes().active_index()}, {"name", engine.scenes().active_name()}};
  j["quit_requested"] = engine.quit_requested();
  j["objects"] = dump_objects(engine);
  j["prefs"] = dump_prefs(engine.prefs());
  j["audio"] = dump_audio(harness);
  j["log"] = dump_log(log);
  return j;
}

namespace {
// Fields are floats; written as doubles they grow noise digits (0.42f is
// 0.41999998688697815). A value that is exactly a float is written as the
// shortest decimal that reads back as the same float.
void tidy_floats(Json& j) {
  if (j.is_structured()) {
    for (auto& item : j) tidy_floats(item);
    return;
  }
  // Whole numbers, such as frame counts, are left alone.
  if (!j.is_number_float()) return;
  const double d = j.get<double>();
  const float f = static_cast<float>(d);
  // A true double is kept as it is: 0.1 held as a double changes when narrowed to float and back,
  // so it is not touched.
  if (!std::isfinite(f) || static_cast<double>(f) != d) return;
  const std::string text = engine::shortest_float_text(f);
  if (text.empty()) return;
  // 0.42f arrives as 0.41999998688697815, its shortest text is "0.42", and the double read from
  // that is written as 0.42.
  j = std::strtod(text.c_str(), nullptr);
}
}  // namespace

std::string json_line(const nlohmann::json& value) {
  // Tidied on a copy, since the caller's value is const.
  Json copy = value;
  tidy_floats(copy);
  // Indent -1 puts everything on one line, and newlines inside strings are escaped, so the result
  // never spans two.
  return copy.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace app
