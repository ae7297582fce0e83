/*
 * Leaves the start-up scene for the next one in the list, either through the loader at once or by
 * a timed call of loadGame after the video.
 */
#include "game/screens/splesh_screen.h"

#include <string>

#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "engine/scene/scene_list.h"
#include "game/screens/loading.h"

namespace game {

void SpleshScreen::describe(engine::TypeBuilder<SpleshScreen>& t) {
  t.field("clip", &SpleshScreen::clip);
  // start schedules loadGame by this string, so both have to change together.
  t.operation("loadGame", &SpleshScreen::loadGame);
}

void SpleshScreen::start() {
  engine::Engine* e = engine::Engine::current();
  if (!e) return;
  engine::SceneList& scenes = e->scenes();
  if (scenes.active_name() == kLoaderSceneName) {
    loading* loader = loading::Instance.get();
    if (!loader) return;
    loader->loadAsync(scenes.active_index() + 1);
    return;
  }
  engine::VideoPlayer* video = clip.get();
  if (!video) return;
  // The delay is the length plus the pause: 3 s of video with a pause of 1 s gives 4 s.
  invoke("loadGame", static_cast<float>(video->length()) + kAfterVideo);
}

void SpleshScreen::loadGame() {
  engine::Engine* e = engine::Engine::current();
  if (!e) return;
  engine::SceneList& scenes = e->scenes();
  scenes.load(scenes.active_index() + 1);
}

}  // namespace game
