#pragma once
// The start-up scene's component: hands over to the main menu, through the
// loader at once in the scene named "Splash", or directly once the start-up
// video has played (plus a second) in any other.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/media/video_player.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class Splash : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<Splash>& t);

  // The start-up video.
  engine::Ref<engine::VideoPlayer> clip;

  // The start-up scene that goes through the loader without the video.
  static constexpr const char* kLoaderSceneName = "Splash";
  // Pause after the video before the menu comes.
  static constexpr float kAfterVideo = 1.0f;

  // Loads the scene after the active one at once, without the loader.
  void load_game();

  void start() override;
};

}  // namespace game
