// The scene controller of puzzles 1 and 2: which board template it builds
// for the selected letter and how it places it on the canvas, its controls
// around the board, and where each way out of the scene leads.
#include "game/letter_puzzles/letter_puzzle_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/click_binding.h"
#include "engine/ui/image.h"
#include "game/letter_puzzles/letter_board.h"
#include "tests/game/screens/screens_rig.h"

namespace game {
namespace {

using engine::Vec2;
using nlohmann::json;
using screens_testing::ScreensRig;

constexpr int kPuzzleScene = 3;

// A board template stored under the resource path; its root is named `root`.
void add_board_template(const std::string& path, const std::string& root, bool with_board = false) {
  json object = {{"name", root},
                 {"rect", {{"anchored_position", {123, 45}}, {"size", {800, 600}}, {"z", 7}}},
                 {"rotation", {0, 0, 15}},
                 {"scale", {0.5, 0.5, 1}}};
  if (with_board) object["components"] = json::array({{{"type", "AlphabetPiecesScritps"}}});
  auto t = std::make_unique<engine::Template>(root + ".json", json{{"objects", json::array({object})}});
  t->set_id(path);
  engine::AssetStore::instance().add(std::move(t));
}

engine::Button* add_button(engine::World& w, engine::Object* parent, const std::string& name, Vec2 at,
                           engine::Object* target, const std::string& operation, bool shown) {
  engine::Object* o = w.create_object(name, parent);
  o->add_rect();
  o->set_anchored_position(at);
  o->set_size_delta({120, 120});
  o->add_component<engine::Image>();
  auto* b = o->add_component<engine::Button>();
  if (target) {
    engine::ClickBinding bind;
    bind.target = target;
    bind.component = "GamePlayScritps";
    bind.operation = operation;
    b->on_click.push_back(bind);
  }
  o->set_active(shown);
  return b;
}

// Scene 3 as the game lays it out around the controller: the camera object
// with the controller, a canvas with an area for the board, and the scene's
// controls, bound to the controller's operations, hidden as authored.
class PuzzleScene {
 public:
  PuzzleScene() {
    rig.extra[kPuzzleScene] = [](engine::World& w) {
      engine::Object* cam = w.create_object("Main Camera");
      cam->set_tag("MainCamera");
      cam->add_component<engine::Camera>();
      auto* c = cam->add_component<LetterPuzzleScene>();
      engine::Object* canvas = w.create_object("Canvas");
      canvas->add_rect();
      canvas->set_size_delta({1920, 1080});
      canvas->add_component<engine::Canvas>();
      engine::Object* area = w.create_object("BoardArea", canvas);
      area->add_rect();
      area->set_size_delta({1600, 900});
      area->set_anchored_position({100, 50});
      area->set_local_euler({0, 0, 5});
      area->set_local_scale({2, 2, 1});
      c->parent_canvas = area;
      c->next_stage_button =
          add_button(w, canvas, "NextStage", {-700, 400}, cam, "nextStageCaller", false)->object().ref();
      c->letter_sound_play_button =
          add_button(w, canvas, "LetterName", {-500, 400}, cam, "LatterPuzzleSoundPlayAtEnd", false);
      c->next_button_2 = add_button(w, canvas, "Next", {700, 400}, cam, "nextSceneFun", false)->object().ref();
      c->animal_anim_play_button =
          add_button(w, canvas, "AnimalAgain", {500, 400}, cam, "AnimPlayAgainFun", false)->object().ref();
      add_button(w, canvas, "Back", {-850, -450}, cam, "SelectionScene", true);
      for (int i = 1; i <= 28; ++i) c->letter_names.push_back(game::testing::clip("voice/name" + std::to_string(i)));
    };
    for (int i = 1; i <= 28; ++i) game::testing::add_clip("voice/name" + std::to_string(i), 0.6);
    rig.boot();
  }

  GameState* state() { return GameState::instance.get(); }
  void open(int ordinal) {
    state()->selected_letter = ordinal;
    rig.open(kPuzzleScene);
  }
  LetterPuzzleScene* controller() { return rig.component<LetterPuzzleScene>("Main Camera"); }
  engine::Object* area() { return rig.world().find_by_path("Canvas/BoardArea"); }
  engine::Object* find(const std::string& path) { return rig.world().find_by_path(path); }
  // Waits for the loader to finish a requested move; the active scene then.
  int scene_after_move() {
    rig.h().seconds(1.0f);
    return rig.scenes().active_index();
  }

