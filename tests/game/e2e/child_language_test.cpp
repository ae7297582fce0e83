// The language a puzzle speaks: a letter played through the real cooked game
// with "Language" set says every instruction, praise and completion line in
// the chosen language (the letter's, the animal's and the pictures' names
// are Arabic in both), and the letter choice's instruction starts as its
// crabs arrive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/media/audio_system.h"
#include "engine/media/headless_audio.h"
#include "game/state/game_state.h"
#include "game/state/preference_keys.h"
#include "tests/game/e2e/letter_player.h"

namespace game::testing {
namespace {

struct Play {
  int letter;
  int language;       // the value saved under "Language"
  const char* voice;  // the folder of the chosen language's clips
};

class ChildLanguage : public LetterPlayer, public ::testing::WithParamInterface<Play> {
 protected:
  engine::HeadlessAudio& audio() {
    auto* backend = dynamic_cast<engine::HeadlessAudio*>(&eng().audio().backend());
    EXPECT_NE(backend, nullptr);
    return *backend;
  }
  // Clips started from the `from`-th start on.
  std::vector<engine::HeadlessAudio::Start> started_since(std::size_t from) {
    const auto& all = audio().started();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
  }
};

bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// Names are what the child learns: Arabic whatever the language.
bool is_a_name(const std::string& id) {
  for (const char* name : {"voice/ar/letter_", "voice/ar/animal_", "voice/ar/p3_", "voice/ar/p4_"})
    if (starts_with(id, name)) return true;
  return false;
}

// The selection's voices, both languages one after the other, stay so; the
// second may still be starting as the letter is pressed.
bool is_the_selections(const std::string& id) { return id == "voice/en/selection" || id == "voice/ar/selection"; }

TEST_P(ChildLanguage, EveryVoiceOfThePuzzlesIsInTheChosenLanguage) {
  const Play p = GetParam();
  eng().prefs().set_int(PreferenceKeys::kLanguage, p.language);
  open(kSelection);
  const std::size_t puzzles_from = audio().started().size();
  ASSERT_TRUE(press_letter(p.letter));
  ASSERT_TRUE(run_until_scene(kLetterPuzzles));

  double choice_ready_at = -1;
  play_letter_board(p.letter, [&] { choice_ready_at = audio().clock(); });
  if (HasFatalFailure()) return;
  ASSERT_TRUE(h().tap("Canvas/Next"));
  ASSERT_TRUE(run_until_scene(kPicturePuzzles));
  play_picture_board(p.letter);
  if (HasFatalFailure()) return;
  h().seconds(3);  // the last praise

  const std::string own = p.voice;
  std::vector<std::string> guidance;
  int choice_instructions = 0;
  for (const engine::HeadlessAudio::Start& s : started_since(puzzles_from)) {
    if (!starts_with(s.clip_id, "voice/") || is_a_name(s.clip_id) || is_the_selections(s.clip_id)) continue;
    EXPECT_TRUE(starts_with(s.clip_id, own)) << s.clip_id << " at " << s.at << " s";
    guidance.push_back(s.clip_id);
    if (s.clip_id != own + "instruction_choose_letter") continue;
    ++choice_instructions;
    // Once, as the candidates became pressable (within the frame).
    EXPECT_NEAR(s.at, choice_ready_at, 1.0 / 60 + 1e-6);
  }
  EXPECT_EQ(choice_instructions, 1);
  // Each kind of guidance was heard.
  for (const std::string& kind : std::vector<std::string>{
           "instruction_build_letter", "instruction_build_animal", "instruction_match_pictures",
           "instruction_find_places", "great_you_did_it", "praise_", "complete_" + std::to_string(p.letter)}) {
    bool heard = false;
    for (const std::string& id : guidance) heard = heard || starts_with(id, own + kind);
    EXPECT_TRUE(heard) << own + kind;
  }
}

INSTANTIATE_TEST_SUITE_P(Plays, ChildLanguage,
                         ::testing::Values(Play{6, 1, "voice/ar/"}, Play{13, 1, "voice/ar/"}, Play{6, 2, "voice/en/"},
                                           Play{22, 0, "voice/en/"}),
                         [](const ::testing::TestParamInfo<Play>& test) {
                           return "Letter" + std::to_string(test.param.letter) + "Language" +
                                  std::to_string(test.param.language);
                         });

}  // namespace
}  // namespace game::testing
