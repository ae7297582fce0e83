#pragma once
// Engine options for tests: the headless audio backend, which plays nothing
// and records every channel's state for the test to read.
#include <memory>

#include "engine/engine.h"
#include "engine/media/headless_audio.h"

namespace test_support {

// `backend`, when given, is set to the backend the engine will own.
inline engine::EngineOptions headless_audio_options(engine::HeadlessAudio** backend = nullptr) {
  engine::EngineOptions options;
  auto audio = std::make_unique<engine::HeadlessAudio>();
  if (backend) *backend = audio.get();
  options.audio = std::move(audio);
  return options;
}

}  // namespace test_support
