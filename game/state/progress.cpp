/*
 * Maps a puzzle and a letter to one preferences key, and uses that mapping both to read a letter's
 * four marks and to reset them. The overloads without a store look up the running engine and
 * forward to those that take one.
 */
#include "game/state/progress.h"

#include "engine/engine.h"
#include "engine/platform/preferences.h"
#include "game/state/preference_keys.h"

namespace game {
namespace {

// One ordinal beyond the letters at each end, so an erase makes 30 * 4 = 120 writes.
constexpr int kFirstErasedOrdinal = 0;
constexpr int kLastErasedOrdinal = 29;

}  // namespace

const char* progress_family(int puzzle) {
  switch (puzzle) {
    case 1:
      return PreferenceKeys::kAlphabetProgress1;
    case 2:
      return PreferenceKeys::kAlphabetProgress2;
    case 3:
      return PreferenceKeys::kAlphabetProgress3;
    case 4:
      return PreferenceKeys::kAlphabetProgress4;
    default:
      return "";
  }
}

std::string progress_key(int puzzle, int ordinal) {
  const std::string family = progress_family(puzzle);
  // Without this check puzzle 5 of letter 7 would give the bare key "7".
  if (family.empty()) return {};
  return family + std::to_string(ordinal);
}

std::array<bool, 4> progress_marks(const engine::Preferences& prefs, int ordinal) {
  std::array<bool, 4> marks{};
  // The stored value picks the mark, not the family: a 3 under family 1 sets index 2.
  for (int k = 1; k <= 4; ++k)
    for (int family = 1; family <= 4; ++family)
      if (prefs.get_int(progress_key(family, ordinal)) == k) marks[k - 1] = true;
  return marks;
}

std::array<bool, 4> progress_marks(int ordinal) {
  engine::Engine* e = engine::Engine::current();
  if (!e) return {};
  return progress_marks(e->prefs(), ordinal);
}

void erase_progress(engine::Preferences& prefs) {
  for (int ordinal = kFirstErasedOrdinal; ordinal <= kLastErasedOrdinal; ++ordinal)
    for (int family = 1; family <= 4; ++family) prefs.set_int(progress_key(family, ordinal), 0);
}

void erase_progress() {
  engine::Engine* e = engine::Engine::current();
  if (!e) return;
  erase_progress(e->prefs());
}

}  // namespace game
