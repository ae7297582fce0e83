/*
 * Plays one letter through its letter, choice and animal stages in that order and prints times,
 * saved progress and the crabs' triggers except upExpression; the test body itself checks only
 * that the board exists after booting.
 */
#include "tests/game/letter_puzzles/letter_board_fixture.h"

namespace game::letter_board_testing {
namespace {

TEST(Smoke, PlaysAll) {
  LetterBoardRig rig;
  rig.boot();
  ASSERT_NE(rig.board(), nullptr);
  rig.play_letter_stage();
  std::cout << "t=" << rig.now() << " walkOut=" << rig.count("walkOut") << "\n";
  rig.play_choice_stage();
  std::cout << "t=" << rig.now() << " pref=" << rig.h().pref("AlphabetProgress15") << "\n";
  rig.play_animal_stage();
  std::cout << "t=" << rig.now() << " pref=" << rig.h().pref("AlphabetProgress25") << "\n";
  for (auto& f : rig.fired) if (f.trigger != "upExpression") std::cout << f.time << " " << f.crab << " " << f.trigger << "\n";
}

}  // namespace
}  // namespace game::letter_board_testing
