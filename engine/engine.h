#pragma once
// The engine as one object: the world and every service wired into its
// frame, in the order the frame needs them. The app, the tools and the tests
// all start the game through it, headless or with SDL backends.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/media/audio_backend.h"
#include "engine/platform/links.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/platform/random.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/input.h"

namespace engine {

class AudioBackend;
class AudioSystem;
class PointerSystem;
class SceneList;

struct EngineOptions {
  // The cooked asset catalogue; its scenes become the build list. Empty: none.
  std::string catalogue;
  // Folder of the preferences store. Empty: a store in memory only.
  std::string preferences_folder;
  // Length of a headless frame.
  float frame_seconds = 1.0f / 60;
  Vec2 screen_size{1920, 1080};
  // Null: the headless backends (silent audio, links recorded, not opened).
  std::unique_ptr<AudioBackend> audio;
  std::unique_ptr<LinkOpener> links;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that game code reaches (the last one made and still alive).
  static Engine* current();

  World& world() { return *world_; }
  Input& input() { return input_; }
  PointerSystem& pointer() { return *pointer_; }
  SceneList& scenes() { return *scenes_; }
  AudioSystem& audio() { return *audio_; }
  Preferences& prefs() { return *prefs_; }
  LinkOpener& links() { return *links_; }
  Log& log() { return engine::log(); }
  float frame_seconds() const { return frame_seconds_; }

  // Where platform events come from each frame. The default, for headless
  // runs, starts a fresh input frame and applies what was queued below.
  using EventSource = std::function<void(Input&)>;
  void set_event_source(EventSource source) { event_source_ = std::move(source); }
  // Input for the next frame's events phase (harness, control mode).
  void queue_input(std::function<void(Input&)> event);

  // Drawn at the render phase of every frame while set.
  void set_renderer(Renderer* renderer) { renderer_ = renderer; }
  // On: the frame's list for the renderer also holds the hidden objects'
  // labels (DrawList::hidden_labels), for a window to shape ahead.
  void set_hidden_labels(bool on) { hidden_labels_ = on; }
  DrawList draw_list();

  // One frame: headless, of the fixed frame length.
  void step() { step(frame_seconds_); }
  void step(float seconds);
  bool quit_requested() const;

 private:
  void read_events();

  float frame_seconds_;
  Input input_;
  std::unique_ptr<World> world_;
  std::unique_ptr<Preferences> prefs_;
  std::unique_ptr<LinkOpener> links_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<PointerSystem> pointer_;
  std::unique_ptr<SceneList> scenes_;
  EventSource event_source_;
  std::vector<std::function<void(Input&)>> queued_;
  Renderer* renderer_ = nullptr;
  bool hidden_labels_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace engine
