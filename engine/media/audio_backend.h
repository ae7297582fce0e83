#pragma once
// Where audio channels make sound. The headless backend keeps time only; the
// SDL backend plays through the mixer. Volumes reaching a backend already
// include mute (a muted channel plays on at volume 0).
#include <functional>
#include <memory>
#include <string>

namespace engine {

class AudioClip;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual int open_channel() = 0;
  // The channel's owner is gone; the backend may reuse the channel.
  virtual void close_channel(int channel) { stop(channel); }
  // Plays the clip from its start, replacing what the channel played.
  virtual void play(int channel, const AudioClip& clip, bool loop) = 0;
  virtual void stop(int channel) = 0;
  virtual void set_volume(int channel, float volume) = 0;  // 0..1
  virtual void set_loop(int channel, bool loop) = 0;
  virtual bool is_playing(int channel) const = 0;
  // The app went to the background (true) or came back (false).
  virtual void pause_all(bool paused) = 0;
  // Once a frame: the backend's own clock (headless), sounds that became ready (mixer).
  virtual void advance(float seconds) {}
  // Given each asset id a scene's loading thread meets, so the backend can
  // decode sounds there; none by default. Must stay valid while loads run.
  virtual std::function<void(const std::string& asset_id)> preload_hook() { return nullptr; }
};

}  // namespace engine
