// The two cooked puzzle scenes: the controller on the camera with every
// table, button and burst it hands the boards, the chosen letter's board on
// the canvas under the controls, and the controls' moves between scenes.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/platform/log.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/text.h"
#include "game/letter_puzzles/letter_board.h"
#include "game/letter_puzzles/letter_puzzle_scene.h"
#include "game/picture_puzzles/picture_board.h"
#include "game/picture_puzzles/picture_puzzle_scene.h"
#include "game/state/game_state.h"
#include "tests/game/scenes/cooked_game.h"

namespace game::testing {
namespace {

class PuzzleScenes : public CookedGame {
 protected:
  // Opens a puzzle scene the way the game reaches it: the game state made
  // earlier (here by the selection screen) holds the letter.
  void open_with_letter(int scene, int ordinal, const std::function<void(GameState&)>& cross = {}) {
    open(kSelection);
    GameState* state = GameState::instance.get();
    ASSERT_NE(state, nullptr);
    state->selected_letter = ordinal;
    if (cross) cross(*state);
    open(scene);
    ASSERT_EQ(GameState::instance.get(), state);
  }

  engine::Object* camera() { return world().find_by_tag("MainCamera"); }

  // Shows a control the way the board does when its stage ends, and presses it.
  bool press_shown(const std::string& path) {
    engine::Object* o = find(path);
    if (!o) return false;
    o->set_active(true);
    return h().tap(path);
  }

