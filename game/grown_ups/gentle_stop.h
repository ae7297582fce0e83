#pragma once
// The gentle stop a grown-up may choose in the corner: after 10, 20 or 30
// minutes of play ("GentleStopMinutes"; any other value is no stop), the
// next puzzle's end says a calm goodbye and goes back to the menu. The
// minutes are counted on the puzzle stages, for the whole run, and start
// over after each goodbye and when the choice changes. It lives on the run's
// kept object beside the game state; each puzzle scene's Goodbye counts into
// it and asks it at the end of every puzzle.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Preferences;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

// The minutes chosen: 10, 20 or 30, or 0 for no stop.
int gentle_stop_minutes(const engine::Preferences& prefs);

class GentleStop : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<GentleStop>& t);
  inline static engine::Ref<GentleStop> instance;

  void add_play(float seconds) { played_ += seconds; }
  float played_seconds() const { return played_; }
  // A stop is chosen and its minutes of play have passed.
  bool due() const;
  void start_over() { played_ = 0; }

  void awake() override;

 private:
  float played_ = 0;
};

}  // namespace game
