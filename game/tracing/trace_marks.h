#pragma once
// The grown-ups' map shows tracing too: each letter cell's "Traced" star is
// bright when every form of the letter has been traced, faint when some
// have, and not there when none has. Set each time the map is shown.
#include "engine/core/component.h"

namespace engine {
class Preferences;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

// How many of the letter's forms have been traced, of how many it has
// (four, or two for a letter that joins nothing after it).
struct TracedForms {
  int traced = 0, forms = 4;
};
TracedForms traced_forms(const engine::Preferences& prefs, int ordinal);

class TraceMarks : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<TraceMarks>& t);

  static constexpr float kSomeAlpha = 0.4f;

  void Refresh();
  void on_enable() override { Refresh(); }
};

}  // namespace game
