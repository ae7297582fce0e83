/*
 * Holds the build list and replaces the world's scene, either at once in load() or from a hook in
 * the scene-switch phase. Background reads are tracked by a SceneLoad parked as pending or
 * prefetched, while the jobs own the threads. Both ways end in State::activate, which clears the
 * world and builds the next scene. The threads get copies of what they need and share just the
 * SceneLoad with the main thread.
 */
#include "engine/scene/scene_list.h"

#include <filesystem>
#include <optional>

#include "engine/core/asset.h"
#include "engine/core/stoppable_thread.h"
#include "engine/platform/log.h"
#include "engine/scene/content_json.h"
#include "engine/scene/content_loader.h"

namespace engine {

// Members of SceneList::State, so they share its linkage.
struct SceneListEntry {
  std::string name;
  std::string file;
  // Empty for a file scene; when set, it is used and `file` is not read.
  SceneList::Builder build;
};

// Pairs a thread with its load, so that superseding the load finds the thread to stop and reaping
// can tell when it has finished.
struct SceneListJob {
  std::shared_ptr<SceneLoad> load;
  StoppableThread thread;
};

struct SceneList::State {
  using Scene = SceneListEntry;
  using Job = SceneListJob;

  // Ids continue from the world's current scene: if that is 0, the first activation gets 1 and the
  // next 2.
  explicit State(World& w) : world(w), next_scene_id(w.current_scene() + 1) {}

  World& world;
  std::vector<Scene> scenes;
  int active = -1;
  std::string active_name;
  int next_scene_id;
  bool quit = false;
  // At most one load is pending and one prefetched, but `jobs` can hold more, since superseded
  // threads stay there until they finish.
  std::shared_ptr<SceneLoad> pending;
  std::shared_ptr<SceneLoad> prefetched;
  std::vector<Job> jobs;
  std::vector<PreloadHook> hooks;
  std::function<std::vector<std::string>(int)> extra_needs;
  std::function<bool()> gate;
  std::function<void(const std::vector<std::string>&)> activated;
  std::vector<ContentError> last_errors;
  std::vector<SceneList::FinishedLoad> finished;

  // The result holds its own copy of the hooks, so adding or replacing hooks later doesn't affect
  // a read already started. Several hooks run in the order they were added.
  PreloadHook combined_hook() const {
    if (hooks.empty()) return nullptr;
    if (hooks.size() == 1) return hooks.front();
    return [all = hooks](const std::string& id) {
      for (const PreloadHook& h : all) h(id);
    };
  }

  bool in_range(int index, const char* what) const {
    if (index >= 0 && index < static_cast<int>(scenes.size())) return true;
    log().warning(std::string(what) + ": no scene at build index " + std::to_string(index) + " (the build has " +
                  std::to_string(scenes.size()) + ")");
    return false;
  }

  std::string path_of(const Scene& s) const {
    std::filesystem::path p(s.file);
    const std::string& root = AssetStore::instance().root();
    return p.is_absolute() || root.empty() ? s.file : (std::filesystem::path(root) / p).string();
  }

  // Doesn't wait: it flags the load, asks its thread to stop and lets go of the reference. The job
  // keeps the load alive until reap_jobs() removes it. A load without a thread, such as one for a
  // code scene, is just flagged.
  void supersede(std::shared_ptr<SceneLoad>& load) {
    if (!load) return;
    load->mark_superseded();
    for (Job& j : jobs)
      if (j.load == load) j.thread.request_stop();
    load.reset();
  }
  void supersede_pending() { supersede(pending); }

  void start_reading(const std::shared_ptr<SceneLoad>& load, int index) {
    std::string path = path_of(scenes[index]);
    PreloadHook hook = combined_hook();
    // The extra ids, path and hook are all worked out here, on the calling thread, and copied into
    // the job, so the loading thread never reads State.
    std::vector<std::string> extra = extra_needs ? extra_needs(index) : std::vector<std::string>{};
    jobs.push_back({load, StoppableThread([load, path, hook, extra](StopToken stop) {
                      read_scene(*load, path, hook, stop, extra);
                    })});
  }

