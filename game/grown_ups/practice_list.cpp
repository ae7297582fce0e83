/*
 * Lists the letters with at least one puzzle done but not all, by filtering the grid from
 * progress_grid and sorting by letter_begun. PracticeList writes their names on one line of text.
 */
#include "game/grown_ups/practice_list.h"

#include <algorithm>

#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "game/grown_ups/progress_map.h"
#include "game/state/play_diary.h"

namespace game {

std::vector<int> letters_to_practise(const engine::Preferences& prefs) {
  const ProgressGrid grid = progress_grid(prefs);
  std::vector<int> out;
  for (int n = 1; n <= kLetterCount; ++n) {
    int done = 0;
    for (bool p : grid[static_cast<std::size_t>(n - 1)]) done += p ? 1 : 0;
    // With four puzzles, one to three done keeps the letter; none or all four leaves it out.
    if (done > 0 && done < kPuzzleCount) out.push_back(n);
  }
  // Oldest begun first; letters begun before the order was kept come first of all, in alphabet order.
  std::stable_sort(out.begin(), out.end(),
                   [&](int a, int b) { return letter_begun(prefs, a) < letter_begun(prefs, b); });
  return out;
}

void PracticeList::describe(engine::TypeBuilder<PracticeList>& t) {
  t.field("letters", &PracticeList::letters)
      .field("text", &PracticeList::text)
      .field("none", &PracticeList::none)
      .operation("Refresh", &PracticeList::Refresh);
}

void PracticeList::Refresh() {
  engine::Text* out = text.get();
  engine::Engine* e = engine::Engine::current();
  if (!out || !e) return;
  std::string written;
  for (int n : letters_to_practise(e->prefs())) {
    if (static_cast<std::size_t>(n) > letters.size()) continue;
    if (!written.empty()) written += "   ";
    written += letters[static_cast<std::size_t>(n - 1)];
  }
  // An empty result writes `none`, so the text does not keep a list from an earlier refresh.
  out->set_text(written.empty() ? none : written);
}

}  // namespace game
