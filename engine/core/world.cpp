/*
 * Drives components through their callbacks and time through the frame. Attaching, showing and
 * enabling all lead to awaken; step later calls start once and then the per-frame updates.
 * Callbacks may create or destroy components, so awaken and the frame loops work from handle ids
 * and resolve each one just before use. Destroying an object removes its handle at once but keeps
 * its memory in a graveyard, which step empties last.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/sequence/scheduler.h"
#include "engine/sequence/sequence_runner.h"
#include "engine/sequence/tween.h"

namespace engine {

namespace {
World* g_current = nullptr;

Component* resolve(HandleId id) { return static_cast<Component*>(HandleTable::instance().find(id)); }

// Visits o and its descendants, parents first, over a snapshot of the tree.
template <class F>
void walk(Object* o, F&& f) {
  f(o);
  for (Object* c : o->children()) walk(c, f);
}
}  // namespace

World::World()
    : scheduler_(std::make_unique<Scheduler>()),
      sequences_(std::make_unique<SequenceRunner>()),
      tweens_(std::make_unique<TweenRunner>()) {
  previous_current_ = g_current;
  g_current = this;
}

World::~World() {
  // Teardown callbacks and free_destroyed still use the runners, so objects are destroyed and
  // freed before those are reset.
  for (Object* r : roots()) destroy(r);
  free_destroyed();
  tweens_.reset();
  sequences_.reset();
  if (g_current == this) g_current = previous_current_;
}

World* World::current() { return g_current; }

Object* World::create_object(std::string name, Object* parent) {
  // A destroyed parent will be freed together with its children, so the new object becomes a root
  // instead.
  if (parent && parent->destroyed()) parent = nullptr;
  auto obj = std::make_unique<Object>(*this, std::move(name));
  Object* raw = obj.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(obj));
  } else {
    roots_.push_back(std::move(obj));
  }
  return raw;
}

// A copy, so a caller can destroy roots while looping over the result.
std::vector<Object*> World::roots() const {
  std::vector<Object*> out;
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

Object* World::find_by_tag(std::string_view tag) const {
  Object* found = nullptr;
  std::function<bool(Object*)> search = [&](Object* o) {
    if (!o->active_self()) return false;
    if (o->tag() == tag) {
      found = o;
      return true;
    }
    for (Object* c : o->children())
      if (search(c)) return true;
    return false;
  };
  for (auto& r : roots_)
    if (search(r.get())) break;
  return found;
}

Object* World::find_by_path(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->destroyed() || r->name() != head) continue;
    if (slash == std::string_view::npos) return r.get();
    // Root names may repeat: if "Menu/Play" is not under this "Canvas", the next root called
    // "Canvas" is tried.
    if (Object* o = r->find(path.substr(slash + 1))) return o;
  }
  return nullptr;
}

std::vector<Component*> World::all_components() const {
  std::vector<Component*> out;
  for (HandleId id : components_)
    if (Component* c = resolve(id); c && !c->destroyed()) out.push_back(c);
  return out;
}

void World::add_hook(FramePhase phase, Hook hook) { hooks_[static_cast<int>(phase)].push_back(std::move(hook)); }

void World::run_hooks(FramePhase p) {
  auto& list = hooks_[static_cast<int>(p)];
  for (std::size_t i = 0; i < list.size(); ++i) list[i]();
}

// ---- lifecycle ----

void World::begin_batch() { ++batch_depth_; }

void World::end_batch() {
  // Batches nest, and only the outermost end goes on; an end without a begin does nothing.
  if (batch_depth_ == 0 || --batch_depth_ > 0) return;
  // Moved out first, so a batch opened by an awake() below fills a fresh list.
  auto pending = std::move(batch_pending_);
  batch_pending_.clear();
  std::vector<HandleId> ids;
  for (Component* c : pending) ids.push_back(c->handle_id());
  for (HandleId id : ids)
    if (Component* c = resolve(id); c && !c->destroyed()) awaken(c);
}

void World::on_attached(Component* c) {
  components_.push_back(c->handle_id());
  if (batch_depth_ > 0)
    batch_pending_.push_back(c);
  else
    awaken(c);
}

void World::awaken(Component* c) {
  // Objects that start hidden wake when they are first shown.
  if (!c->object().active_in_hierarchy()) return;
  // awake() may destroy c, so the id is saved first and c is looked up again before on_enable.
  HandleId id = c->handle_id();
  if (!c->awoken_) {
    // Set before the call, so an awake() that leads back here does not run twice.
    c->awoken_ = true;
    c->awake();
  }
  c = resolve(id);
  // enabled_called_ pairs the two callbacks: on_disable runs only after an on_enable. Visibility
  // is tested again because awake() may have hidden the object.
  if (c && !c->destroyed() && c->enabled_ && !c->enabled_called_ && c->object().active_in_hierarchy()) {
    c->enabled_called_ = true;
    c->on_enable();
  }
}

void World::on_active_changed(Object* o, bool now_active) {
  if (batch_depth_ > 0) return;  // the batch's end wakes what is shown
  std::vector<HandleId> ids;
  walk(o, [&](Object* x) {
    for (Component* c : x->components()) ids.push_back(c->handle_id());
  });
  for (HandleId id : ids) {
    Component* c = resolve(id);
    if (!c || c->destroyed()) continue;
    if (now_active) {
      if (c->object().active_in_hierarchy()) awaken(c);
    } else if (c->enabled_called_ && !c->object().active_in_hierarchy()) {
      c->enabled_called_ = false;
      // A hidden object's sequences end, as they would if it were gone.
      sequences_->stop_all(id);
      c->on_disable();
    }
  }
}

void World::on_enabled_changed(Component* c) {
  if (batch_depth_ > 0 || !c->object().active_in_hierarchy()) return;
  if (c->enabled_) {
    awaken(c);
  } else if (c->enabled_called_) {
    // Unlike hiding the object, this does not itself stop the component's sequences.
    c->enabled_called_ = false;
    c->on_disable();
  }
}

void World::mark_destroyed(Component* c) {
  if (c->destroyed_) return;
  HandleId id = c->handle_id();
  if (c->enabled_called_) {
    c->enabled_called_ = false;
    c->on_disable();
  }
  if (c->awoken_) c->on_destroy();
  c->destroyed_ = true;
  // Done after the callbacks, so timers and sequences they started for this id end too. The handle
  // goes last and still resolves while they run.
  scheduler_->cancel_all(id);
  sequences_->stop_all(id);
  HandleTable::instance().remove(id);
}

void World::destroy(Component* c) {
  if (!c || c->destroyed_) return;
  mark_destroyed(c);
  c->object().remove_component_storage(c);
}

void World::destroy_recursive(Object* o) {
  walk(o, [&](Object* x) {
    if (x->destroyed_) return;
    for (Component* c : x->components()) mark_destroyed(c);
    x->destroyed_ = true;
    tweens_->kill_target(x->handle_id());
    HandleTable::instance().remove(x->handle_id());
  });
}

void World::destroy(Object* o) {
  if (!o || o->destroyed_) return;
  destroy_recursive(o);
  // Only the top object changes hands; its descendants stay owned through children_ and are freed
  // with it.
  if (auto self = o->detach_from_parent()) graveyard_.push_back(std::move(self));
}

void World::destroy_scene_objects(int scene) {
  for (Object* r : roots())
    if (r->scene_ == scene) destroy(r);
}

void World::free_destroyed() {
  graveyard_.clear();
  component_graveyard_.clear();
  std::erase_if(components_, [](HandleId id) { return resolve(id) == nullptr; });
  sequences_->collect();
}

// ---- the frame ----

void World::for_each_live(const std::function<void(Component&)>& fn) {
  // Components added during the pass wait for the next one; destroyed ones no longer resolve.
  std::vector<HandleId> snapshot = components_;
  for (HandleId id : snapshot) {
    Component* c = resolve(id);
    if (c && c->started_ && c->active_and_enabled()) fn(*c);
  }
}

void World::run_starts() {
  std::vector<HandleId> snapshot = components_;
  for (HandleId id : snapshot) {
    Component* c = resolve(id);
    if (c && !c->started_ && c->awoken_ && c->active_and_enabled()) {
      c->started_ = true;
      c->start();
    }
  }
}

void World::step(float real_seconds) {
  // With the default limit a 0.5 s hitch counts as 0.1 s, and a negative time as 0.
  float dt = std::clamp(real_seconds, 0.0f, max_frame_delta);
  time_.unscaled_delta = dt;
  time_.delta = dt * time_.scale;
  time_.time += time_.delta;
  time_.unscaled_time += dt;
  ++time_.frame;
  tweens_->begin_frame();
  sequences_->begin_frame();

  run_hooks(FramePhase::Events);
  // Starts what is awake by now, so it gets its fixed steps this frame; the second call below
  // picks up what the fixed steps and the pointer phase woke.
  run_starts();

  // Fixed steps, with a cap on catching up after a long frame.
  fixed_accumulator_ += time_.delta;
  int steps = 0;
  // The small slack keeps rounding from pushing a step that is just due into the next frame.
  while (fixed_accumulator_ + 1e-9 >= time_.fixed_delta && steps < 8) {
    fixed_accumulator_ -= time_.fixed_delta;
    time_.fixed_time += time_.fixed_delta;
    time_.in_fixed_step = true;
    for_each_live([](Component& c) { c.fixed_update(); });
    time_.in_fixed_step = false;
    ++steps;
  }
  // At scale 2, a 0.1 s frame with a fixed_delta of 0.02 owes 10 steps: 8 run and the remaining
  // time is dropped, so the debt cannot grow from frame to frame.
  if (steps == 8) fixed_accumulator_ = 0;
  run_hooks(FramePhase::FixedSteps);

  run_hooks(FramePhase::Pointer);

  run_starts();
  for_each_live([](Component& c) { c.update(); });
  run_hooks(FramePhase::Update);

  scheduler_->run_due(time_.time);
  sequences_->run_timed(time_.time);
  run_hooks(FramePhase::Timers);

  tweens_->advance(time_.delta, time_.unscaled_delta);
  run_hooks(FramePhase::Tweens);

  for_each_live([](Component& c) { c.late_update(); });
  run_hooks(FramePhase::LateUpdate);

  run_hooks(FramePhase::Render);

  sequences_->run_end_of_frame(time_.time);
  run_hooks(FramePhase::EndOfFrame);

  run_hooks(FramePhase::SceneSwitch);
  free_destroyed();
}

}  // namespace engine