  // Threads whose work is over are joined; this never waits on a running one.
  void reap_jobs() {
    // Superseded reads also end by marking themselves finished, so their jobs are cleared here as
    // well. The join then covers just the thread's last steps.
    std::erase_if(jobs, [](Job& j) {
      if (!j.load->read_finished()) return false;
      if (j.thread.joinable()) j.thread.join();
      return true;
    });
  }

  // The old scene goes first, so there is no way back if the new one fails. With neither a builder
  // nor a document, the scene still becomes active, but empty, and last_errors says why.
  void activate(int index, std::optional<nlohmann::json> document, std::vector<ContentError> errors) {
    Scene scene = scenes[index];  // a copy: the builder may add scenes
    for (Object* root : world.roots())
      if (!root->kept_across_loads()) world.destroy(root);
    // Reloading the scene that is already active takes a new id too.
    world.set_current_scene(next_scene_id++);
    // Set before building, so a load asked for by a creation callback has the last word.
    active = index;
    active_name = scene.name;
    last_errors = std::move(errors);
    if (scene.build) {
      world.begin_batch();
      scene.build(world);
      world.end_batch();
    } else if (document) {
      ContentLoader loader(world);
      ContentLoad built = loader.load(*document, path_of(scene));
      // Build errors follow the read errors stored above.
      last_errors.insert(last_errors.end(), built.errors.begin(), built.errors.end());
    }
  }

