#pragma once
// The one place audio channels reach a backend. The app makes one (SDL mixer
// or headless) and keeps it alive for the run; channels find it through
// current(). Without one, channels keep their own state and stay silent.
#include <cstdint>
#include <memory>

#include "engine/media/audio_backend.h"

namespace engine {

class World;

class AudioSystem {
 public:
  // Advances the backend at the start of every frame of `world` by the
  // frame's unscaled length: sound runs in real time, whatever the time scale.
  AudioSystem(World& world, std::unique_ptr<AudioBackend> backend);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The live system made last; nullptr when none.
  static AudioSystem* current();

  AudioBackend& backend() { return *backend_; }
  // Tells channels apart from those of an earlier system, whose ids mean nothing here.
  std::uint64_t serial() const { return serial_; }

  // The app went to the background (true) or came back (false).
  void pause_all(bool paused);
  bool paused() const { return paused_; }

 private:
  std::unique_ptr<AudioBackend> backend_;
  std::shared_ptr<AudioSystem*> self_;  // the frame hook holds it weakly
  std::uint64_t serial_ = 0;
  bool paused_ = false;
};

}  // namespace engine
