#pragma once
// Plays the game headless the way a child would: find an object by path,
// press, drag and release the pointer on it, step frames, and read back the
// preferences, the audio channels and the log. Tests and the control mode
// both drive the engine through it. Points are canvas units (a canvas point
// is a world point on the canvas plane).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace engine {

class AudioChannel;

struct ChannelState {
  std::string path;  // object path of the channel
  std::string clip;  // asset id, empty when none
  bool playing = false, muted = false, loop = false;
  float volume = 0;
};

class Harness {
 public:
  explicit Harness(Engine& engine) : engine_(&engine) {}

  Engine& engine() { return *engine_; }
  World& world() { return engine_->world(); }

  void frames(int count);
  void seconds(float s);  // whole frames, rounded up

  // By world path ("Canvas/Menu/Play"); nullptr when there is none.
  Object* find(std::string_view path) const;
  // The centre of an object's rectangle (or its position) in canvas units.
  static Vec2 centre_of(const Object& o);

  // Each of these takes one frame, so the press, the drag step or the
  // release is delivered before it returns.
  void press(Vec2 canvas_point);
  void move(Vec2 canvas_point);
  void release();
  // Press and release at the centre of the object; false when it is not there.
  bool tap(std::string_view path);
  // Press on the object, move to the canvas point in `steps` frames, release.
  bool drag(std::string_view path, Vec2 to, int steps = 10);
  void drag_between(Vec2 from, Vec2 to, int steps = 10);
  // Holds the key for one frame, then lets it go.
  void key(std::string_view name);

  int pref(const std::string& key) const;
  std::vector<ChannelState> audio_channels() const;
  std::optional<ChannelState> channel(std::string_view path) const;
  // Log lines since the last call.
  std::vector<std::string> new_log_lines();

 private:
  Vec2 screen_point(Vec2 canvas_point) const;
  Engine* engine_;
};

}  // namespace engine
