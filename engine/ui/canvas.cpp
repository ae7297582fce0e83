/*
 * Scales root canvases so that their reference area fits the screen, and sizes each canvas
 * rectangle to the whole screen in canvas units. A canvas lays itself out in awake; fit_canvases
 * does it again for a given screen size.
 */
#include "engine/ui/canvas.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/ui/screen.h"

namespace engine {

void Canvas::describe(TypeBuilder<Canvas>& t) { t.field("reference_resolution", &Canvas::reference_resolution); }

float Canvas::fit_scale(Vec2 screen, Vec2 reference) {
  // The result must not be 0, as fit_to_screen divides by it.
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  // The smaller ratio keeps both directions inside: 1280 x 1024 against 1920 x 1080 gives
  // min(0.667, 0.948) = 0.667.
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

void Canvas::fit_to_screen(Vec2 screen_size) {
  Object& o = object();
  if (o.parent() || screen_size.x <= 0 || screen_size.y <= 0) return;  // a minimised window keeps the last layout
  scale_ = fit_scale(screen_size, reference_resolution);
  o.add_rect();
  o.set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
  o.set_pivot({0.5f, 0.5f});
  o.set_anchored_position({0, 0});
  // At 1280 x 1024 and scale 0.667 this is 1920 x 1536 units: the spare height goes to the canvas.
  o.set_size_delta(screen_size / scale_);
}

void Canvas::awake() { fit_to_screen(ui_screen_size(world())); }

void fit_canvases(World& world, Vec2 screen_size) {
  // Hidden roots are fitted too, so a canvas has the right size when it is shown.
  for (Object* r : world.roots())
    if (!r->destroyed())
      if (auto* c = r->get_component<Canvas>()) c->fit_to_screen(screen_size);
}

Canvas* root_canvas(World& world) {
  for (Object* r : world.roots())
    if (r->active_in_hierarchy())
      if (auto* c = r->get_component<Canvas>(); c && c->enabled()) return c;
  return nullptr;
}

}  // namespace engine
