#pragma once
// The world holds every live scene object, runs the frame loop in its fixed
// order and owns the per-owner timers: scheduled calls, timed sequences and
// tweens. Other engine services plug into the frame through phase hooks.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {

class Scheduler;
class SequenceRunner;
class TweenRunner;

// The steps of one frame, in order.
enum class FramePhase {
  Events,       // platform events are read
  FixedSteps,   // (run by the world itself)
  Pointer,      // pointer events are delivered
  Update,       // (per-frame callbacks)
  Timers,       // (scheduled calls, then sequences waiting on time or the next frame)
  Tweens,       // (tweens advance)
  LateUpdate,   // (late per-frame callbacks)
  Render,       // the frame is drawn
  EndOfFrame,   // (sequences waiting for the end of the frame)
  SceneSwitch,  // a finished asynchronous load is activated
  Count
};

constexpr int kKeptScene = -1;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that game code and handles refer to; the last one created.
  static World* current();

  // Objects. New objects are roots of the current scene unless given a parent.
  Object* create_object(std::string name, Object* parent = nullptr);
  // Destroys the object, its children and components at once: handles to
  // them resolve to nothing, their timers stop. The memory lives on until
  // the end of the frame, so callers on the stack are safe.
  void destroy(Object* object);
  void destroy(Component* component);
  std::vector<Object*> roots() const;
  Object* find_by_tag(std::string_view tag) const;  // active objects only
  Object* find_by_path(std::string_view path) const;
  std::vector<Component*> all_components() const;

  // While content is being built, creation callbacks wait; they then run in
  // creation order once the batch ends, after every field has been filled.
  void begin_batch();
  void end_batch();

  // Scenes: the scene that new root objects join, and dropping a scene's objects.
  int current_scene() const { return current_scene_; }
  void set_current_scene(int id) { current_scene_ = id; }
  void destroy_scene_objects(int scene);

  // Time.
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  float max_frame_delta = 0.1f;  // one frame never advances more than this

  // Runs one frame of `real_seconds` (headless: the fixed frame length).
  void step(float real_seconds);

  // Hooks for engine services at the phases the world does not run itself.
  using Hook = std::function<void()>;
  void add_hook(FramePhase phase, Hook hook);

  Scheduler& scheduler() { return *scheduler_; }
  SequenceRunner& sequences() { return *sequences_; }
  TweenRunner& tweens() { return *tweens_; }

  // Engine internals.
  void on_attached(Component* c);
  void on_active_changed(Object* o, bool now_active);
  void on_enabled_changed(Component* c);
  void free_destroyed();

 private:
  void awaken(Component* c);
  void run_starts();
  void for_each_live(const std::function<void(Component&)>& fn);
  void destroy_recursive(Object* o);
  void mark_destroyed(Component* c);
  void run_hooks(FramePhase p);

  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<HandleId> components_;  // creation order
  std::vector<std::unique_ptr<Object>> graveyard_;
  std::vector<std::unique_ptr<Component>> component_graveyard_;
  std::vector<Component*> batch_pending_;
  int batch_depth_ = 0;
  int current_scene_ = 0;
  Time time_;
  double fixed_accumulator_ = 0;
  std::array<std::vector<Hook>, static_cast<int>(FramePhase::Count)> hooks_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<SequenceRunner> sequences_;
  std::unique_ptr<TweenRunner> tweens_;
  World* previous_current_ = nullptr;
  friend class Object;
};

}  // namespace engine
