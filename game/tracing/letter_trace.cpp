#include "game/tracing/letter_trace.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/ui/camera.h"
#include "engine/ui/image.h"

namespace game {

namespace {

constexpr float kWetSeconds = 0.45f;     // stray paint fades in this long
constexpr float kPulseSeconds = 0.6f;    // a refused move makes the arrow pulse this long
constexpr float kHandSeconds = 2.2f;     // the hand's trip along the stroke
constexpr float kSparkleSeconds = 0.7f;  // a done stroke's sparkle shows this long
constexpr float kBackwards = 0.45f;      // of the tolerance: a move this far back along the stroke is backwards
constexpr float kPaintSpacing = 0.3f;    // of the paint's size between two dots
constexpr float kDabInset = 0.45f;       // of the paint's size: how far inside a stroke's ends the paint stops
constexpr float kTakeUp = 0.6f;          // of the tolerance: how near the paint's end a finger must land

engine::Object* resolve(const engine::ObjectRef& ref) { return ref.get(); }

void show(const engine::ObjectRef& ref, bool on) {
  if (engine::Object* o = resolve(ref)) o->set_active(on);
}

// Puts an object's centre at a canvas point, whatever its parent.
void place_at(engine::Object& o, engine::Vec2 canvas_point) {
  engine::Vec3 p = o.position();
  o.set_position({canvas_point.x, canvas_point.y, p.z});
}

float angle_of(engine::Vec2 d) { return std::atan2(d.y, d.x) * 180.0f / 3.14159265f; }

}  // namespace

void LetterTrace::describe(engine::TypeBuilder<LetterTrace>& t) {
  t.field("glyphStrokes", &LetterTrace::glyph_strokes)
      .field("glyphCanvas", &LetterTrace::glyph_canvas)
      .field("letterBox", &LetterTrace::letter_box)
      .field("paintLayer", &LetterTrace::paint_layer)
      .field("fill", &LetterTrace::fill)
      .field("startGlow", &LetterTrace::start_glow)
      .field("arrow", &LetterTrace::arrow)
      .field("hand", &LetterTrace::hand)
      .field("sparkle", &LetterTrace::sparkle)
      .field("paintSprite", &LetterTrace::paint_sprite)
      .field("paintColor", &LetterTrace::paint_color)
      .field("paintSize", &LetterTrace::paint_size)
      .field("tolerance", &LetterTrace::tolerance)
      .field("maxStep", &LetterTrace::max_step)
      .field("endReach", &LetterTrace::end_reach)
      .field("idleHint", &LetterTrace::idle_hint)
      .field("word", &LetterTrace::word)
      .field("strokes", &LetterTrace::strokes)
      .field("stroke", &LetterTrace::current_stroke)
      .field("progress", &LetterTrace::progress)
      .field("refused", &LetterTrace::refusals)
      .field("complete", &LetterTrace::complete);
}

void LetterTrace::start() {
  lay_out();
  last_touch_ = world().time().time;
  show(hand, false);
  show(sparkle, false);
  place_guides();
}

void LetterTrace::lay_out() {
  engine::Object* box = resolve(letter_box);
  if (!box || glyph_canvas <= 0) return;
  const engine::LocalRect r = box->rect();
  const engine::Affine to_world = box->local_to_world();
  strokes.clear();
  paths_.clear();
  for (const auto& glyph : glyph_strokes) {
    std::vector<engine::Vec2> points;
    for (engine::Vec2 g : glyph) {
      const engine::Vec2 local{r.min.x + g.x / glyph_canvas * r.size.x, r.min.y + (1 - g.y / glyph_canvas) * r.size.y};
      const engine::Vec3 w = to_world.apply({local.x, local.y, 0});
      points.push_back({w.x, w.y});
    }
    if (points.size() < 2) continue;  // content the cooker would have refused
    strokes.push_back(points);
    paths_.emplace_back(std::move(points));
  }
  current_stroke = std::min(current_stroke, stroke_count());
  complete = complete || (stroke_count() > 0 && current_stroke >= stroke_count());
}

void LetterTrace::touched() {
  last_touch_ = world().time().time;
  hand_started_ = -1;
  show(hand, false);
}

void LetterTrace::on_pointer_down(const engine::PointerEvent& e) {
  touched();
  refused_this_touch_ = false;
  following_ = false;
  follow(engine::screen_to_canvas(world(), e.screen_position), true);
}

void LetterTrace::on_pointer_drag(const engine::PointerEvent& e) {
  touched();
  follow(engine::screen_to_canvas(world(), e.screen_position), false);
}

void LetterTrace::on_pointer_up(const engine::PointerEvent&) {
  // The paint stays where it got to: the next touch goes on from there.
  touched();
  following_ = false;
}

void LetterTrace::follow(engine::Vec2 p, bool pressed) {
  if (complete || current_stroke >= stroke_count()) return;
  const StrokePath& path = paths_[current_stroke];
  const auto near = path.nearest(p, progress - tolerance, progress + max_step, progress);
  if (near.distance <= tolerance) {
    // A finger coming (back) onto the path takes it up only where the paint ends.
    if (!following_ && std::abs(near.s - progress) > kTakeUp * tolerance) {
      if (pressed) refuse();
      return;
    }
    following_ = true;
    if (near.s >= progress) {
      advance_to(near.s);
    } else if (near.s < progress - kBackwards * tolerance) {
      refuse();  // going back towards the start
      following_ = false;
    }
    return;
  }
  // Off the stretch near the paint: on the stroke further along (a skip or the wrong end), or off the letter.
  const auto anywhere = path.nearest(p, 0, path.length());
  if (anywhere.distance <= tolerance && (pressed || following_))
    refuse();
  else if (following_ || !pressed)
    stray(p);
  following_ = false;
}

void LetterTrace::advance_to(float s) {
  const StrokePath& path = paths_[current_stroke];
  progress = std::min(s, path.length());
  const float step = std::max(4.0f, paint_size * kPaintSpacing);
  while (painted_to_ + step <= progress) {
    painted_to_ += step;
    paint_dot(dab_point(path, painted_to_), false);
  }
  if (progress >= path.length() - end_reach)
    finish_stroke();
  else
    place_guides();
}

void LetterTrace::finish_stroke() {
  const StrokePath& path = paths_[current_stroke];
  paint_dot(dab_point(path, path.length()), false);
  if (engine::Object* burst = resolve(sparkle)) {
    burst->set_active(false);
    place_at(*burst, path.at(path.length()));
    burst->set_active(true);
    sparkle_until_ = world().time().time + kSparkleSeconds;
  }
  const int done = current_stroke;
  ++current_stroke;
  progress = 0;
  painted_to_ = 0;
  following_ = false;
  if (current_stroke >= stroke_count()) {
    complete = true;
    if (engine::Object* f = resolve(fill))
      if (auto* image = f->get_component<engine::Image>()) image->color = paint_color;
    show(start_glow, false);
    show(arrow, false);
    show(hand, false);
  } else {
    place_guides();
  }
  if (on_stroke_done) on_stroke_done(done);
  if (complete && on_complete) on_complete();
}

engine::Vec2 LetterTrace::dab_point(const StrokePath& path, float s) const {
  // A stroke's ends lie at the tips of the letter: a dab centred there would stick out of the outline.
  const float inset = std::min(paint_size * kDabInset, path.length() / 2);
  return path.at(std::clamp(s, inset, path.length() - inset));
}

void LetterTrace::refuse() {
  if (refused_this_touch_) return;
  refused_this_touch_ = true;
  ++refusals;
  pulse_until_ = world().time().time + kPulseSeconds;
}

void LetterTrace::stray(engine::Vec2 p) { paint_dot(p, true); }

void LetterTrace::paint_dot(engine::Vec2 canvas_point, bool wet) {
  engine::Object* layer = resolve(paint_layer);
  if (!layer) return;
  engine::Object* dot = world().create_object(wet ? "Stray" : "Paint", layer);
  dot->add_rect();
  dot->set_size_delta({paint_size, paint_size});
  place_at(*dot, canvas_point);
  auto* image = dot->add_component<engine::Image>();
  image->sprite = paint_sprite;
  image->color = paint_color;
  image->raycast_target = false;
  if (wet) wet_.push_back({dot->ref(), world().time().time});
}

void LetterTrace::place_guides() {
  if (complete || current_stroke >= stroke_count()) return;
  const StrokePath& path = paths_[current_stroke];
  if (engine::Object* glow = resolve(start_glow)) {
    glow->set_active(true);
    place_at(*glow, path.at(progress));
  }
  if (engine::Object* a = resolve(arrow)) {
    a->set_active(true);
    const float ahead = std::min(progress + tolerance * 0.9f, path.length());
    place_at(*a, path.at(ahead));
    a->set_euler({0, 0, angle_of(path.direction(ahead))});
  }
}

void LetterTrace::update() {
  const double now = world().time().time;
  // Stray paint fades away.
  for (auto it = wet_.begin(); it != wet_.end();) {
    engine::Object* dot = it->dot.get();
    const float age = static_cast<float>(now - it->born);
    if (!dot || age >= kWetSeconds) {
      if (dot) world().destroy(dot);
      it = wet_.erase(it);
      continue;
    }
    if (auto* image = dot->get_component<engine::Image>()) image->color.a = paint_color.a * (1 - age / kWetSeconds);
    ++it;
  }
  if (now >= sparkle_until_ && sparkle_until_ > 0) {
    show(sparkle, false);
    sparkle_until_ = 0;
  }
  animate_guides();
}

void LetterTrace::animate_guides() {
  const double now = world().time().time;
  if (engine::Object* glow = resolve(start_glow)) {
    const float breathe = 1 + 0.12f * static_cast<float>(std::sin(now * 4.0));
    glow->set_local_scale({breathe, breathe, 1});
  }
  if (engine::Object* a = resolve(arrow)) {
    float s = 1;
    if (now < pulse_until_)
      s = 1 + 0.4f * static_cast<float>(std::sin((pulse_until_ - now) / kPulseSeconds * 3.14159 * 3));
    a->set_local_scale({s, s, 1});
  }
  if (complete || current_stroke >= stroke_count()) return;
  engine::Object* h = resolve(hand);
  if (!h) return;
  if (hand_started_ < 0 && now - last_touch_ >= idle_hint) {
    hand_started_ = now;
    h->set_active(true);
  }
  if (hand_started_ < 0) return;
  const float t = static_cast<float>(now - hand_started_) / kHandSeconds;
  if (t >= 2) {  // twice along the stroke, then wait again
    h->set_active(false);
    hand_started_ = -1;
    last_touch_ = now;
    return;
  }
  const StrokePath& path = paths_[current_stroke];
  const float along = t - std::floor(t);
  place_at(*h, path.at(progress + (path.length() - progress) * along));
}

}  // namespace game
