#include "engine/media/audio_system.h"

#include <algorithm>
#include <vector>

#include "engine/core/world.h"
#include "engine/media/headless_audio.h"

namespace engine {

namespace {
// Live systems in the order they were made; the last is current.
std::vector<AudioSystem*>& live() {
  static std::vector<AudioSystem*> list;
  return list;
}
std::uint64_t g_next_serial = 1;
}  // namespace

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<HeadlessAudio>()),
      self_(std::make_shared<AudioSystem*>(this)),
      serial_(g_next_serial++) {
  live().push_back(this);
  // World hooks cannot be removed, so the hook does nothing once we are gone.
  std::weak_ptr<AudioSystem*> weak = self_;
  World* w = &world;
  world.add_hook(FramePhase::Events, [weak, w] {
    if (auto self = weak.lock()) (*self)->backend_->advance(w->time().unscaled_delta);
  });
}

AudioSystem::~AudioSystem() {
  auto& list = live();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

AudioSystem* AudioSystem::current() { return live().empty() ? nullptr : live().back(); }

void AudioSystem::pause_all(bool paused) {
  paused_ = paused;
  backend_->pause_all(paused);
}

}  // namespace engine
