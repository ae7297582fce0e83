#pragma once
// One asynchronous scene load, as the game sees it: a progress value it polls
// once per frame and a done flag. The loading thread reads the scene file and
// decodes its assets; the main thread then activates the scene between frames.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/content_error.h"

namespace engine {

class SceneLoad {
 public:
  // The share of the progress that loading fills; activation brings it to 1.
  static constexpr float kLoadedProgress = 0.9f;

  SceneLoad(int index, std::string name) : index_(index), name_(std::move(name)) {}
  SceneLoad(const SceneLoad&) = delete;
  SceneLoad& operator=(const SceneLoad&) = delete;

  int index() const { return index_; }
  const std::string& scene_name() const { return name_; }
  // 0 up to 0.9 while loading, 1 once the scene is active.
  float progress() const { return progress_.load(); }
  // The new scene has replaced the old one.
  bool done() const { return done_.load(); }
  // A later request took this one's place: it never activates.
  bool superseded() const { return superseded_.load(); }
  // The loading thread has finished; activation follows at the next scene switch.
  bool read_finished() const;
  // Blocks until the loading thread has finished (tests and tools; the game polls).
  void wait_until_read() const;

  // Engine side: the loading thread and the scene list.
  void report_progress(float p);  // rises only, and stays at or below 0.9
  void finish_reading(std::optional<nlohmann::json> document, std::vector<ContentError> errors);
  bool cancelled() const { return superseded(); }
  void mark_superseded() { superseded_ = true; }
  void mark_done();
  // Main thread, once read_finished(): what the loading thread produced.
  std::optional<nlohmann::json> take_document();
  std::vector<ContentError> take_errors();
  // How long the loading thread took, from the request to the end of its
  // reading (0 until then): the same figure on every platform.
  double read_seconds() const;
  // The asset ids the loading thread decoded ahead for the scene.
  void set_asset_ids(std::vector<std::string> ids);
  std::vector<std::string> take_asset_ids();

 private:
  const int index_;
  const std::string name_;
  const std::chrono::steady_clock::time_point requested_ = std::chrono::steady_clock::now();
  double read_seconds_ = 0;
  std::atomic<float> progress_{0};
  std::atomic<bool> done_{false};
  std::atomic<bool> superseded_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable read_cv_;
  bool read_finished_ = false;
  std::optional<nlohmann::json> document_;
  std::vector<ContentError> errors_;
  std::vector<std::string> asset_ids_;
};

}  // namespace engine
