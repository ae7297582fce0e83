#pragma once
// Shared set-up of the media tests: a world on the simulated clock, a clean
// asset store with the media loaders, and helpers that make clips.
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/asset.h"
#include "engine/core/world.h"
#include "engine/media/animation_clip.h"
#include "engine/media/audio_clip.h"
#include "engine/media/media_types.h"

namespace engine::media_testing {

constexpr float kFrame = 1.0f / 60;

class MediaFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().clear();
    register_media_types();
  }
  void TearDown() override { AssetStore::instance().clear(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) w.step(kFrame);
  }

  AssetRef<AudioClip> add_sound(const std::string& id, double seconds) {
    auto clip = std::make_unique<AudioClip>(id + ".ogg", seconds);
    clip->set_id(id);
    AssetStore::instance().add(std::move(clip));
    return AssetRef<AudioClip>(id);
  }

  AnimationClip* add_animation(const std::string& id, float length, bool loop = false) {
    auto clip = std::make_unique<AnimationClip>();
    clip->set_id(id);
    clip->length = length;
    clip->loop = loop;
    AnimationClip* raw = clip.get();
    AssetStore::instance().add(std::move(clip));
    return raw;
  }

  World w;
};

}  // namespace engine::media_testing
