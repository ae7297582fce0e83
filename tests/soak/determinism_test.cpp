// The game repeats itself: the same seed and the same scripted play give the
// same whole state (every object with its components' fields, the saved
// preferences, the audio channels, the log) frame for frame. Scene loads are
// held for a fixed number of frames, so the loading thread's speed cannot
// change what a frame sees.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/state_dump.h"
#include "engine/engine.h"
#include "engine/harness/harness.h"
#include "engine/platform/log.h"
#include "game/autoplay/scripted_play.h"
#include "tests/soak/game_session.h"
#include "tests/support/temp_folder.h"

namespace game::soak {
namespace {

std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

struct Checkpoint {
  std::string phase;
  long long frame = 0;
  std::uint64_t hash = 0;
};

struct PlayRecord {
  std::vector<Checkpoint> checkpoints;  // one as each phase of the play begins, and one at its end
  std::string error;
  bool done = false;
};

// Plays letter `letter` with the generator seeded by `seed`, in a fresh
// preferences folder, hashing the whole state whenever the play's phase changes.
PlayRecord play(std::uint64_t seed, int letter) {
  engine::log().set_echo(false);
  engine::log().take_lines();
  test_support::TempFolder prefs("determinism");
  GameSession session(LDG_COOKED_CATALOGUE, prefs.path());
  session.set_next_hold(3);
  session.launch(seed);
  engine::Engine& engine = session.engine();
  const engine::Harness harness(engine);
  autoplay::PlayPlan plan;
  plan.kind = autoplay::PlayPlan::Kind::Letter;
  plan.letter = letter;
  plan.dwell_frames = 20;
  autoplay::ScriptedPlay script(engine, plan);

  PlayRecord record;
  std::vector<engine::LogLine> log;
  auto checkpoint = [&](const std::string& phase) {
    std::vector<engine::LogLine> lines = engine::log().take_lines();
    log.insert(log.end(), lines.begin(), lines.end());
    record.checkpoints.push_back(
        {phase, engine.world().time().frame, fnv1a(app::json_line(app::dump_state(engine, harness, log)))});
  };
  std::string phase;
  constexpr int kMaxFrames = 60 * 60 * 10;  // far beyond a letter's play
  for (int frame = 0; frame < kMaxFrames; ++frame) {
    script.before_frame();
    if (script.done()) break;
    if (script.phase() != phase) {
      phase = script.phase();
      checkpoint(phase);
    }
    session.step(engine.frame_seconds());
  }
  checkpoint("end");
  record.error = script.error();
  record.done = script.done();
  return record;
}

std::string first_difference(const PlayRecord& a, const PlayRecord& b) {
  for (std::size_t i = 0; i < a.checkpoints.size() && i < b.checkpoints.size(); ++i) {
    const Checkpoint &x = a.checkpoints[i], &y = b.checkpoints[i];
    if (x.phase != y.phase || x.frame != y.frame || x.hash != y.hash)
      return "checkpoint " + std::to_string(i) + ": " + x.phase + " at frame " + std::to_string(x.frame) + " vs " +
             y.phase + " at frame " + std::to_string(y.frame);
  }
  if (a.checkpoints.size() != b.checkpoints.size()) return "a different number of checkpoints";
  return "";
}

// One test for both halves: each play of a letter takes a minute under the
// sanitizers. Another seed must go through other states, or the hash would
// not see what the seed decides (the letters offered beside the right one,
// the grown-ups' question).
TEST(Determinism, TheSameSeedAndPlayGiveTheSameStateAtEveryStepAndAnotherSeedDoesNot) {
  const PlayRecord first = play(7, 2), second = play(7, 2);
  ASSERT_TRUE(first.done) << first.error;
  ASSERT_EQ(first.error, "");
  // The play went through the menu, the selection and every puzzle.
  ASSERT_GT(first.checkpoints.size(), 6u);
  EXPECT_EQ(first_difference(first, second), "");
  EXPECT_EQ(first.checkpoints.back().hash, second.checkpoints.back().hash);

  const PlayRecord other = play(8, 2);
  ASSERT_TRUE(other.done) << other.error;
  EXPECT_NE(first_difference(first, other), "");
}

}  // namespace
}  // namespace game::soak
