#pragma once
// Where audio channels make sound. The headless backend keeps time only; the
// SDL backend plays through the mixer. Volumes reaching a backend already
// include mute (a muted channel plays on at volume 0).
#include <memory>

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
  // Advances the backend's own clock (headless); the mixer ignores it.
  virtual void advance(float seconds) {}
};

}  // namespace engine
