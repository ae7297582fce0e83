/*
 * Hands a scene's data from the loading thread to the main thread. The results sit behind a mutex
 * and are published together by finish_reading(), while progress and the done flag are atomics
 * that can be polled without locking.
 */
#include "engine/scene/scene_load.h"

#include <algorithm>

namespace engine {

bool SceneLoad::read_finished() const {
  std::lock_guard lock(mutex_);
  return read_finished_;
}

void SceneLoad::wait_until_read() const {
  std::unique_lock lock(mutex_);
  read_cv_.wait(lock, [&] { return read_finished_; });
}

void SceneLoad::report_progress(float p) {
  p = std::clamp(p, 0.0f, kLoadedProgress);
  float cur = progress_.load();
  // A failed exchange reloads `cur`, so the loop ends once p is stored or another value at least
  // as high is there. Reporting 0.3 after 0.5 changes nothing.
  while (p > cur && !progress_.compare_exchange_weak(cur, p)) {
  }
}

void SceneLoad::finish_reading(std::optional<nlohmann::json> document, std::vector<ContentError> errors) {
  report_progress(kLoadedProgress);
  {
    // Results and flag change under one lock, so whoever sees the flag also sees the results.
    std::lock_guard lock(mutex_);
    document_ = std::move(document);
    errors_ = std::move(errors);
    read_finished_ = true;
    read_seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - requested_).count();
  }
  read_cv_.notify_all();
}

double SceneLoad::read_seconds() const {
  std::lock_guard lock(mutex_);
  return read_seconds_;
}

void SceneLoad::mark_done() {
  progress_ = 1.0f;
  done_ = true;
}

std::optional<nlohmann::json> SceneLoad::take_document() {
  std::lock_guard lock(mutex_);
  // Moves the document out, so it can be taken once.
  return std::move(document_);
}

std::vector<ContentError> SceneLoad::take_errors() {
  std::lock_guard lock(mutex_);
  return std::move(errors_);
}

void SceneLoad::set_asset_ids(std::vector<std::string> ids) {
  std::lock_guard lock(mutex_);
  asset_ids_ = std::move(ids);
}

std::vector<std::string> SceneLoad::take_asset_ids() {
  std::lock_guard lock(mutex_);
  return std::move(asset_ids_);
}

}  // namespace engine
