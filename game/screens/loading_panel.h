#pragma once
// The scene loader of a scene: shows its loading panel, starts the
// asynchronous load a moment later and then follows the load's progress
// with the bar and the percentage. Each scene that moves on carries one.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/scene/scene_load.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

// How full the bar is for a load's progress: loading reports up to 0.9, so
// 0.9 and above is a full bar. Clamped to 0..1.
float loading_fill(float progress);
// The nearest whole number; exact halves go to the even one (44.5 gives
// 44, 45.5 gives 46), as the percentage has always been rounded.
int round_half_to_even(float value);
// The fill as a whole percentage, 0 to 100.
int loading_percent(float fill);
// "50%".
std::string percent_text(int percent);

class LoadingPanel : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<LoadingPanel>& t);

  // The live loader of the current scene; empty between scenes.
  inline static engine::Ref<LoadingPanel> instance;

  engine::Ref<engine::Image> loading_bar;
  engine::Ref<engine::Text> text;
  std::shared_ptr<engine::SceneLoad> loading_operation;
  bool is_loading_start = false;
  engine::ObjectRef loading_panel;
  std::int32_t load_index = 0;

  // Delay between showing the panel and starting the load, so the panel is
  // drawn before the loading thread starts competing for the frame.
  static constexpr float kStartDelay = 0.3f;

  void load_async(int SceneIndex);
  void start_loading();

  void awake() override;
  void update() override;
};

}  // namespace game
