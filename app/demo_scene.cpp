/*
 * Builds a small playable scene in code and can also play it unattended. add_demo_scene registers
 * the component types and gives build_demo to the scene list as the scene's builder. Pointer
 * events then move the squares through DemoDraggable, and the button reaches DemoBoard::put_back
 * by registered name. DemoAutopilot drives the same path with queued pointer input, finding its
 * targets by the header's path constants, so the object names used here and those paths have to
 * change together.
 */
#include "app/demo_scene.h"

#include <string>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/harness/harness.h"
#include "engine/scene/scene_list.h"
#include "engine/sequence/tween.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace app {

namespace {

const engine::Color kGarden{0.42f, 0.68f, 0.33f, 1};
const engine::Color kLeaf{0.12f, 0.27f, 0.10f, 1};
const engine::Color kLemon{1.0f, 0.90f, 0.25f, 1};

// The position is the anchored one, relative to the parent. The object is returned so that callers
// can hang components on it.
engine::Object* add_rect_object(engine::World& w, const char* name, engine::Object* parent, engine::Vec2 position,
                                engine::Vec2 size) {
  engine::Object* o = w.create_object(name, parent);
  o->add_rect();
  o->set_anchored_position(position);
  o->set_size_delta(size);
  return o;
}

engine::Text* add_label(engine::World& w, const char* name, engine::Object* parent, engine::Vec2 position,
                        engine::Vec2 size, const char* text, const char* font, float font_size, engine::Color color) {
  engine::Text* t = add_rect_object(w, name, parent, position, size)->add_component<engine::Text>();
  t->text = text;
  t->font = font;
  t->size = font_size;
  t->color = color;
  t->wrap = false;
  return t;
}

void build_demo(engine::World& w) {
  engine::Object* cam = w.create_object("Camera");
  cam->set_tag(engine::kMainCameraTag);
  cam->add_component<engine::Camera>()->background = kGarden;

  engine::Object* canvas = w.create_object("Canvas");
  canvas->add_rect();
  canvas->add_component<engine::Canvas>();
  canvas->add_component<DemoBoard>();

  engine::Object* bg = add_rect_object(w, "Background", canvas, {0, 0}, {0, 0});
  // Anchors on the parent's opposite corners with a size delta of zero stretch the background over
  // the whole canvas, whatever size that is.
  bg->set_anchors({0, 0}, {1, 1});
  auto* bg_image = bg->add_component<engine::Image>();
  bg_image->color = kGarden;
  bg_image->raycast_target = false;  // scenery: presses go through

  add_label(w, "Title", canvas, {0, 400}, {1600, 150}, "Lemon Drop Garden", "sans", 104, kLeaf);
  add_label(w, "TitleArabic", canvas, {0, 255}, {1600, 150}, "حديقة قطرة الليمون", "naskh", 92, kLemon);

  // The squares have a parent of their own, so bringing one to the front on a press reorders it
  // among the squares only and leaves the labels and the button alone.
  engine::Object* squares = add_rect_object(w, "Squares", canvas, {0, -20}, {1200, 220});
  struct Square {
    const char* name;
    float x;
    engine::Color color;
  };
  const Square list[] = {{"Red", -300, {0.90f, 0.25f, 0.20f, 1}},
                         {"Yellow", 0, {1.0f, 0.82f, 0.10f, 1}},
                         {"Blue", 300, {0.20f, 0.45f, 0.90f, 1}}};
  for (const Square& s : list) {
    engine::Object* o = add_rect_object(w, s.name, squares, {s.x, 0}, {180, 180});
    o->add_component<engine::Image>()->color = s.color;
    o->add_component<engine::BoxCollider>();
    // Home repeats the position the square was created at. Centres 300 apart and 180 wide leave
    // gaps of 120 between the squares.
    o->add_component<DemoDraggable>()->home = {s.x, 0};
  }

  engine::Object* button = add_rect_object(w, "PutBack", canvas, {0, -330}, {460, 130});
  button->add_component<engine::Image>()->color = {0.96f, 0.58f, 0.16f, 1};
  auto* b = button->add_component<engine::Button>();
  // The binding works by name: the component must match the string given to the type registry and
  // the operation the one in DemoBoard::describe. Renaming either side alone breaks the button.
  engine::ClickBinding put_back;
  put_back.target = canvas->ref();
  put_back.target_path = "Canvas";
  put_back.component = "DemoBoard";
  put_back.operation = "PutBack";
  b->on_click.push_back(put_back);
  add_label(w, "Label", button, {0, 0}, {440, 120}, "Put back", "sans", 60, {1, 1, 1, 1});
}

}  // namespace

