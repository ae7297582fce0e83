/*
 * Switches scenes behind a progress panel. loadAsync() stores the scene index, schedules
 * startloading() and shows the panel at 0%. After the delay startloading() requests the load from
 * the engine's scene list, and from then on update() copies its progress to the bar and the text.
 */
#include "game/screens/loading.h"

#include "game/state/single_instance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/scene/scene_list.h"

namespace game {

// Progress is measured against kLoadedProgress, so the bar is full once that value is reached;
// anything beyond it is clamped to 1.
float loading_fill(float progress) { return std::clamp(progress / engine::SceneLoad::kLoadedProgress, 0.0f, 1.0f); }

int round_half_to_even(float value) {
  // Spelled out rather than left to the floating-point rounding mode.
  const double v = value;
  const double lower = std::floor(v);
  const double rest = v - lower;
  double rounded = rest < 0.5 ? lower : lower + 1;
  // An exact half goes to the even neighbour: 2.5 has lower 2 and becomes 2, while 3.5 has lower 3
  // and stays at 4.
  if (rest == 0.5 && std::fmod(lower, 2.0) == 0.0) rounded = lower;
  return static_cast<int>(rounded);
}

int loading_percent(float fill) { return round_half_to_even(fill * 100.0f); }

std::string percent_text(int percent) { return std::to_string(percent) + "%"; }

void loading::describe(engine::TypeBuilder<loading>& t) {
  t.field("loadingBar", &loading::loadingBar)
      .field("text", &loading::text)
      .field("isloadingStart", &loading::isloadingStart)
      .field("loadinPanal", &loading::loadinPanal)
      .field("loadIndux", &loading::loadIndux);
  t.operation("loadAsync", &loading::loadAsync).operation("startloading", &loading::startloading);
}

void loading::awake() {
  // One loader per scene: a second copy removes itself.
  if (!claim_single_instance(Instance, this)) return;
}

void loading::loadAsync(int SceneIndux) {
  loadIndux = SceneIndux;
  // Scheduled before the label and panel are looked up, so the load goes ahead in a scene that
  // lacks either.
  invoke("startloading", kStartDelay);
  engine::Text* label = text.get();
  if (!label) return;
  label->set_text(percent_text(0));
  engine::Object* panel = loadinPanal.get();
  if (!panel) return;
  panel->set_active(true);
}

void loading::startloading() {
  engine::Engine* e = engine::Engine::current();
  if (!e) return;
  loadingOperation = e->scenes().load_async(loadIndux);
  // Set even when the load was refused, which is why update() tests the operation separately.
  isloadingStart = true;
}

void loading::update() {
  if (!isloadingStart) return;
  // No operation: the index was outside the build list and the engine refused it.
  if (!loadingOperation) return;
  const float fill = loading_fill(loadingOperation->progress());
  engine::Image* bar = loadingBar.get();
  if (!bar) return;
  bar->set_fill_amount(fill);
  engine::Text* label = text.get();
  if (!label) return;
  label->set_text(percent_text(loading_percent(fill)));
}

}  // namespace game
