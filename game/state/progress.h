#pragma once
// Saved progress per letter and puzzle: the key of puzzle p (1..4) of a
// letter is the family name followed by the letter ordinal in decimal, and
// holds p once that puzzle is complete.
#include <array>
#include <string>

namespace engine {
class Preferences;
}

namespace game {

// The letters of the alphabet, ordinals 1..28.
inline constexpr int kLetterCount = 28;

// The family name of puzzle `puzzle` (1..4); empty for any other number.
const char* progress_family(int puzzle);
// "AlphabetProgress27" for puzzle 2 of letter 7; empty for a puzzle outside 1..4.
std::string progress_key(int puzzle, int ordinal);

// Entry k-1 is true when mark k of the letter is lit: some progress key of
// the letter holds k. Values outside 1..4 light nothing.
std::array<bool, 4> progress_marks(const engine::Preferences& prefs, int ordinal);
// The same on the running engine's store; all false without an engine.
std::array<bool, 4> progress_marks(int ordinal);

// Writes 0 under the four progress keys of every ordinal 0..29, and touches
// no other key.
void erase_progress(engine::Preferences& prefs);
// The same on the running engine's store; nothing without an engine.
void erase_progress();

}  // namespace game