void DemoDraggable::describe(engine::TypeBuilder<DemoDraggable>& t) { t.field("home", &DemoDraggable::home); }

// Remembers the square's position minus the pointer's, both in canvas units. A square at (300,
// -20) pressed at (320, -10) stores (-20, -10), which keeps it from jumping to centre itself on
// the pointer. The last sibling index is the child count less one, 2 for three squares.
void DemoDraggable::on_pointer_down(const engine::PointerEvent& e) {
  engine::Object& o = object();
  grab_offset_ = o.position().xy() - engine::screen_to_canvas(world(), e.screen_position);
  // The square in hand is drawn over the others.
  if (o.parent()) o.set_sibling_index(static_cast<int>(o.parent()->child_count()) - 1);
}

// Works from the pointer's absolute position, not from steps between events, so a missed event
// leaves no lasting error. The square keeps its own depth.
void DemoDraggable::on_pointer_drag(const engine::PointerEvent& e) {
  engine::Object& o = object();
  engine::Vec2 p = engine::screen_to_canvas(world(), e.screen_position) + grab_offset_;
  o.set_position({p.x, p.y, o.position().z});
}

void DemoBoard::describe(engine::TypeBuilder<DemoBoard>& t) {
  t.field("presses", &DemoBoard::presses).operation("PutBack", &DemoBoard::put_back);
}

// The press is counted even when there is no current engine; only saving and logging need one.
void DemoBoard::put_back() {
  ++presses;
  if (engine::Engine* e = engine::Engine::current()) {
    e->prefs().set_int(kDemoPressesPref, presses);
    e->log().info("demo: squares put back (press " + std::to_string(presses) + ")");
  }
  // The search starts at the board's own object, so the board has to sit above the squares in the
  // hierarchy, as it does on the canvas.
  for (auto* d : object().get_components_in_children<DemoDraggable>()) {
    engine::tween_anchored_position(d->object(), d->home, 0.4f);
  }
}

void register_demo_types() {
  engine::TypeRegistry& r = engine::TypeRegistry::instance();
  r.add<DemoDraggable>("DemoDraggable");
  r.add<DemoBoard>("DemoBoard");
}

// Registers the types itself so that a caller need not. start_game has already done so by then, so
// registration must stay harmless when repeated.
int add_demo_scene(engine::SceneList& scenes) {
  register_demo_types();
  return scenes.add_code_scene(kDemoSceneName, build_demo);
}

// Turns the frame number into a place in the cycle and queues what the script has for it. All
// moves share from_, so their spans must not overlap: they run over frames 20 to 51, 70 to 101,
// 120 to 151 and 220 to 221.
void DemoAutopilot::before_frame(engine::Engine& engine, long long frame) {
  struct Move {
    int start;
    const char* path;
    engine::Vec2 to;
    int steps;  // 0: a tap
  };
  static const Move script[] = {{20, kDemoSquarePaths[0], {-620, -250}, 30},
                                {70, kDemoSquarePaths[2], {620, -250}, 30},
                                {120, kDemoSquarePaths[1], {430, 110}, 30},
                                {220, kDemoButtonPath, {}, 0}};
  if (engine.scenes().active_name() != kDemoSceneName) return;
  // Frame 320 gives 20 and starts the first move again. Each move's release, at start + steps + 1,
  // has to fall below kCycleFrames or it would never be queued.
  const int at = static_cast<int>(frame % kCycleFrames);
  engine::World& w = engine.world();
  for (const Move& m : script) {
    if (at == m.start) {
      engine::Object* o = w.find_by_path(m.path);
      if (!o) continue;
      from_ = engine::Harness::centre_of(*o);
      engine::Vec2 s = engine::canvas_to_screen(w, from_);
      // The point is captured by value because the queued function can run after this local is
      // gone.
      engine.queue_input([s](engine::Input& in) {
        in.set_pointer(s);
        in.press_pointer(0);
      });
    } else if (at > m.start && at <= m.start + m.steps) {
      // Interpolates in canvas units and converts afterwards, so the path is the same on any
      // screen size. For Red at frame 35 the fraction is 15 / 30, halfway from (-300, -20) to
      // (-620, -250), which is (-460, -135).
      engine::Vec2 s = engine::canvas_to_screen(
          w, engine::lerp(from_, m.to, static_cast<float>(at - m.start) / static_cast<float>(m.steps)));
      engine.queue_input([s](engine::Input& in) { in.set_pointer(s); });
    } else if (at == m.start + m.steps + 1) {
      // The release comes one frame after the last movement, so the target is reached while still
      // pressed. A tap has no steps and is released on the frame after its press.
      engine.queue_input([](engine::Input& in) { in.release_pointer(0); });
    }
  }
}

}  // namespace app
