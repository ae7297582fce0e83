/*
 * Works out which part of the world the screen shows and converts points between the two.
 * Camera::view builds a View from the camera's position and a scale, taken from the root canvas or
 * from half_height, and the conversions go through such a View. main_view searches for the camera
 * anew at each call and falls back to a view of its own when there is none.
 */
#include "engine/ui/camera.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/screen.h"

namespace engine {

namespace {

float canvas_pixels_per_unit(World& world, Vec2 screen_size) {
  Canvas* c = root_canvas(world);
  // With no canvas the layout counts as 1920 x 1080: a 960 x 1080 screen gives min(0.5, 1) = 0.5.
  return Canvas::fit_scale(screen_size, c ? c->reference_resolution : Vec2{1920, 1080});
}

Camera* enabled_camera(Object* o) {
  // Looks past disabled cameras, so one of them does not hide an enabled camera on the same
  // object.
  for (Component* c : o->components())
    if (auto* cam = dynamic_cast<Camera*>(c); cam && cam->enabled()) return cam;
  return nullptr;
}

// First object in tree order, among active ones, for which `pick` gives a camera.
template <class F>
Camera* first_camera(Object* o, F&& pick) {
  // Ends the search for the whole branch, so a camera under a hidden object is not found.
  if (o->destroyed() || !o->active_self()) return nullptr;
  if (Camera* c = pick(o)) return c;
  for (Object* ch : o->children())
    if (Camera* c = first_camera(ch, pick)) return c;
  return nullptr;
}

}  // namespace

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("follow_canvas", &Camera::follow_canvas)
      .field("half_height", &Camera::half_height)
      .field("background", &Camera::background);
}

View Camera::view(Vec2 screen_size) const {
  View v;
  v.screen_size = screen_size;
  v.center = object().position().xy();
  // A half_height of 0 or less gives no usable scale, so the canvas decides. Otherwise 540 on a
  // screen 1080 pixels high gives 1080 / (2 * 540) = 1.
  if (follow_canvas || half_height <= 0)
    v.pixels_per_unit = canvas_pixels_per_unit(world(), screen_size);
  else
    v.pixels_per_unit = screen_size.y / (2 * half_height);
  // Written as a negation so that NaN is caught along with 0 and negative scales.
  if (!(v.pixels_per_unit > 0)) v.pixels_per_unit = 1;
  return v;
}

View Camera::view() const { return view(ui_screen_size(world())); }

Vec3 Camera::screen_to_world(Vec2 screen, float depth) const {
  // The depth changes only z; without perspective, x and y are the same at any depth.
  return Vec3(view().screen_to_world(screen), object().position().z + depth);
}

Vec2 Camera::world_to_screen(Vec3 world) const { return view().world_to_screen(world.xy()); }

Camera* main_camera(World& world) {
  auto tagged = [](Object* o) { return o->tag() == kMainCameraTag ? enabled_camera(o) : nullptr; };
  for (Object* r : world.roots())
    if (Camera* c = first_camera(r, tagged)) return c;
  for (Object* r : world.roots())
    if (Camera* c = first_camera(r, enabled_camera)) return c;
  return nullptr;
}

View main_view(World& world) {
  if (Camera* c = main_camera(world)) return c->view();
  View v;
  v.screen_size = ui_screen_size(world);
  v.pixels_per_unit = canvas_pixels_per_unit(world, v.screen_size);
  return v;
}

Vec2 canvas_to_screen(World& world, Vec2 canvas_point) { return main_view(world).world_to_screen(canvas_point); }
Vec2 screen_to_canvas(World& world, Vec2 screen_point) { return main_view(world).screen_to_world(screen_point); }

}  // namespace engine
