/*
 * Builds the services around one world and hooks them into its frame. A step runs the world, which
 * calls back here to read input in the events phase, to draw in the render phase and to save
 * preferences at the end. Audio, pointer and scenes are built on the world, so it is made before
 * them and torn down after them.
 */
#include "engine/engine.h"

#include "engine/media/audio_backend.h"
#include "engine/media/audio_system.h"
#include "engine/media/media_types.h"
#include "engine/scene/catalogue.h"
#include "engine/scene/scene_list.h"
#include "engine/scene/template.h"
#include "engine/sequence/sequence_types.h"
#include "engine/ui/draw_list_builder.h"
#include "engine/ui/pointer_system.h"
#include "engine/ui/ui_types.h"

namespace engine {

namespace {
Engine* g_engine = nullptr;
}

Engine::Engine(EngineOptions options) : frame_seconds_(options.frame_seconds) {
  register_ui_types();
  register_media_types();
  register_sequence_types();
  register_content_loaders();
  input_.screen_size = options.screen_size;
  world_ = std::make_unique<World>();
  prefs_ = std::make_unique<Preferences>(options.preferences_folder.empty()
                                             ? Preferences::in_memory(engine::log())
                                             : Preferences::open(options.preferences_folder, engine::log()));
  links_ = options.links ? std::move(options.links) : std::make_unique<RecordingLinkOpener>(engine::log());
  // Added before those services are made, so input is read ahead of any events hook they add.
  world_->add_hook(FramePhase::Events, [this] { read_events(); });
  audio_ = std::make_unique<AudioSystem>(*world_, std::move(options.audio));
  pointer_ = std::make_unique<PointerSystem>(*world_, input_);
  scenes_ = std::make_unique<SceneList>(*world_);
  scenes_->add_preload_hook(audio_->backend().preload_hook());
  world_->add_hook(FramePhase::Render, [this] {
    if (!renderer_) return;
    DrawList list = draw_list();
    if (hidden_labels_) add_hidden_labels(*world_, list);
    renderer_->draw(list);
  });
  // Last in the frame, after a scene switch has run its objects' first callbacks:
  // everything the frame changed goes to disk in one write.
  world_->add_hook(FramePhase::SceneSwitch, [this] { prefs_->end_frame(); });
  if (!options.catalogue.empty()) {
    Catalogue cat = load_catalogue(options.catalogue);
    for (const auto& s : cat.scenes) scenes_->add_file_scene(s.name, s.file);
  }
  previous_ = g_engine;
  // Set last: until here current() still gives the previous engine.
  g_engine = this;
}

Engine::~Engine() {
  // Scene objects go first, while the services they talk to still exist.
  for (Object* r : world_->roots()) world_->destroy(r);
  // destroy only retires the objects; this frees them while the services are still there.
  world_->free_destroyed();
  scenes_.reset();
  pointer_.reset();
  audio_.reset();
  world_.reset();
  // Quitting: what the last callbacks changed is saved before the store goes.
  prefs_->flush();
  // Done after the teardown, so callbacks run by it still see the same current().
  if (g_engine == this) g_engine = previous_;
}

Engine* Engine::current() { return g_engine; }

void Engine::queue_input(std::function<void(Input&)> event) { queued_.push_back(std::move(event)); }

void Engine::read_events() {
  if (event_source_) {
    // Starting the input frame is left to the source when there is one. Queued events are applied
    // on top in both cases.
    event_source_(input_);
  } else {
    input_.begin_frame();
  }
  // Taken out first, so an event queued by one of these waits for the next frame.
  auto events = std::move(queued_);
  queued_.clear();
  for (auto& e : events) e(input_);
}

DrawList Engine::draw_list() { return build_draw_list(*world_, input_.screen_size); }

void Engine::step(float seconds) { world_->step(seconds); }

bool Engine::quit_requested() const { return scenes_->quit_requested(); }

}  // namespace engine