  bool run_until_gone(const engine::ObjectRef& o, int max_frames = 1200) {
    for (int i = 0; i < max_frames && o.get(); ++i) {
      h().frames(1);
      if (scenes().pending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return o.get() == nullptr;
  }

  // The canvas child holding `o`, to compare drawing order.
  static int canvas_index(const engine::Object& o) {
    const engine::Object* p = &o;
    while (p->parent() && p->parent()->parent()) p = p->parent();
    const std::vector<engine::Object*> siblings = p->parent()->children();
    for (std::size_t i = 0; i < siblings.size(); ++i)
      if (siblings[i] == p) return static_cast<int>(i);
    return -1;
  }
};

void expect_centred(const engine::Object& o) {
  const engine::Vec2 c = engine::Harness::centre_of(o);
  EXPECT_NEAR(c.x, 0, 0.01f);
  EXPECT_NEAR(c.y, 0, 0.01f);
}

template <class T>
void expect_one_per_letter(const std::vector<T>& table, const std::string& prefix, const std::string& suffix,
                           const char* what) {
  ASSERT_EQ(table.size(), 28u) << what;
  for (int n = 1; n <= 28; ++n) {
    ASSERT_NE(table[n - 1].get(), nullptr) << what << " of letter " << n;
    EXPECT_EQ(table[n - 1].id(), prefix + std::to_string(n) + suffix) << what;
  }
}

TEST_F(PuzzleScenes, LetterPuzzlesHandTheBoardEveryTableAndControlHiddenButTheBack) {
  engine::log().take_lines();
  open(kLetterPuzzles);
  h().frames(2);
  for (const engine::LogLine& line : engine::log().take_lines())
    EXPECT_NE(line.level, engine::LogLevel::warning) << line.text;

  engine::Object* cam = camera();
  ASSERT_NE(cam, nullptr);
  EXPECT_NE(cam->get_component<engine::Camera>(), nullptr);
  auto* c = cam->get_component<LetterPuzzleScene>();
  ASSERT_NE(c, nullptr);

  expect_one_per_letter(c->first_puzzle_complete, "voice/en/complete_", "", "FistPuzzleComplate");
  expect_one_per_letter(c->letter_names, "voice/ar/letter_", "", "LatterName");
  expect_one_per_letter(c->animal_name_sound, "voice/ar/animal_", "", "AnimalNameSound");
  expect_one_per_letter(c->colored_letter, "letters/", "/choice", "ColoredLatter");
  // The pools are drawn from at random: none may be empty or hold a gap.
  for (const auto* pool : {&c->letter_put_celebration_sound, &c->complete_puzzle_letter_sound}) {
    ASSERT_FALSE(pool->empty());
    for (const auto& clip : *pool) EXPECT_NE(clip.get(), nullptr) << clip.id();
  }
  // Every clip a close waits for has a length; a zero one would end it at once.
  for (const auto* clip : {&c->instructions_clip, &c->instructions_clip_2, &c->complete_puzzle_animal_sound}) {
    ASSERT_NE(clip->get(), nullptr) << clip->id();
    EXPECT_GT(clip->get()->length(), 0.0f) << clip->id();
  }

  ASSERT_NE(c->parent_canvas.get(), nullptr);
  EXPECT_EQ(c->parent_canvas.get()->path(), "Canvas/Board");
  ASSERT_NE(c->letter_sound_play_button.get(), nullptr);
  for (engine::Object* hidden :
       {c->next_stage_button.get(), c->next_button_2.get(), &c->letter_sound_play_button.get()->object(),
        c->particle_1.get(), c->particle_2.get(), c->particle_3.get()}) {
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->active_self()) << hidden->path();
    // Drawn over the board, so a shown control takes the press.
    EXPECT_GT(canvas_index(*hidden), canvas_index(*c->parent_canvas.get())) << hidden->path();
  }
  for (engine::Object* button : {c->next_stage_button.get(), c->next_button_2.get()})
    EXPECT_NE(button->get_component<engine::Button>(), nullptr) << button->path();
  engine::Object* back = find("Canvas/Back");
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->active_self());
  // Without a chosen letter there is no board to place.
  EXPECT_TRUE(c->parent_canvas.get()->children().empty());
}

TEST_F(PuzzleScenes, PicturePuzzlesHandTheBoardTheirClipsAndControlsHidden) {
  engine::log().take_lines();
  open(kPicturePuzzles);
  h().frames(2);
  for (const engine::LogLine& line : engine::log().take_lines())
    EXPECT_NE(line.level, engine::LogLevel::warning) << line.text;

  engine::Object* cam = camera();
  ASSERT_NE(cam, nullptr);
  auto* c = cam->get_component<PicturePuzzleScene>();
  ASSERT_NE(c, nullptr);
  ASSERT_FALSE(c->letter_put_celebration_sound.empty());
  for (const auto& clip : c->letter_put_celebration_sound) EXPECT_NE(clip.get(), nullptr) << clip.id();
  for (const auto* clip : {&c->puzzle_3_introduction, &c->puzzle_4_introduction}) {
    ASSERT_NE(clip->get(), nullptr) << clip->id();
    EXPECT_GT(clip->get()->length(), 0.0f);
  }
  ASSERT_NE(c->parent_canvas.get(), nullptr);
  ASSERT_NE(c->second_bg.get(), nullptr);
  // The deep-water background lies behind the board.
  EXPECT_LT(canvas_index(*c->second_bg.get()), canvas_index(*c->parent_canvas.get()));
  for (engine::Object* hidden : {c->next_stage_button.get(), c->next_stage_button_2.get(), c->second_bg.get(),
                                 c->particle_1.get(), c->particle_2.get()}) {
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->active_self()) << hidden->path();
  }
  for (engine::Object* over :
       {c->next_stage_button.get(), c->next_stage_button_2.get(), c->particle_1.get(), c->particle_2.get()})
    EXPECT_GT(canvas_index(*over), canvas_index(*c->parent_canvas.get())) << over->path();
  EXPECT_TRUE(find("Canvas/Back")->active_self());
}

// The letter's own board, centred on the canvas at its authored size, is the
// live board of the scene, and starts its first stage.
TEST_F(PuzzleScenes, TheChosenLettersBoardsLieCentredOnTheCanvas) {
  for (int ordinal : {1, 10, 28}) {
    SCOPED_TRACE("letter " + std::to_string(ordinal));
    open_with_letter(kLetterPuzzles, ordinal);
    engine::Object* board = find("Canvas/Board/AlphabetPiecepanal" + std::to_string(ordinal));
    ASSERT_NE(board, nullptr);
    ASSERT_NE(LetterBoard::instance.get(), nullptr);
    EXPECT_EQ(&LetterBoard::instance.get()->object(), board);
    EXPECT_EQ(find("Canvas/Board")->children().size(), 1u);
    EXPECT_EQ(board->anchored_position(), (engine::Vec2{0, 0}));
    EXPECT_EQ(board->local_scale(), (engine::Vec3{1, 1, 1}));
    expect_centred(*board);
    // The crabs of the first stage are out and walking in.
    h().seconds(1);
    EXPECT_TRUE(LetterBoard::instance.get()->crab_hold_rect.get()->active_self());

    open_with_letter(kPicturePuzzles, ordinal);
    engine::Object* pictures = find("Canvas/Board/AlphabetPiecepanal" + std::to_string(ordinal));
    ASSERT_NE(pictures, nullptr);
    ASSERT_NE(PictureBoard::instance.get(), nullptr);
    EXPECT_EQ(&PictureBoard::instance.get()->object(), pictures);
    expect_centred(*pictures);
    EXPECT_NE(PictureBoard::instance.get()->puzzle_scene.get(), nullptr);
  }
}

// The animal's name under the built animal is written fully vowelled, so a
// child can begin to read it.
TEST_F(PuzzleScenes, TheAnimalsNameIsWrittenVowelled) {
  struct Case {
    int ordinal;
    const char* name;
  };
  for (const Case& c : {Case{1, "أَرْنَب"}, Case{2, "بَقَرَة"}, Case{8, "دِيك"}, Case{26, "هِرَّة"}}) {
    open_with_letter(kLetterPuzzles, c.ordinal);
    ASSERT_NE(LetterBoard::instance.get(), nullptr);
    engine::Object* label = LetterBoard::instance.get()->letter_name_label.get();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->get_component<engine::Text>(), nullptr);
    EXPECT_EQ(label->get_component<engine::Text>()->text, c.name) << c.ordinal;
  }
}

