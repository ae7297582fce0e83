#pragma once
// The mixer's hold on an audio device, for as long as this object lives.
// When the real device cannot be opened (no sound card, a server that is not
// running) it falls back to SDL's dummy driver, which keeps time without
// sound; when even that fails, open() is false and callers stay silent.
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

namespace engine {

class MixerDevice {
 public:
  MixerDevice();
  ~MixerDevice();
  MixerDevice(const MixerDevice&) = delete;
  MixerDevice& operator=(const MixerDevice&) = delete;

  bool open() const { return open_; }
  const std::string& driver() const { return driver_; }

 private:
  bool try_open();

  bool open_ = false;
  std::string driver_;
};

// Seconds of sound in a decoded chunk at the mixer's current format; 0 when
// the mixer is not open.
double chunk_seconds(const Mix_Chunk* chunk);

}  // namespace engine