  ScreensRig rig;
};

TEST(LetterPuzzleController, BoardPathIsThePrefixAndTheOrdinal) {
  EXPECT_EQ(LetterPuzzleScene::board_path(1), "AnimalPrefabs/AlphabetPiecepanal1");
  EXPECT_EQ(LetterPuzzleScene::board_path(10), "AnimalPrefabs/AlphabetPiecepanal10");
  EXPECT_EQ(LetterPuzzleScene::board_path(28), "AnimalPrefabs/AlphabetPiecepanal28");
}

TEST(LetterPuzzleController, BuildsTheSelectedLettersBoard) {
  add_board_template("AnimalPrefabs/AlphabetPiecepanal1", "Panel1");
  add_board_template("AnimalPrefabs/AlphabetPiecepanal10", "Panel10");
  add_board_template("AnimalPrefabs/AlphabetPiecepanal010", "Panel010");
  add_board_template("AnimalPrefabs/AlphabetPiecepanal28", "Panel28");
  struct Case {
    int ordinal;
    const char* root;
  };
  const Case cases[] = {{1, "Panel1"}, {10, "Panel10"}, {28, "Panel28"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ordinal);
    PuzzleScene scene;
    scene.open(c.ordinal);
    ASSERT_EQ(scene.area()->child_count(), 1u);
    EXPECT_EQ(scene.area()->child(0)->name(), c.root);
  }
}

TEST(LetterPuzzleController, PlacesTheBoardCentredOnTheCanvasArea) {
  add_board_template("AnimalPrefabs/AlphabetPiecepanal3", "Panel3", true);
  PuzzleScene scene;
  scene.open(3);
  engine::Object* panel = scene.find("Canvas/BoardArea/Panel3");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->local_scale(), (engine::Vec3{1, 1, 1}));
  EXPECT_EQ(panel->anchored_position_3d(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(panel->size_delta(), (Vec2{800, 600}));
  // Its rotation stayed where it was in the world while it was moved under
  // the (turned) area: 15 degrees in the world, 10 against the area.
  EXPECT_NEAR(panel->euler().z, 15, 1e-3);
  EXPECT_NEAR(panel->local_euler().z, 10, 1e-3);
  // It takes the area's scale and sits on its centre.
  EXPECT_NEAR(panel->lossy_scale().x, 2, 1e-5);
  EXPECT_NEAR(panel->position().x, scene.area()->position().x, 1e-3);
  EXPECT_NEAR(panel->position().y, scene.area()->position().y, 1e-3);
  // The board it carries is the scene's live board.
  ASSERT_NE(LetterBoard::instance.get(), nullptr);
  EXPECT_EQ(&LetterBoard::instance.get()->object(), panel);
}

TEST(LetterPuzzleController, WithoutATemplateNothingIsBuilt) {
  for (int ordinal : {0, 5}) {
    SCOPED_TRACE(ordinal);
    PuzzleScene scene;
    scene.open(ordinal);
    scene.rig.h().frames(10);
    EXPECT_EQ(scene.area()->child_count(), 0u);
    EXPECT_EQ(LetterBoard::instance.get(), nullptr);
    // No stray instance at the root either.
    for (engine::Object* r : scene.rig.world().roots()) EXPECT_NE(r->name().rfind("Panel", 0), 0u) << r->name();
    // The rest of the scene carries on: its controls still work.
    scene.controller()->show_next_stage_buttons();
    EXPECT_TRUE(scene.find("Canvas/Next")->active_self());
  }
}

TEST(LetterPuzzleController, NextControlLeavesByTheCrossedOutPuzzlesAndTheLetter) {
  struct Case {
    bool third, fourth;
    int ordinal;
    int scene;  // where the move lands
    int ordinal_after;
    int clicks;  // only the way back to the selection clicks
  };
  const Case cases[] = {
      {true, true, 28, 2, 28, 1},   {true, true, 27, 3, 28, 0},  {true, true, 1, 3, 2, 0},
      {true, false, 28, 4, 28, 0},  {false, true, 28, 4, 28, 0}, {false, false, 1, 4, 1, 0},
      {false, false, 29, 2, 29, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "3 crossed " << c.third << ", 4 crossed " << c.fourth << ", ordinal "
                                      << c.ordinal);
    PuzzleScene scene;
    scene.state()->is_third_puzzle_cross = c.third;
    scene.state()->is_fourth_puzzle_cross = c.fourth;
    scene.open(c.ordinal);
    scene.controller()->show_next_stage_buttons();  // the scene's final controls appear
    ASSERT_TRUE(scene.find("Canvas/Next")->active_self());
    const int clicks = scene.rig.clicks();
    ASSERT_TRUE(scene.rig.h().tap("Canvas/Next"));
    EXPECT_EQ(scene.rig.clicks() - clicks, c.clicks);
    EXPECT_EQ(scene.scene_after_move(), c.scene);
    EXPECT_EQ(scene.state()->selected_letter, c.ordinal_after);
  }
}

TEST(LetterPuzzleController, WithAPicturePuzzleLeftEveryLetterGoesOnToIt) {
  const std::pair<bool, bool> flags[] = {{true, false}, {false, true}, {false, false}};
  for (auto [third, fourth] : flags) {
    PuzzleScene scene;
    scene.state()->is_third_puzzle_cross = third;
    scene.state()->is_fourth_puzzle_cross = fourth;
    scene.open(1);
    for (int ordinal = 1; ordinal <= 28; ++ordinal) {
      SCOPED_TRACE(::testing::Message() << third << fourth << " ordinal " << ordinal);
      scene.state()->selected_letter = ordinal;
      scene.controller()->next_scene_fun();
      EXPECT_EQ(LoadingPanel::instance.get()->load_index, kPuzzleScene + 1);
      EXPECT_EQ(scene.state()->selected_letter, ordinal);
    }
  }
}

TEST(LetterPuzzleController, BackControlClicksAndReturnsToTheSelection) {
  PuzzleScene scene;
  scene.open(12);
  const int clicks = scene.rig.clicks();
  ASSERT_TRUE(scene.rig.h().tap("Canvas/Back"));
  EXPECT_EQ(scene.rig.clicks() - clicks, 1);
  EXPECT_EQ(scene.scene_after_move(), 2);
  EXPECT_EQ(scene.state()->selected_letter, 12);
}

TEST(LetterPuzzleController, StageControlsAppearAndGoAsTheBoardMovesOn) {
  add_board_template("AnimalPrefabs/AlphabetPiecepanal4", "Panel4", true);
  PuzzleScene scene;
  scene.open(4);
  LetterPuzzleScene* c = scene.controller();
  engine::Button* name_button = c->letter_sound_play_button.get();
  ASSERT_NE(name_button, nullptr);
  name_button->set_interactable(false);

  // The letter-building stage is done.
  c->next_puzzle_2_button_active();
  EXPECT_TRUE(scene.find("Canvas/NextStage")->active_self());
  EXPECT_TRUE(name_button->object().active_self());
  EXPECT_TRUE(name_button->interactable);

  // The letter's name: spoken, and the button waits for the letter's animation.
  ASSERT_TRUE(scene.rig.h().tap("Canvas/LetterName"));
  EXPECT_EQ(scene.rig.clip_on("SoundManager/LatterName"), "voice/name4");
  EXPECT_FALSE(name_button->interactable);

  // On to the letter choice (the letter's animation is over by now): both
  // controls go, with a click, and the board sets the stage up.
  name_button->set_interactable(true);
  scene.rig.h().new_log_lines();
  const int clicks = scene.rig.clicks();
  ASSERT_TRUE(scene.rig.h().tap("Canvas/NextStage"));
  EXPECT_EQ(scene.rig.clicks() - clicks, 1);
  EXPECT_FALSE(scene.find("Canvas/NextStage")->active_self());
  EXPECT_FALSE(name_button->object().active_self());
  EXPECT_FALSE(name_button->interactable);
  const auto lines = scene.rig.h().new_log_lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "nextCaller"), lines.end());

  // The last stage is over: the final controls appear.
  EXPECT_FALSE(scene.find("Canvas/Next")->active_self());
  c->show_next_stage_buttons();
  EXPECT_TRUE(scene.find("Canvas/Next")->active_self());
  EXPECT_TRUE(scene.find("Canvas/AnimalAgain")->active_self());
  // The replay goes to the board, which takes the replay button away meanwhile.
  ASSERT_TRUE(scene.rig.h().tap("Canvas/AnimalAgain"));
  EXPECT_FALSE(scene.find("Canvas/AnimalAgain")->active_self());
}

}  // namespace
}  // namespace game
