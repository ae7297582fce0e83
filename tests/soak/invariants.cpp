/*
 * Judges what the soak reads from a running game and answers in text: a check returns nullopt when
 * all is well and otherwise a sentence naming the bad value. Saved preferences are matched against
 * the key forms and ranges accepted here, and the crossed-out flags are held against their count.
 * For a loaded scene, situation_of gives the key and count_live the number to compare, and
 * SceneLevels sets that number against the first visit. Only SceneLevels keeps anything between
 * calls, so one instance has to serve a whole run.
 */
#include "tests/soak/invariants.h"

#include <charconv>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/scene/scene_list.h"
#include "game/rewards/stickers.h"
#include "game/state/game_state.h"
#include "game/state/play_diary.h"
#include "game/state/preference_keys.h"

namespace game::soak {

namespace {

constexpr int kLetters = 28;
constexpr int kLetterPuzzleScene = 3;
constexpr int kPicturePuzzleScene = 4;

// The ordinal after the family digit: decimal, no sign, no leading zero.
std::optional<int> ordinal_of(std::string_view digits) {
  // One spelling per ordinal: "7" gives 7 and "0" gives 0, but "07" gives nothing.
  if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
  // from_chars accepts a minus sign, so "-1" has to be stopped here.
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  int n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // A run of digits too large for int passes the loop above and is caught by ec.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

// The driver counts each failure text once; with key and value both in it, two bad values of one
// key stay two failures.
std::string shown(const std::string& key, int value) { return "\"" + key + "\" = " + std::to_string(value); }

}  // namespace

// Tries the key forms in turn. A key that starts like a family but has a bad ordinal matches none
// of them and is reported as unknown at the end, whatever its value.
std::optional<std::string> preference_problem(const std::string& key, int value) {
  auto one_of = [&](std::initializer_list<int> allowed) -> std::optional<std::string> {
    for (int a : allowed)
      if (a == value) return std::nullopt;
    return shown(key, value) + ": not a value this key takes";
  };
  if (key == PreferenceKeys::kLanguage) return one_of({0, 1, 2});
  if (key == "bgSoundOff" || key == "SoundOff") return one_of({0, 1, 2});
  if (key == "rated") return one_of({0, 1});
  const std::string_view family = "AlphabetProgress";
  // The extra 1 is the family digit, so a key that stops right after it has no ordinal and is not
  // taken. "AlphabetProgress128" splits into puzzle 1 and ordinal 28.
  if (key.size() > family.size() + 1 && key.compare(0, family.size(), family) == 0) {
    const int puzzle = key[family.size()] - '0';
    const std::optional<int> ordinal = ordinal_of(std::string_view(key).substr(family.size() + 1));
    if (puzzle >= 1 && puzzle <= 4 && ordinal && *ordinal <= kLetters + 1) {
      if (*ordinal == 0 || *ordinal == kLetters + 1) return one_of({0});  // only erasing writes these
      // Progress is saved as the puzzle's own number, so family 2 takes 0 or 2 and refuses 1.
      return one_of({0, puzzle});
    }
  }
  // A finished letter's sticker: only ever 1.
  const std::string_view sticker = kStickerFamily;
  if (key.size() > sticker.size() && key.compare(0, sticker.size(), sticker) == 0) {
    const std::optional<int> ordinal = ordinal_of(std::string_view(key).substr(sticker.size()));
    if (ordinal && *ordinal >= 1 && *ordinal <= kLetters) return one_of({1});
  }
  // The device's diary of days played, the order letters were begun in and the gentle stop.
  auto numbered = [&](std::string_view prefix, int last) -> std::optional<int> {
    if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const std::optional<int> n = ordinal_of(std::string_view(key).substr(prefix.size()));
    return n && *n >= 1 && *n <= last ? n : std::nullopt;
  };
  const auto range = [&](int low, int high) -> std::optional<std::string> {
    if (value >= low && value <= high) return std::nullopt;
    return shown(key, value) + ": not a value this key takes";
  };
  // One bit per letter, so the largest value is 2^28 - 1 = 268435455.
  if (numbered(PreferenceKeys::kPlayedDayLetters, kDiaryDays)) return range(0, (1 << kLetters) - 1);
  // The upper limit is the largest 32-bit int, so in practice this refuses negative values.
  if (numbered(PreferenceKeys::kPlayedDay, kDiaryDays)) return range(0, 2147483647);
  if (numbered(PreferenceKeys::kLetterBegun, kLetters)) return range(1, kLetters);
  if (key == PreferenceKeys::kGentleStopMinutes) return one_of({0, 10, 20, 30});
  return shown(key, value) + ": not a key the game saves";
}

std::vector<std::string> preference_problems(const std::map<std::string, int>& values) {
  std::vector<std::string> out;
  for (const auto& [key, value] : values)
    if (auto p = preference_problem(key, value)) out.push_back(*p);
  return out;
}

std::optional<std::string> game_state_problem(const GameState& s) {
  const int crossed = int{s.is_first_puzzle_cross} + int{s.is_second_puzzle_cross} + int{s.is_third_puzzle_cross} +
                      int{s.is_fourth_puzzle_cross};
  // Four crossed puzzles are a problem even when the count says 4 and so agrees with the flags.
  if (s.cross_count != crossed || s.cross_count > 3)
    return "CrossCount is " + std::to_string(s.cross_count) + " with " + std::to_string(crossed) +
           " puzzle(s) crossed out";
  if (s.selected_letter < 0 || s.selected_letter > kLetters)
    return "the selected letter is " + std::to_string(s.selected_letter);
  return std::nullopt;
}

namespace {
// A destroyed object returns before its children are visited, so its whole subtree goes uncounted,
// even a child not marked destroyed itself.
void count_in(const engine::Object& o, LiveCount& c) {
  if (o.destroyed()) return;
  ++c.objects;
  for (const engine::Component* comp : o.components())
    if (!comp->destroyed()) ++c.components;
  for (const engine::Object* child : o.children()) count_in(*child, c);
}
}  // namespace

LiveCount count_live(engine::World& world) {
  LiveCount c;
  for (const engine::Object* r : world.roots()) count_in(*r, c);
  return c;
}

SceneSituation situation_of(engine::Engine& engine) {
  SceneSituation s;
  s.scene = engine.scenes().active_index();
  // Other scenes keep letter and mask at 0, so a menu visit is compared with the earlier one
  // whatever letter was played in between.
  if (s.scene != kLetterPuzzleScene && s.scene != kPicturePuzzleScene) return s;
  if (const GameState* g = GameState::instance.get()) {
    s.letter = g->selected_letter;
    // The shifts bind tighter than the |: puzzles 1 and 3 crossed out give 1 | 4 = 5.
    s.crossed = int{g->is_first_puzzle_cross} | int{g->is_second_puzzle_cross} << 1 |
                int{g->is_third_puzzle_cross} << 2 | int{g->is_fourth_puzzle_cross} << 3;
  }
  return s;
}

std::string to_string(const SceneSituation& s) {
  std::string out = "scene " + std::to_string(s.scene);
  if (s.scene == kLetterPuzzleScene || s.scene == kPicturePuzzleScene)
    out += " (letter " + std::to_string(s.letter) + ", crossed-out mask " + std::to_string(s.crossed) + ")";
  return out;
}

std::optional<std::string> SceneLevels::check(const SceneSituation& s, LiveCount count) {
  // emplace leaves an existing entry alone, so the first count stays the level even after a
  // mismatch, and slow growth cannot shift it.
  auto [it, first] = levels_.emplace(s, count);
  if (first || it->second == count) return std::nullopt;
  return to_string(s) + " holds " + std::to_string(count.objects) + " objects and " + std::to_string(count.components) +
         " components after loading; on its first visit " + std::to_string(it->second.objects) + " and " +
         std::to_string(it->second.components);
}

}  // namespace game::soak
