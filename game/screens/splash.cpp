/*
 * Chooses at start between two ways to the next scene in the list: the loader at once, or a
 * delayed call of load_game timed by the video's length.
 */
#include "game/screens/splash.h"

#include <string>

#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "engine/scene/scene_list.h"
#include "game/screens/loading_panel.h"

namespace game {

void Splash::describe(engine::TypeBuilder<Splash>& t) {
  // The operation name has to stay the same as the string start passes to invoke.
  t.field("clip", &Splash::clip);
  t.operation("loadGame", &Splash::load_game);
}

void Splash::start() {
  engine::Engine* e = engine::Engine::current();
  if (!e) return;
  engine::SceneList& scenes = e->scenes();
  if (scenes.active_name() == kLoaderSceneName) {
    LoadingPanel* loader = LoadingPanel::instance.get();
    if (!loader) return;
    loader->load_async(scenes.active_index() + 1);
    return;
  }
  engine::VideoPlayer* video = clip.get();
  if (!video) return;
  // The menu is read and decoded behind the splash, so the switch does not stop a frame.
  scenes.prefetch(scenes.active_index() + 1);
  // A video of 4.5 s gives a call after 5.5 s. load_game computes the same index as the prefetch
  // above.
  invoke("loadGame", static_cast<float>(video->length()) + kAfterVideo);
}

void Splash::load_game() {
  engine::Engine* e = engine::Engine::current();
  if (!e) return;
  engine::SceneList& scenes = e->scenes();
  scenes.load(scenes.active_index() + 1);
}

}  // namespace game
