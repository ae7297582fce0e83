#pragma once
// A headless engine with the game state, an orthographic main camera set
// back at z -10, a canvas and a shelf on it at (300, -100): toys are built
// from content under the shelf, so their local positions (the bounds' space)
// differ from their world positions. The harness drives the real pointer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/engine.h"
#include "engine/harness/harness.h"
#include "engine/scene/content_loader.h"
#include "game/characters/free_drag.h"
#include "game/characters/spring_back_drag.h"
#include "game/characters/stay_put_drag.h"
#include "game/characters/top_free_drag.h"
#include "game/components.h"
#include "game/state/game_state.h"

namespace game::characters_testing {

inline constexpr engine::Vec2 kShelf{300, -100};

struct Bounds {
  float min_x = -100, max_x = 100, min_y = -50, max_y = 50;
};

// How often each notification of a toy was raised.
struct Heard {
  int down = 0, move = 0, up = 0;
};

class DragRig : public ::testing::Test {
 protected:
  DragRig() : h(engine) {
    register_game_types();
    load(R"({"objects": [
      {"name": "GameManager", "components": [{"type": "GameManager"}]},
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Canvas", "rect": {"size": [1920, 1080]}, "components": [{"type": "Canvas"}], "children": [
        {"name": "Shelf", "rect": {"anchored_position": [300, -100], "size": [800, 600]}}]}]})");
    engine.step();
  }

  void load(const std::string& text) {
    engine::ContentLoader loader(engine.world());
    engine::ContentLoad l = loader.load_text(text, "toys.json");
    for (const auto& e : l.errors) ADD_FAILURE() << e.object_path << " " << e.field << ": " << e.message;
  }

  // A 100x100 toy with a picture (so it takes presses) under the shelf.
  template <class T>
  T* toy(const std::string& type, const std::string& name, engine::Vec3 local, Bounds b = {},
         nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json fields = {{"min_x", b.min_x}, {"max_x", b.max_x}, {"min_y", b.min_y}, {"max_y", b.max_y}};
    if (extra.is_object()) fields.update(extra);
    nlohmann::json doc = {
        {"objects",
         {{{"name", name},
           {"rect", {{"anchored_position", {local.x, local.y}}, {"z", local.z}, {"size", {100, 100}}}},
           {"components", {{{"type", "Image"}}, {{"type", type}, {"fields", fields}}}}}}}};
    engine::ContentLoader loader(engine.world());
    engine::ContentLoad l = loader.load(doc, "toy.json", shelf());
    for (const auto& e : l.errors) ADD_FAILURE() << e.object_path << " " << e.field << ": " << e.message;
    engine::Object* o = shelf()->find(name);
    return o ? o->get_component<T>() : nullptr;
  }

  // A toy of any of the three kinds, by its content type name.
  FreeDrag* any_toy(const std::string& type, const std::string& name, engine::Vec3 local, Bounds b = {},
                    nlohmann::json extra = nlohmann::json::object()) {
    if (type == "Drag_Generic") return toy<SpringBackDrag>(type, name, local, b, extra);
    if (type == "Drag_Generic2") return toy<TopFreeDrag>(type, name, local, b, extra);
    return toy<StayPutDrag>(type, name, local, b, extra);
  }

  static void listen(FreeDrag& toy, Heard& heard) {
    toy.action_down_event.subscribe([&heard] { ++heard.down; });
    toy.action_move_event.subscribe([&heard] { ++heard.move; });
    toy.action_up_event.subscribe([&heard] { ++heard.up; });
  }

  engine::Object* shelf() { return engine.world().find_by_path("Canvas/Shelf"); }
  GameState* gm() { return GameState::instance.get(); }
  // A point given in the shelf's local space, as a canvas point.
  static engine::Vec2 on_shelf(engine::Vec2 local) { return kShelf + local; }

  engine::Engine engine;
  engine::Harness h;
};

}  // namespace game::characters_testing
