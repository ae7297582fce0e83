// The built animal's reward through the real cooked scene: once the last
// piece lands the animal moves in its motion and makes its call (a sound, or
// the word for it in the child's language); the replay button comes with the
// final next button and plays both again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/media/animation_state_machine.h"
#include "engine/media/audio_system.h"
#include "engine/media/headless_audio.h"
#include "game/state/preference_keys.h"
#include "tests/game/e2e/letter_player.h"

namespace game::testing {
namespace {

struct Reward {
  int letter;
  int language;
  const char* call;
  const char* motion;
};

class AnimalReward : public LetterPlayer, public ::testing::WithParamInterface<Reward> {
 protected:
  engine::HeadlessAudio& audio() {
    auto* backend = dynamic_cast<engine::HeadlessAudio*>(&eng().audio().backend());
    EXPECT_NE(backend, nullptr);
    return *backend;
  }
  int calls(const std::string& id) {
    int n = 0;
    for (const auto& s : audio().started()) n += s.clip_id == id;
    return n;
  }
};

// Where the animal and its parts are, turned and sized: changes as it moves.
std::vector<float> pose_of(const engine::Object& animal) {
  std::vector<float> pose;
  auto add = [&](const engine::Object& o) {
    const engine::Vec3 p = o.local_position(), r = o.euler(), s = o.local_scale();
    pose.insert(pose.end(), {p.x, p.y, r.z, s.x, s.y});
  };
  add(animal);
  for (const engine::Object* child : animal.children()) add(*child);
  return pose;
}

// Whether the animal takes a different pose at some frame of the next `frames`.
bool moves(engine::Harness& h, const engine::Object& animal, int frames) {
  const std::vector<float> first = pose_of(animal);
  for (int i = 0; i < frames; ++i) {
    h.frames(1);
    if (pose_of(animal) != first) return true;
  }
  return false;
}

TEST_P(AnimalReward, TheBuiltAnimalMovesAndCallsAndTheReplayButtonDoesItAgain) {
  const Reward r = GetParam();
  eng().prefs().set_int(PreferenceKeys::kLanguage, r.language);
  open(kSelection);
  ASSERT_TRUE(press_letter(r.letter));
  ASSERT_TRUE(run_until_scene(kLetterPuzzles));
  play_letter_board(r.letter);
  if (HasFatalFailure()) return;

  // Shown with the final next button.
  EXPECT_TRUE(shown("Canvas/Next"));
  EXPECT_TRUE(shown("Canvas/AnimalReplay"));
  LetterBoard* board = LetterBoard::instance.get();
  ASSERT_NE(board, nullptr);
  engine::Object* animal = board->animal_anim.get();
  ASSERT_NE(animal, nullptr);
  EXPECT_TRUE(animal->active_in_hierarchy());
  auto* machine = animal->get_component<engine::AnimationStateMachine>();
  ASSERT_NE(machine, nullptr);
  EXPECT_TRUE(machine->enabled());
  EXPECT_EQ(machine->current_state_name(), r.motion);
  EXPECT_EQ(calls(r.call), 1) << r.call;
  EXPECT_EQ(h().channel("SoundManager/ObjectName")->clip, r.call);
  EXPECT_TRUE(moves(h(), *animal, 60));

  // Replayed: the button steps aside while the motion plays from its start
  // and the call sounds again, then comes back.
  ASSERT_TRUE(h().tap("Canvas/AnimalReplay"));
  EXPECT_FALSE(shown("Canvas/AnimalReplay"));
  EXPECT_LE(machine->current_state_time(), 2.0 / 60 + 1e-6);
  EXPECT_EQ(machine->current_state_name(), r.motion);
  EXPECT_EQ(calls(r.call), 2);
  EXPECT_TRUE(h().channel("SoundManager/ObjectName")->playing);
  EXPECT_TRUE(moves(h(), *animal, 30));
  ASSERT_TRUE(step_until([&] { return shown("Canvas/AnimalReplay"); },
                         static_cast<float>(machine->current_state_length()) + 1, "the replay button to come back"));
  EXPECT_TRUE(shown("Canvas/Next"));
}

INSTANTIATE_TEST_SUITE_P(
    Animals, AnimalReward,
    ::testing::Values(Reward{1, 1, "sfx/animal_boing", "hop"}, Reward{2, 2, "sfx/call_moo", "plod"},
                      Reward{22, 1, "voice/ar/call_dog", "wag"}, Reward{22, 2, "voice/en/call_dog", "wag"},
                      Reward{8, 0, "voice/en/call_rooster", "flap"}),
    [](const ::testing::TestParamInfo<Reward>& test) {
      return "Letter" + std::to_string(test.param.letter) + "Language" + std::to_string(test.param.language);
    });

}  // namespace
}  // namespace game::testing
