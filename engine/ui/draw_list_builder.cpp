/*
 * Flattens the scene tree into lists of images and labels that hold copies of what a renderer
 * needs, not pointers into the scene. Both forms of build_draw_list settle a view and a clear
 * colour and hand them to build, which walks the tree from each root. The labels of hidden objects
 * are gathered by a separate walk, which runs only when add_hidden_labels is called.
 */
#include "engine/ui/draw_list_builder.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// Alpha is multiplied too, so a pressed_tint with alpha 0.5 also makes a held button half as
// opaque.
Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void corners_of(const Object& o, LocalRect r, Vec3 out[4]) {
  // The order of the corners is the one DrawImage and DrawText document. Each corner goes through
  // the full transform, so a rotated or mirrored object keeps its shape.
  Affine m = o.local_to_world();
  out[0] = m.apply({r.min.x, r.min.y, 0});
  out[1] = m.apply({r.max().x, r.min.y, 0});
  out[2] = m.apply({r.max().x, r.max().y, 0});
  out[3] = m.apply({r.min.x, r.max().y, 0});
}

DrawItem image_item(const Object& o, const Image& img) {
  DrawItem item;
  item.kind = DrawItem::Kind::Image;
  DrawImage& d = item.image;
  d.sprite_id = img.sprite.id();
  corners_of(o, img.drawn_rect(), d.corners);
  d.tint = img.color;
  // A held button shows it is pressed without touching its authored colour.
  if (auto* b = o.get_component<Button>(); b && b->held() && b->enabled()) d.tint = d.tint * b->pressed_tint;
  d.fill = img.fill_method;
  d.fill_origin = img.fill_origin;
  d.fill_clockwise = img.fill_clockwise;
  // DrawImage promises 0..1, which the component's own value need not keep: 1.2 is drawn as 1.
  d.fill_amount = std::clamp(img.fill_amount, 0.0f, 1.0f);
  Image::TextureWindow win = img.texture_window();
  d.uv_offset = win.offset;
  d.uv_scale = win.scale;
  return item;
}

DrawItem text_item(const Object& o, const Text& t) {
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  DrawText& d = item.text;
  d.text = t.text;
  d.font = t.font;
  // Only the y scale counts, and without its sign, so a mirrored label keeps a positive size: 40
  // at scale -0.5 gives 20.
  d.size = t.size * std::fabs(o.lossy_scale().y);  // a scaled label draws its letters scaled
  d.color = t.color;
  d.align = t.align;
  d.wrap = t.wrap;
  corners_of(o, o.rect(), d.corners);
  return item;
}

void walk(const Object& o, DrawList& list) {
  // Checking the object's own flag is enough, since the walk comes down from the root and has
  // already stopped at any hidden parent.
  if (o.destroyed() || !o.active_self()) return;
  for (Component* c : o.components()) {
    if (!c->enabled()) continue;
    if (auto* img = dynamic_cast<Image*>(c))
      list.items.push_back(image_item(o, *img));
    else if (auto* t = dynamic_cast<Text*>(c))
      list.items.push_back(text_item(o, *t));
  }
  // Children come after the object's own items, which puts them on top of it.
  for (std::size_t i = 0; i < o.child_count(); ++i) walk(*o.child(i), list);
}

// `hidden`: an object above this one (or it) is hidden.
void walk_hidden(const Object& o, bool hidden, std::vector<DrawText>& out) {
  if (o.destroyed()) return;
  // The flag is this call's own copy, so hiding one branch does not carry over to its siblings.
  // Unlike walk, this goes on below hidden objects, as their labels are the ones wanted.
  hidden = hidden || !o.active_self();
  // Labels on shown objects are passed over, because walk already puts them in the items.
  if (hidden) {
    for (Component* c : o.components())
      if (auto* t = dynamic_cast<Text*>(c); t && c->enabled() && !t->text.empty()) out.push_back(text_item(o, *t).text);
  }
  for (std::size_t i = 0; i < o.child_count(); ++i) walk_hidden(*o.child(i), hidden, out);
}

DrawList build(World& world, const View& view, Color clear) {
  DrawList list;
  list.view_center = view.center;
  list.pixels_per_unit = view.pixels_per_unit;
  list.screen_size = view.screen_size;
  list.clear_color = clear;
  for (Object* r : world.roots()) walk(*r, list);
  return list;
}

}  // namespace

DrawList build_draw_list(World& world, const Camera& camera, Vec2 screen_size) {
  return build(world, camera.view(screen_size), camera.background);
}

DrawList build_draw_list(World& world, Vec2 screen_size) {
  if (Camera* c = main_camera(world)) return build_draw_list(world, *c, screen_size);
  // The same fallback as main_view, but for the screen size given by the caller instead of the one
  // the world is laid out for.
  View v;
  v.screen_size = screen_size;
  Canvas* canvas = root_canvas(world);
  v.pixels_per_unit = Canvas::fit_scale(screen_size, canvas ? canvas->reference_resolution : Vec2{1920, 1080});
  return build(world, v, Color{0, 0, 0, 1});
}

void add_hidden_labels(World& world, DrawList& list) {
  // Labels are appended, so calling this twice on one list adds them twice.
  for (Object* r : world.roots()) walk_hidden(*r, false, list.hidden_labels);
}

}  // namespace engine
