#pragma once
// A stand-in scene so the app shows something real before the game's own
// scenes are cooked: a garden-green canvas with the title in English and
// Arabic, three squares to drag about and a button that puts them back.
// It goes once the content has scenes of its own.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Engine;
class SceneList;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace app {

inline constexpr const char* kDemoSceneName = "Demo";
// Where the demo's pieces are, for the autopilot and for tests.
inline constexpr const char* kDemoButtonPath = "Canvas/PutBack";
inline constexpr const char* kDemoSquarePaths[3] = {"Canvas/Squares/Red", "Canvas/Squares/Yellow",
                                                    "Canvas/Squares/Blue"};
inline constexpr const char* kDemoPressesPref = "demo_presses";

// Follows the pointer while dragged, keeping where it was grabbed.
class DemoDraggable : public engine::Component {
 public:
  engine::Vec2 home{};  // anchored position the button sends it back to

  static void describe(engine::TypeBuilder<DemoDraggable>& t);
  void on_pointer_down(const engine::PointerEvent& e) override;
  void on_pointer_drag(const engine::PointerEvent& e) override;

 private:
  engine::Vec2 grab_offset_{};
};

// The demo's board: the button's operation lives here.
class DemoBoard : public engine::Component {
 public:
  int presses = 0;

  static void describe(engine::TypeBuilder<DemoBoard>& t);
  // Counts the press (log and preferences) and slides every square home.
  void put_back();
};

void register_demo_types();
// Appends the demo to the build list; returns its build index.
int add_demo_scene(engine::SceneList& scenes);

// Plays the demo by itself in headless runs: drags the squares away, then
// presses the button, over and over. Call before each frame; it queues the
// pointer input that frame will read. Does nothing in other scenes.
class DemoAutopilot {
 public:
  static constexpr int kCycleFrames = 300;
  void before_frame(engine::Engine& engine, long long frame);

 private:
  engine::Vec2 from_{};
};

}  // namespace app
