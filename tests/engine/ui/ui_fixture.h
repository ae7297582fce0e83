#pragma once
// A world with a canvas, an Input and the pointer system, and a hand that
// presses, moves and releases at canvas points one frame at a time.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input.h"
#include "engine/ui/pointer_system.h"
#include "engine/ui/ui_types.h"
#include "tests/engine/core/recorder.h"

namespace engine::testing {

constexpr float kFrame = 1.0f / 60;

// Counts the raw pointer events its object hears, and writes them to a
// journal that outlives it when given one; a hook may act on them.
class PointerLog : public Component {
 public:
  int downs = 0, drags = 0, ups = 0;
  std::vector<PointerEvent> events;
  std::function<void(PointerLog&)> on_down, on_drag;
  Journal* journal = nullptr;
  std::string label = "log";

  void on_pointer_down(const PointerEvent& e) override {
    ++downs;
    note("down", e);
    if (on_down) on_down(*this);
  }
  void on_pointer_drag(const PointerEvent& e) override {
    ++drags;
    note("drag", e);
    if (on_drag) on_drag(*this);
  }
  void on_pointer_up(const PointerEvent& e) override {
    ++ups;
    note("up", e);
  }
  void note(const char* what, const PointerEvent& e) {
    events.push_back(e);
    if (journal) journal->add(label + ":" + what);
  }
  int total() const { return downs + drags + ups; }
};

class UiFixture : public ::testing::Test {
 protected:
  World w;
  Input input;
  PointerSystem pointer{w, input};
  Object* canvas = nullptr;

  UiFixture() {
    register_ui_types();
    canvas = w.create_object("Canvas");
    canvas->add_component<Canvas>();
  }

  // A rectangle centred at `pos` (canvas units) under `parent` (the canvas by default).
  Object* rect(std::string name, Vec2 pos, Vec2 size, Object* parent = nullptr) {
    Object* o = w.create_object(std::move(name), parent ? parent : canvas);
    o->add_rect();
    o->set_anchored_position(pos);
    o->set_size_delta(size);
    return o;
  }

  void set_screen(Vec2 size) {
    input.screen_size = size;
    frame();
  }
  // One frame; the edges of this frame's input are cleared afterwards, as a backend does.
  void frame() {
    w.step(kFrame);
    input.begin_frame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  Vec2 screen_at(Vec2 canvas_point) { return canvas_to_screen(w, canvas_point); }
  void press(Vec2 canvas_point) {
    input.set_pointer(screen_at(canvas_point));
    input.press_pointer();
    frame();
  }
  void move_to(Vec2 canvas_point) {
    input.set_pointer(screen_at(canvas_point));
    frame();
  }
  void move_screen_by(Vec2 pixels) {
    input.set_pointer(input.pointer_position + pixels);
    frame();
  }
  void release() {
    input.release_pointer();
    frame();
  }
  void tap(Vec2 canvas_point) {
    press(canvas_point);
    release();
  }
};

}  // namespace engine::testing
