/*
 * Runs a scene change in two steps while a panel reports its progress. load_async() records the
 * target and schedules start_loading() by its registered name; that call starts the engine's load
 * and sets is_loading_start, which lets update() begin refreshing the bar and the percentage. Both
 * displays derive from the same fill value, so they agree up to rounding.
 */
#include "game/screens/loading_panel.h"

#include "game/state/single_instance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/scene/scene_list.h"

namespace game {

// Dividing by kLoadedProgress stretches the range up to that value over the whole bar: half of it
// gives 0.5.
float loading_fill(float progress) { return std::clamp(progress / engine::SceneLoad::kLoadedProgress, 0.0f, 1.0f); }

int round_half_to_even(float value) {
  // Spelled out rather than left to the floating-point rounding mode.
  const double v = value;
  const double lower = std::floor(v);
  const double rest = v - lower;
  double rounded = rest < 0.5 ? lower : lower + 1;
  // Only exact halves reach this correction: 12.5 was raised to 13 above and returns to 12 because
  // 12 is even, while 37.5 stays at 38.
  if (rest == 0.5 && std::fmod(lower, 2.0) == 0.0) rounded = lower;
  return static_cast<int>(rounded);
}

int loading_percent(float fill) { return round_half_to_even(fill * 100.0f); }

std::string percent_text(int percent) { return std::to_string(percent) + "%"; }

void LoadingPanel::describe(engine::TypeBuilder<LoadingPanel>& t) {
  t.field("loadingBar", &LoadingPanel::loading_bar)
      .field("text", &LoadingPanel::text)
      .field("isloadingStart", &LoadingPanel::is_loading_start)
      .field("loadinPanal", &LoadingPanel::loading_panel)
      .field("loadIndux", &LoadingPanel::load_index);
  // These strings are what invoke() looks up, so "startloading" must match the name used in
  // load_async().
  t.operation("loadAsync", &LoadingPanel::load_async).operation("startloading", &LoadingPanel::start_loading);
}

void LoadingPanel::awake() {
  // One loader per scene: a second copy removes itself.
  if (!claim_single_instance(instance, this)) return;
}

void LoadingPanel::load_async(int SceneIndex) {
  // The index is kept in a field because start_loading() runs later and takes no argument.
  load_index = SceneIndex;
  invoke("startloading", kStartDelay);
  engine::Text* label = text.get();
  if (!label) return;
  label->set_text(percent_text(0));
  engine::Object* panel = loading_panel.get();
  if (!panel) return;
  panel->set_active(true);
}

void LoadingPanel::start_loading() {
  engine::Engine* e = engine::Engine::current();
  if (!e) return;
  loading_operation = e->scenes().load_async(load_index);
  is_loading_start = true;
}

void LoadingPanel::update() {
  if (!is_loading_start) return;
  // No operation: the index was outside the build list and the engine refused it.
  if (!loading_operation) return;
  const float fill = loading_fill(loading_operation->progress());
  engine::Image* bar = loading_bar.get();
  // Without a bar the percentage is not refreshed either and keeps its last text.
  if (!bar) return;
  bar->set_fill_amount(fill);
  engine::Text* label = text.get();
  if (!label) return;
  label->set_text(percent_text(loading_percent(fill)));
}

}  // namespace game
