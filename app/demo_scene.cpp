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

namespace engine {

namespace {

const Color kGarden{0.42f, 0.68f, 0.33f, 1};
const Color kLeaf{0.12f, 0.27f, 0.10f, 1};
const Color kLemon{1.0f, 0.90f, 0.25f, 1};

Object* add_rect_object(World& w, const char* name, Object* parent, Vec2 position, Vec2 size) {
  Object* o = w.create_object(name, parent);
  o->add_rect();
  o->set_anchored_position(position);
  o->set_size_delta(size);
  return o;
}

Text* add_label(World& w, const char* name, Object* parent, Vec2 position, Vec2 size, const char* text,
                const char* font, float font_size, Color color) {
  Text* t = add_rect_object(w, name, parent, position, size)->add_component<Text>();
  t->text = text;
  t->font = font;
  t->size = font_size;
  t->color = color;
  t->wrap = false;
  return t;
}

void build_demo(World& w) {
  Object* cam = w.create_object("Camera");
  cam->set_tag(kMainCameraTag);
  cam->add_component<Camera>()->background = kGarden;

  Object* canvas = w.create_object("Canvas");
  canvas->add_rect();
  canvas->add_component<Canvas>();
  canvas->add_component<DemoBoard>();

  Object* bg = add_rect_object(w, "Background", canvas, {0, 0}, {0, 0});
  bg->set_anchors({0, 0}, {1, 1});
  auto* bg_image = bg->add_component<Image>();
  bg_image->color = kGarden;
  bg_image->raycast_target = false;  // scenery: presses go through

  add_label(w, "Title", canvas, {0, 400}, {1600, 150}, "Lemon Drop Garden", "sans", 104, kLeaf);
  add_label(w, "TitleArabic", canvas, {0, 255}, {1600, 150}, "حديقة قطرة الليمون", "naskh", 92, kLemon);

  Object* squares = add_rect_object(w, "Squares", canvas, {0, -20}, {1200, 220});
  struct Square {
    const char* name;
    float x;
    Color color;
  };
  const Square list[] = {{"Red", -300, {0.90f, 0.25f, 0.20f, 1}},
                         {"Yellow", 0, {1.0f, 0.82f, 0.10f, 1}},
                         {"Blue", 300, {0.20f, 0.45f, 0.90f, 1}}};
  for (const Square& s : list) {
    Object* o = add_rect_object(w, s.name, squares, {s.x, 0}, {180, 180});
    o->add_component<Image>()->color = s.color;
    o->add_component<BoxCollider>();
    o->add_component<DemoDraggable>()->home = {s.x, 0};
  }

  Object* button = add_rect_object(w, "PutBack", canvas, {0, -330}, {460, 130});
  button->add_component<Image>()->color = {0.96f, 0.58f, 0.16f, 1};
  auto* b = button->add_component<Button>();
  ClickBinding put_back;
  put_back.target = canvas->ref();
  put_back.target_path = "Canvas";
  put_back.component = "DemoBoard";
  put_back.operation = "PutBack";
  b->on_click.push_back(put_back);
  add_label(w, "Label", button, {0, 0}, {440, 120}, "Put back", "sans", 60, {1, 1, 1, 1});
}

}  // namespace

void DemoDraggable::describe(TypeBuilder<DemoDraggable>& t) { t.field("home", &DemoDraggable::home); }

void DemoDraggable::on_pointer_down(const PointerEvent& e) {
  Object& o = object();
  grab_offset_ = o.position().xy() - screen_to_canvas(world(), e.screen_position);
  // The square in hand is drawn over the others.
  if (o.parent()) o.set_sibling_index(static_cast<int>(o.parent()->child_count()) - 1);
}

void DemoDraggable::on_pointer_drag(const PointerEvent& e) {
  Object& o = object();
  Vec2 p = screen_to_canvas(world(), e.screen_position) + grab_offset_;
  o.set_position({p.x, p.y, o.position().z});
}

void DemoBoard::describe(TypeBuilder<DemoBoard>& t) {
  t.field("presses", &DemoBoard::presses).operation("PutBack", &DemoBoard::put_back);
}

void DemoBoard::put_back() {
  ++presses;
  if (Engine* e = Engine::current()) {
    e->prefs().set_int(kDemoPressesPref, presses);
    e->log().info("demo: squares put back (press " + std::to_string(presses) + ")");
  }
  for (auto* d : object().get_components_in_children<DemoDraggable>()) {
    tween_anchored_position(d->object(), d->home, 0.4f);
  }
}

void register_demo_types() {
  TypeRegistry& r = TypeRegistry::instance();
  r.add<DemoDraggable>("DemoDraggable");
  r.add<DemoBoard>("DemoBoard");
}

int add_demo_scene(SceneList& scenes) {
  register_demo_types();
  return scenes.add_code_scene(kDemoSceneName, build_demo);
}

void DemoAutopilot::before_frame(Engine& engine, long long frame) {
  struct Move {
    int start;
    const char* path;
    Vec2 to;
    int steps;  // 0: a tap
  };
  static const Move script[] = {{20, kDemoSquarePaths[0], {-620, -250}, 30},
                                {70, kDemoSquarePaths[2], {620, -250}, 30},
                                {120, kDemoSquarePaths[1], {430, 110}, 30},
                                {220, kDemoButtonPath, {}, 0}};
  if (engine.scenes().active_name() != kDemoSceneName) return;
  const int at = static_cast<int>(frame % kCycleFrames);
  World& w = engine.world();
  for (const Move& m : script) {
    if (at == m.start) {
      Object* o = w.find_by_path(m.path);
      if (!o) continue;
      from_ = Harness::centre_of(*o);
      Vec2 s = canvas_to_screen(w, from_);
      engine.queue_input([s](Input& in) {
        in.set_pointer(s);
        in.press_pointer(0);
      });
    } else if (at > m.start && at <= m.start + m.steps) {
      Vec2 s = canvas_to_screen(w, lerp(from_, m.to, static_cast<float>(at - m.start) / m.steps));
      engine.queue_input([s](Input& in) { in.set_pointer(s); });
    } else if (at == m.start + m.steps + 1) {
      engine.queue_input([](Input& in) { in.release_pointer(0); });
    }
  }
}

}  // namespace engine
