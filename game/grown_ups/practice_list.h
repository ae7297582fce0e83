#pragma once
// The grown-ups' corner: the letters to practise next, those started and
// not finished (some puzzle done, not all four), the one begun longest ago
// first, read from the saved progress each time the list is shown. Keys holding values the game never
// writes count as not done.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace engine {
class Preferences;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

// Ordinals of the letters started and not finished, in the order they were
// begun ("LetterBegun<n>"); those with no order kept come first, by ordinal.
std::vector<int> letters_to_practise(const engine::Preferences& prefs);

class PracticeList : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PracticeList>& t);

  std::vector<std::string> letters;  // by ordinal - 1
  engine::Ref<engine::Text> text;    // where the list is written
  std::string none = "-";            // written when there is nothing to practise

  void Refresh();
  void on_enable() override { Refresh(); }
};

}  // namespace game