struct Move {
  const char* name;
  int scene;
  const char* control;
  int ordinal;
  bool cross_first_two, cross_last_two;
  int to_scene, to_ordinal;
};

class PuzzleSceneMoves : public PuzzleScenes, public ::testing::WithParamInterface<Move> {};

TEST_P(PuzzleSceneMoves, ControlGoesWhereTheBuildOrderSays) {
  const Move& m = GetParam();
  open_with_letter(m.scene, m.ordinal, [&](GameState& s) {
    s.is_first_puzzle_cross = s.is_second_puzzle_cross = m.cross_first_two;
    s.is_third_puzzle_cross = s.is_fourth_puzzle_cross = m.cross_last_two;
  });
  const engine::ObjectRef old_canvas(find("Canvas"));
  ASSERT_TRUE(press_shown(m.control));
  EXPECT_TRUE(find("Canvas/Loader/Panel")->active_self());
  // A scene loaded again keeps its index: its old canvas going tells the load happened.
  ASSERT_TRUE(run_until_gone(old_canvas));
  ASSERT_TRUE(run_until_scene(m.to_scene)) << "still in scene " << active();
  EXPECT_EQ(GameState::instance.get()->selected_letter, m.to_ordinal);
  if (m.to_scene == kLetterPuzzles || m.to_scene == kPicturePuzzles) {
    EXPECT_NE(find("Canvas/Board/AlphabetPiecepanal" + std::to_string(m.to_ordinal)), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    BuildOrder, PuzzleSceneMoves,
    ::testing::Values(
        Move{"LetterBackToSelection", kLetterPuzzles, "Canvas/Back", 6, false, false, kSelection, 6},
        Move{"LetterOnToPictures", kLetterPuzzles, "Canvas/Next", 28, false, false, kPicturePuzzles, 28},
        Move{"LetterNextLetterWithPicturesOut", kLetterPuzzles, "Canvas/Next", 27, false, true, kLetterPuzzles, 28},
        Move{"LetterLastWithPicturesOut", kLetterPuzzles, "Canvas/Next", 28, false, true, kSelection, 28},
        Move{"PicturesBackToSelection", kPicturePuzzles, "Canvas/Back", 9, false, false, kSelection, 9},
        Move{"PicturesNextLetter", kPicturePuzzles, "Canvas/NextLetter", 9, false, false, kLetterPuzzles, 10},
        Move{"PicturesNextLetterWithLettersOut", kPicturePuzzles, "Canvas/NextLetter", 27, true, false, kPicturePuzzles,
             28},
        Move{"PicturesAfterTheLast", kPicturePuzzles, "Canvas/NextLetter", 28, false, false, kSelection, 28}),
    [](const ::testing::TestParamInfo<Move>& test) { return std::string(test.param.name); });

// The stage controls reach the live board: the next stage of each scene
// starts when its button is pressed.
TEST_F(PuzzleScenes, NextStageButtonsOpenTheNextStageOfTheBoard) {
  open_with_letter(kLetterPuzzles, 4);
  LetterBoard* letters = LetterBoard::instance.get();
  ASSERT_NE(letters, nullptr);
  // The letter-name button says the chosen letter's name and holds still
  // while the coloured letter shakes.
  ASSERT_TRUE(press_shown("Canvas/LetterName"));
  std::optional<engine::ChannelState> name = h().channel("SoundManager/LatterName");
  ASSERT_TRUE(name.has_value());
  EXPECT_EQ(name->clip, "voice/ar/letter_4");
  EXPECT_TRUE(name->playing);
  EXPECT_FALSE(component<engine::Button>("Canvas/LetterName")->interactable);
  find("Canvas/LetterName")->set_active(false);
  ASSERT_FALSE(letters->crab_hold_rect_full_letter.get()->active_self());
  ASSERT_TRUE(press_shown("Canvas/NextStage"));
  EXPECT_TRUE(letters->crab_hold_rect_full_letter.get()->active_self());
  EXPECT_FALSE(find("Canvas/NextStage")->active_self());
  EXPECT_EQ(active(), kLetterPuzzles);

  open_with_letter(kPicturePuzzles, 4);
  PictureBoard* pictures = PictureBoard::instance.get();
  ASSERT_NE(pictures, nullptr);
  ASSERT_FALSE(pictures->alphabet_piece_1.get()->active_self());
  ASSERT_TRUE(press_shown("Canvas/NextStage"));
  EXPECT_TRUE(pictures->alphabet_piece_1.get()->active_self());
  EXPECT_TRUE(find("Canvas/Deep")->active_self());
  EXPECT_FALSE(find("Canvas/NextStage")->active_self());
}

}  // namespace
}  // namespace game::testing