  void on_scene_switch() {
    reap_jobs();
    if (!pending || !pending->read_finished()) return;
    // Asked only once the reading is over, then again each frame until it agrees; the load stays
    // pending meanwhile and can still be superseded.
    if (gate && !gate()) return;
    // Cleared before activating: a creation callback may ask for another asynchronous load, and
    // clearing afterwards would lose it.
    std::shared_ptr<SceneLoad> load = std::move(pending);
    pending.reset();
    activate(load->index(), load->take_document(), load->take_errors());
    load->mark_done();
    constexpr std::size_t kKept = 32;
    // Keeps the latest 32: the 33rd load pushes out the oldest.
    if (finished.size() == kKept) finished.erase(finished.begin());
    finished.push_back({load->scene_name(), load->read_seconds()});
    if (activated) activated(load->take_asset_ids());
  }
};

SceneList::SceneList(World& world) : state_(std::make_shared<State>(world)) {
  // The hook stays with the world, so it holds the state weakly and does nothing once the list is
  // gone.
  std::weak_ptr<State> weak = state_;
  world.add_hook(FramePhase::SceneSwitch, [weak] {
    if (auto s = weak.lock()) s->on_scene_switch();
  });
}

SceneList::~SceneList() {
  // Stop the loading threads before the state goes; each thread joins.
  if (state_->pending) state_->pending->mark_superseded();
  if (state_->prefetched) state_->prefetched->mark_superseded();
  // Every thread is asked to stop before any is joined, so they wind down side by side rather than
  // one after another.
  for (SceneListJob& j : state_->jobs) j.thread.request_stop();
}

int SceneList::add_file_scene(std::string name, std::string file) {
  state_->scenes.push_back({std::move(name), std::move(file), nullptr});
  return count() - 1;
}

int SceneList::add_code_scene(std::string name, Builder build) {
  state_->scenes.push_back({std::move(name), "", std::move(build)});
  return count() - 1;
}

int SceneList::count() const { return static_cast<int>(state_->scenes.size()); }

// Out of range gives a static empty string, so the reference stays valid. Otherwise it points into
// the scene vector, and adding a scene may invalidate it.
const std::string& SceneList::name_of(int index) const {
  static const std::string none;
  return index >= 0 && index < count() ? state_->scenes[index].name : none;
}

int SceneList::active_index() const { return state_->active; }
const std::string& SceneList::active_name() const { return state_->active_name; }

void SceneList::load(int index) {
  State& s = *state_;
  if (!s.in_range(index, "scene load")) return;
  // Comes after the range check, so a bad index leaves a pending load running.
  s.supersede_pending();
  // A prefetch still reading is dropped, never waited for.
  if (s.prefetched && s.prefetched->index() == index && s.prefetched->read_finished()) {
    // Moved out before activating, so a creation callback that prefetches again finds the slot
    // free.
    std::shared_ptr<SceneLoad> ahead = std::move(s.prefetched);
    s.activate(index, ahead->take_document(), ahead->take_errors());
    ahead->mark_done();
    if (s.activated) s.activated(ahead->take_asset_ids());
    return;
  }
  s.supersede(s.prefetched);
  const SceneListEntry& scene = s.scenes[index];
  ContentErrors errors;
  std::optional<nlohmann::json> document;
  // A missing or unreadable file isn't a reason to return: activation goes ahead without a
  // document and carries the errors.
  if (!scene.build) {
    if (scene.file.empty())
      errors.add("", "", "", "scene \"" + scene.name + "\" has no file");
    else
      document = read_content_file(s.path_of(scene), errors);
  }
  s.activate(index, std::move(document), errors.take());
}

void SceneList::prefetch(int index) {
  State& s = *state_;
  if (!s.in_range(index, "scene prefetch")) return;
  // Drops the earlier prefetch even when the new scene turns out to have nothing to read. A
  // pending asynchronous load is left alone.
  s.supersede(s.prefetched);
  const SceneListEntry& scene = s.scenes[index];
  if (scene.build || scene.file.empty()) return;  // nothing to read ahead
  s.prefetched = std::make_shared<SceneLoad>(index, scene.name);
  s.start_reading(s.prefetched, index);
}

std::shared_ptr<SceneLoad> SceneList::load_async(int index) {
  State& s = *state_;
  if (!s.in_range(index, "asynchronous scene load")) return nullptr;
  s.supersede_pending();
  // Only load() can use a prefetch, so it is dropped here even when it is for the same scene.
  s.supersede(s.prefetched);
  const SceneListEntry& scene = s.scenes[index];
  auto load = std::make_shared<SceneLoad>(index, scene.name);
  if (scene.build) {
    // Being finished at once, it still goes through on_scene_switch(), gate included, rather than
    // activating inside this call.
    load->finish_reading(std::nullopt, {});  // nothing to read: activates at the next switch
  } else if (scene.file.empty()) {
    ContentErrors errors;
    errors.add("", "", "", "scene \"" + scene.name + "\" has no file");
    load->finish_reading(std::nullopt, errors.take());
  } else {
    s.start_reading(load, index);
  }
  s.pending = load;
  return load;
}

std::shared_ptr<SceneLoad> SceneList::pending() const { return state_->pending; }
std::shared_ptr<SceneLoad> SceneList::prefetched() const { return state_->prefetched; }

const std::vector<SceneList::FinishedLoad>& SceneList::finished_loads() const { return state_->finished; }

const std::vector<ContentError>& SceneList::last_errors() const { return state_->last_errors; }

void SceneList::quit() { state_->quit = true; }
bool SceneList::quit_requested() const { return state_->quit; }

// Passing an empty hook just clears the list, since add_preload_hook() ignores empty ones.
void SceneList::set_preload_hook(PreloadHook hook) {
  state_->hooks.clear();
  add_preload_hook(std::move(hook));
}

void SceneList::add_preload_hook(PreloadHook hook) {
  if (hook) state_->hooks.push_back(std::move(hook));
}

void SceneList::set_extra_needs(std::function<std::vector<std::string>(int)> needs) {
  state_->extra_needs = std::move(needs);
}

void SceneList::set_activation_gate(std::function<bool()> ready) { state_->gate = std::move(ready); }

void SceneList::set_activation_hook(std::function<void(const std::vector<std::string>&)> hook) {
  state_->activated = std::move(hook);
}

}  // namespace engine
