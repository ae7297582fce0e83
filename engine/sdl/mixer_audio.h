#pragma once
// Audio channels through SDL_mixer: one mixer channel per audio channel,
// sounds decoded once per file. Without a device it keeps every channel's
// state and timing so the game behaves the same, only silent.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include "engine/media/audio_backend.h"
#include "engine/sdl/mixer_device.h"

namespace engine {

class MixerAudio : public AudioBackend {
 public:
  MixerAudio();
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // False when no device at all could be opened (silent).
  bool has_device() const { return device_->open(); }
  // SDL's audio driver in use ("pulseaudio", "alsa", "dummy"...), empty when silent.
  const std::string& driver() const { return device_->driver(); }

  int open_channel() override;
  void play(int channel, const AudioClip& clip, bool loop) override;
  void stop(int channel) override;
  void set_volume(int channel, float volume) override;
  // Turning looping off lets the current pass finish. Turning it on while a
  // single pass plays restarts the sound when that pass ends (at the next
  // advance()), as the mixer cannot change a playing sound's loop count.
  void set_loop(int channel, bool loop) override;
  bool is_playing(int channel) const override;
  void pause_all(bool paused) override;
  void advance(float seconds) override;

  // The decoded sound of a clip file (under the asset root); nullptr when
  // it cannot be read. Kept until this backend dies.
  Mix_Chunk* chunk(const std::string& file);

 private:
  struct Channel {
    Mix_Chunk* chunk = nullptr;  // nullptr: silent (no device or unreadable file)
    double length = 0;           // seconds of one pass
    bool loop = false;
    bool playing = false;
    bool restart_as_loop = false;
    float volume = 1;
    Uint64 started_ms = 0;       // when the current play began, pauses excluded
  };
  Channel* find(int channel);
  const Channel* find(int channel) const;
  Uint64 now_ms() const;
  double elapsed(const Channel& c) const;

  std::unique_ptr<MixerDevice> device_;
  std::vector<Channel> channels_;
  std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: failed before
  bool paused_ = false;
  Uint64 paused_at_ms_ = 0;
};

}  // namespace engine
