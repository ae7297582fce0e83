/*
 * Turns test actions into queued input and whole engine steps. A pointer action queues its event
 * and steps once, and the events phase of that step applies it before the pointer phase runs.
 * Reading back preferences, channels and the log does not advance time.
 */
#include "engine/harness/harness.h"

#include <cmath>

#include "engine/media/audio_channel.h"
#include "engine/ui/camera.h"

namespace engine {

void Harness::frames(int count) {
  for (int i = 0; i < count; ++i) engine_->step();
}

// The small slack keeps rounding from adding a frame: at 1/60 s, 0.5 s gives 30 frames and 0.51 s
// gives 31.
void Harness::seconds(float s) { frames(static_cast<int>(std::ceil(s / engine_->frame_seconds() - 1e-4f))); }

Object* Harness::find(std::string_view path) const {
  Object* o = engine_->world().find_by_path(path);
  return o && !o->destroyed() ? o : nullptr;
}

Vec2 Harness::centre_of(const Object& o) {
  if (!o.has_rect()) return o.position().xy();
  Vec3 c[4];
  o.world_corners(c);
  // Corners 0 and 2 have to be opposite ones for this to be the middle.
  return ((c[0] + c[2]) * 0.5f).xy();
}

Vec2 Harness::screen_point(Vec2 canvas_point) const { return canvas_to_screen(engine_->world(), canvas_point); }

void Harness::press(Vec2 p) {
  Vec2 s = screen_point(p);
  engine_->queue_input([s](Input& in) {
    in.set_pointer(s);
    in.press_pointer(0);
  });
  engine_->step();
}

void Harness::move(Vec2 p) {
  Vec2 s = screen_point(p);
  engine_->queue_input([s](Input& in) { in.set_pointer(s); });
  engine_->step();
}

void Harness::release() {
  engine_->queue_input([](Input& in) { in.release_pointer(0); });
  engine_->step();
}

bool Harness::tap(std::string_view path) {
  Object* o = find(path);
  if (!o) return false;
  // The object is not used after the press, which may destroy it; the release happens at the same
  // point.
  press(centre_of(*o));
  release();
  return true;
}

void Harness::drag_between(Vec2 from, Vec2 to, int steps) {
  press(from);
  steps = std::max(1, steps);
  // Four steps stop at 1/4, 2/4, 3/4 and the end itself, so the pointer is on the target before
  // the release. With press and release that makes six frames.
  for (int i = 1; i <= steps; ++i) move(lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
  release();
}

bool Harness::drag(std::string_view path, Vec2 to, int steps) {
  Object* o = find(path);
  if (!o) return false;
  drag_between(centre_of(*o), to, steps);
  return true;
}

void Harness::key(std::string_view name) {
  std::string k(name);
  engine_->queue_input([k](Input& in) { in.press_key(k); });
  engine_->step();
  engine_->queue_input([k](Input& in) { in.release_key(k); });
  engine_->step();
}

int Harness::pref(const std::string& key) const { return engine_->prefs().get_int(key); }

std::vector<ChannelState> Harness::audio_channels() const {
  std::vector<ChannelState> out;
  for (Component* c : engine_->world().all_components()) {
    auto* ch = dynamic_cast<AudioChannel*>(c);
    if (!ch) continue;
    out.push_back({ch->object().path(), ch->clip_ref().id(), ch->is_playing(), ch->mute(), ch->loop(), ch->volume()});
  }
  return out;
}

std::optional<ChannelState> Harness::channel(std::string_view path) const {
  // When channels share a path, the one created first wins.
  for (auto& c : audio_channels())
    if (c.path == path) return c;
  return std::nullopt;
}

std::vector<std::string> Harness::new_log_lines() {
  std::vector<std::string> out;
  for (auto& l : engine_->log().take_lines()) out.push_back(l.text);
  return out;
}

}  // namespace engine
