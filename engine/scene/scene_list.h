#pragma once
// The fixed build list of scenes and the switching between them. A scene is
// a content file or, for tests and tools, a function that builds objects.
// Loading a scene destroys every object of the current one except those
// kept across loads, then builds the new one as a fresh world scene.
//
// Asynchronous loads read and decode on a loading thread and are activated
// by the main thread at the scene-switch phase of the first frame that finds
// the thread finished. A new request (synchronous or not) while one is
// pending wins: the earlier one is marked superseded and never activates.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/content_error.h"
#include "engine/scene/scene_load.h"
#include "engine/scene/scene_reader.h"

namespace engine {

class SceneList {
 public:
  using Builder = std::function<void(World&)>;

  // Registers its scene-switch hook on `world`, which must outlive the list.
  explicit SceneList(World& world);
  ~SceneList();
  SceneList(const SceneList&) = delete;
  SceneList& operator=(const SceneList&) = delete;

  // Appends a scene and returns its build index. A relative file is read
  // under the asset store's root.
  int add_file_scene(std::string name, std::string file);
  // The builder runs inside a content batch: creation callbacks wait until it returns.
  int add_code_scene(std::string name, Builder build);
  int count() const;
  const std::string& name_of(int index) const;  // empty when out of range

  // -1 and "" until the first load.
  int active_index() const;
  const std::string& active_name() const;

  // Replaces the current scene now. Out of range: a warning and nothing else.
  // A scene prefetched before is built from what its loading thread read,
  // when it has finished; one still reading is dropped, not waited for.
  void load(int index);
  // Reads and decodes a scene on a loading thread ahead of a synchronous
  // load() of it that the code knows will come; nothing changes until then.
  // Any other load drops it.
  void prefetch(int index);
  // The prefetch not yet used or dropped, if any.
  std::shared_ptr<SceneLoad> prefetched() const;
  // Starts loading in the background; nullptr (and a warning) when out of range.
  std::shared_ptr<SceneLoad> load_async(int index);
  // The asynchronous load waiting to be activated, if any.
  std::shared_ptr<SceneLoad> pending() const;

  // The latest asynchronous loads that activated, oldest first (a few dozen at most).
  struct FinishedLoad {
    std::string scene;
    double read_seconds = 0;  // SceneLoad::read_seconds()
  };
  const std::vector<FinishedLoad>& finished_loads() const;

  // Content errors of the last activated scene.
  const std::vector<ContentError>& last_errors() const;

  // Asks the application to end; the app reads the flag.
  void quit();
  bool quit_requested() const;

  // Runs on the loading thread before each asset is decoded (tests slow it
  // down here). set_ replaces every hook; add_ adds one (the renderer's
  // sprites, the mixer's sounds).
  void set_preload_hook(PreloadHook hook);
  void add_preload_hook(PreloadHook hook);
  // Asked on the main thread when a load starts: templates and assets the
  // scene will show that its file does not name (code picks them at run
  // time), decoded on the loading thread with the rest.
  void set_extra_needs(std::function<std::vector<std::string>(int index)> needs);
  // While this says no, a finished load waits (e.g. for its pictures to reach the GPU).
  void set_activation_gate(std::function<bool()> ready);
  // Called after each activation with the asset ids the scene was read with.
  void set_activation_hook(std::function<void(const std::vector<std::string>& asset_ids)> hook);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace engine
