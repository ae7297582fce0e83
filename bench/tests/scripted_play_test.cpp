// The scripted play the bench times, on the real cooked game headless: it
// must really play (the progress of all four puzzles is stored), label its
// frames in the order the screens come, hold each steady screen for exactly
// the frames asked, and report each load's request and start.
#include "game/autoplay/scripted_play.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/game_setup.h"
#include "engine/core/asset.h"
#include "engine/scene/scene_list.h"

namespace app {
namespace {

using game::autoplay::parse_play_plan;
using game::autoplay::ScriptedPlay;

constexpr int kDwell = 4;
constexpr int kMaxFrames = 20000;

struct Played {
  std::vector<std::string> phases;        // each label once, in the order first seen
  std::map<std::string, int> frames;      // frames per label
  std::vector<std::string> milestones;    // "name detail"
  std::vector<std::string> first_frames;  // the label of the first frame drawn of each scene
  std::string error, final_scene;
  std::map<int, int> progress;  // puzzle -> stored value for the letter
  bool done = false;
};

Played play(PlayPlan plan) {
  Played out;
  engine::AssetStore::instance().clear();
  Options o;
  o.mode = RunMode::Headless;
  o.catalogue = LDG_COOKED_CATALOGUE;
  o.seed = 3;
  GameSetup setup = start_game(o, {1920, 1080});
  if (!setup.engine) {
    out.error = setup.error;
    return out;
  }
  engine::Engine& e = *setup.engine;
  {
    ScriptedPlay script(e, plan, [&out](std::string_view name, std::string_view detail) {
      out.milestones.push_back(std::string(name) + " " + std::string(detail));
    });
    int shown = -1;
    for (int i = 0; i < kMaxFrames && !script.done(); ++i) {
      script.before_frame();
      if (script.done()) break;
      const std::string& phase = script.phase();
      if (out.frames[phase]++ == 0) out.phases.push_back(phase);
      // A switch happens after the frame's drawing: the scene active as a
      // frame begins is the one it shows.
      if (const int drawn = e.scenes().active_index(); drawn != shown) {
        out.first_frames.push_back(phase);
        shown = drawn;
      }
      e.step();
      if (e.scenes().pending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    out.done = script.done();
    out.error = script.error();
  }
  out.final_scene = e.scenes().active_name();
  for (int p = 1; p <= 4; ++p)
    out.progress[p] = e.prefs().get_int("AlphabetProgress" + std::to_string(p) + std::to_string(plan.letter));
  setup.engine.reset();
  engine::AssetStore::instance().clear();
  return out;
}

class ScriptedLetter : public ::testing::TestWithParam<int> {};

TEST_P(ScriptedLetter, PlaysAllFourPuzzlesThroughTheScreensInOrder) {
  PlayPlan plan;
  plan.kind = PlayPlan::Kind::Letter;
  plan.letter = GetParam();
  plan.dwell_frames = kDwell;
  const Played p = play(plan);
  ASSERT_TRUE(p.error.empty()) << p.error;
  EXPECT_TRUE(p.done);
  EXPECT_EQ(p.final_scene, "PicturePuzzles");
  for (int puzzle = 1; puzzle <= 4; ++puzzle) EXPECT_EQ(p.progress.at(puzzle), puzzle) << "puzzle " << puzzle;

  const std::vector<std::string> order = {"start",     "menu",    "play",    "erase",   "load",
                                          "selection", "puzzle1", "puzzle2", "puzzle3", "puzzle4"};
  EXPECT_EQ(p.phases, order);
  for (const char* dwell : {"menu", "selection", "puzzle1", "puzzle2", "puzzle3", "puzzle4"})
    EXPECT_EQ(p.frames.at(dwell), kDwell) << dwell;
  EXPECT_EQ(p.frames.at("erase"), 1);

  // Each load: its request, then its start (after the loader's pause).
  const std::vector<std::string> loads = {"load_request LetterSelection", "load_start LetterSelection",
                                          "load_request LetterPuzzles",   "load_start LetterPuzzles",
                                          "load_request PicturePuzzles",  "load_start PicturePuzzles"};
  EXPECT_EQ(p.milestones, loads);
  // The first frame of each loaded scene (its starts, its first drawing) counts as part of the load.
  EXPECT_EQ(p.first_frames, (std::vector<std::string>{"start", "start", "load", "load", "load"}));
}

// The first letter, one from the middle, and the last (the strip pages the furthest for it).
INSTANTIATE_TEST_SUITE_P(Letters, ScriptedLetter, ::testing::Values(1, 15, 28));

TEST(ScriptedMenu, HoldsTheMenuForItsFramesAndStopsThere) {
  PlayPlan plan;
  plan.dwell_frames = kDwell;
  const Played p = play(plan);
  ASSERT_TRUE(p.error.empty()) << p.error;
  EXPECT_TRUE(p.done);
  EXPECT_EQ(p.final_scene, "MainMenu");
  EXPECT_EQ(p.phases, (std::vector<std::string>{"start", "menu"}));
  EXPECT_EQ(p.frames.at("menu"), kDwell);
  EXPECT_TRUE(p.milestones.empty());
}

TEST(PlayPlanText, ReadsMenuAndLettersOneToTwentyEight) {
  struct Case {
    const char* text;
    bool ok;
    PlayPlan::Kind kind;
    int letter;
  };
  const Case cases[] = {
      {"menu", true, PlayPlan::Kind::Menu, 1},
      {"letter:1", true, PlayPlan::Kind::Letter, 1},
      {"letter:28", true, PlayPlan::Kind::Letter, 28},
      {"letter:0", false, {}, 0},
      {"letter:29", false, {}, 0},
      {"letter:-1", false, {}, 0},
      {"letter: 2", false, {}, 0},
      {"letter:2 ", false, {}, 0},
      {"letters:2", false, {}, 0},
      {"", false, {}, 0},
  };
  for (const Case& c : cases) {
    PlayPlan plan;
    EXPECT_EQ(parse_play_plan(c.text, plan), c.ok) << "'" << c.text << "'";
    if (!c.ok) continue;
    EXPECT_EQ(plan.kind, c.kind) << c.text;
    EXPECT_EQ(plan.letter, c.letter) << c.text;
  }
}

}  // namespace
}  // namespace app
