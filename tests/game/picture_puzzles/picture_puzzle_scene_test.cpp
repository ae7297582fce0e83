// The scene controller of puzzles 3 and 4: which board it places, where, and
// where its three buttons lead. The scene is content, with its buttons bound
// to the controller's operations by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/scene/content_loader.h"
#include "engine/scene/template.h"
#include "game/picture_puzzles/picture_board.h"
#include "game/picture_puzzles/picture_puzzle_scene.h"
#include "tests/game/screens/screens_rig.h"

namespace game {
namespace {

using screens_testing::ScreensRig;

// Opens scene 4 for a chosen letter, taps its buttons and checks what follows. add_board() stores
// small board templates in the shared AssetStore, PictureScene supplies kScene as the content of
// scene 4, and open() writes the letter into GameState before the scene starts. The tests then
// read the outcome from the children of the canvas spot, the click count, the log, the loader's
// load_index and the active scene. Boards must be stored before open(), and a hidden button must
// be shown before it is tapped.
constexpr int kSelection = 2;
constexpr int kLetterPuzzles = 3;
constexpr int kPicturePuzzles = 4;

// The spot is off the canvas centre and scaled by half, so a board left at the canvas origin would
// not pass for one placed on it. NextStage and NextLetter start inactive, which is why tests call
// show() before tapping them; Back is active from the start.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [
    {"type": "Camera"},
    {"type": "PuzzleThreeFourGamePlay", "fields": {
      "ParentCanvouse": "Canvas/BoardSpot",
      "nextStageButton": "Canvas/NextStage",
      "nextStageButton2": "Canvas/NextLetter"}}]},
  {"name": "Canvas", "rect": {"size": [1920, 1080]}, "components": [{"type": "Canvas"}], "children": [
    {"name": "BoardSpot", "rect": {"anchored_position": [120, -40], "size": [1600, 900]}, "scale": [0.5, 0.5, 1]},
    {"name": "NextStage", "active": false, "rect": {"anchored_position": [700, -400], "size": [150, 150]},
     "components": [{"type": "Image"}, {"type": "Button", "fields": {"on_click": [
       {"target": "Main Camera", "component": "PuzzleThreeFourGamePlay", "operation": "nextStageCaller"}]}}]},
    {"name": "NextLetter", "active": false, "rect": {"anchored_position": [700, -200], "size": [150, 150]},
     "components": [{"type": "Image"}, {"type": "Button", "fields": {"on_click": [
       {"target": "Main Camera", "component": "PuzzleThreeFourGamePlay", "operation": "NextLevelLoad"}]}}]},
    {"name": "Back", "rect": {"anchored_position": [-850, 450], "size": [120, 120]},
     "components": [{"type": "Image"}, {"type": "Button", "fields": {"on_click": [
       {"target": "Main Camera", "component": "PuzzleThreeFourGamePlay", "operation": "SelectionScene"}]}}]}
  ]}]})";

// A board template stored under `path`: a plain rectangle, authored off-centre
// and scaled, named so a test can tell which one was placed.
void add_board(const std::string& path, const std::string& root_name, bool with_board = false) {
  nlohmann::json root = {{"name", root_name},
                         {"rect", {{"anchored_position", {300, 200}}, {"z", 7}, {"size", {800, 600}}}},
                         {"scale", {0.4, 0.4, 0.4}}};
  // The three brace levels make an array holding one object, the shape a components list has in
  // kScene.
  if (with_board) root["components"] = {{{"type", "AlphabetDragPiecesScritps"}}};
  auto t = std::make_unique<engine::Template>(path + ".json", nlohmann::json{{"objects", {root}}});
  // The id is the bare path, without the ".json" of the source name, because boards are looked up
  // by the path that board_path() returns.
  t->set_id(path);
  engine::AssetStore::instance().add(std::move(t));
}

class PictureScene {
 public:
  PictureScene() {
    // Registered before boot() under scene index 4, so that opening that scene fills its world
    // from kScene. A content error fails the test here instead of showing up later as a missing
    // object.
    rig.extra[kPicturePuzzles] = [](engine::World& w) {
      engine::ContentLoader loader(w);
      engine::ContentLoad load = loader.load_text(kScene, "puzzles34.json");
      EXPECT_TRUE(load.errors.empty());
    };
    rig.boot();
  }

  GameState& gm() { return *GameState::instance.get(); }
  // Opens the picture scene for a letter; its first frame has run.
  void open(int ordinal, bool first_out = false, bool second_out = false) {
    // The letter and both flags go in before the scene opens, since the board is already chosen by
    // the end of its first frame.
    gm().selected_letter = ordinal;
    gm().is_first_puzzle_cross = first_out;
    gm().is_second_puzzle_cross = second_out;
    rig.open(kPicturePuzzles);
  }
  engine::Object* spot() { return rig.world().find_by_path("Canvas/BoardSpot"); }
  // Names of the spot's children in order. The result is empty both when the spot has no children
  // and when there is no spot.
  std::vector<std::string> placed() {
    std::vector<std::string> names;
    if (engine::Object* s = spot())
      for (engine::Object* c : s->children()) names.push_back(c->name());
    return names;
  }
  // Boards anywhere but on the canvas spot.
  int loose_boards() {
    int n = 0;
    // Only root objects whose name begins with "Board" count, so a template meant to be caught
    // here needs a root name with that prefix. BoardSpot is not counted because it sits under
    // Canvas.
    for (engine::Object* r : rig.world().roots()) n += r->name().rfind("Board", 0) == 0 ? 1 : 0;
    return n;
  }
  void show(const std::string& button) { rig.world().find_by_path("Canvas/" + button)->set_active(true); }
  // Reads the button's own flag, the one show() sets, whatever the state of its parents.
  bool shown(const std::string& button) { return rig.world().find_by_path("Canvas/" + button)->active_self(); }

  ScreensRig rig;
};

// ---------------------------------------------------------------------------
// The board.

TEST(PictureSceneBoard, TheLettersOwnBoardIsLookedUpByItsOrdinalWithoutPadding) {
  add_board("AnimalPrefabs2/AlphabetPiecepanal1", "Board1");
  add_board("AnimalPrefabs2/AlphabetPiecepanal12", "Board12");
  add_board("AnimalPrefabs2/AlphabetPiecepanal5", "Board5");
  // A padded twin of ordinal 5: a lookup that wrote 05 would place Board05 and fail the case.
  add_board("AnimalPrefabs2/AlphabetPiecepanal05", "Board05");
  add_board("AnimalPrefabs2/AlphabetPiecepanal28", "Board28");
  add_board("AnimalPrefabs/AlphabetPiecepanal7", "LetterBoard7");  // puzzles 1 and 2 have their own
  add_board("AnimalPrefabs2/AlphabetPiecepanal7", "Board7");
  struct Case {
    int ordinal;
    const char* board;
  };
  // Ordinals 1 and 12 share their first digit, so a path cut short or matched by prefix would
  // place the wrong board. Ordinal 7 has a template in both folders, and only the one from
  // AnimalPrefabs2 may appear.
  for (Case c : {Case{1, "Board1"}, Case{12, "Board12"}, Case{5, "Board5"}, Case{28, "Board28"}, Case{7, "Board7"}}) {
    SCOPED_TRACE(c.ordinal);
    EXPECT_EQ(PicturePuzzleScene::board_path(c.ordinal),
              std::string("AnimalPrefabs2/AlphabetPiecepanal") + std::to_string(c.ordinal));
    PictureScene s;
    s.open(c.ordinal);
    EXPECT_EQ(s.placed(), std::vector<std::string>{c.board});
    EXPECT_EQ(s.loose_boards(), 0);
  }
}

TEST(PictureSceneBoard, TheBoardSitsOnTheCanvasSpotAtItsOrigin) {
  add_board("AnimalPrefabs2/AlphabetPiecepanal3", "Board3");
  PictureScene s;
  s.open(3);
  ASSERT_EQ(s.placed(), std::vector<std::string>{"Board3"});
  engine::Object* board = s.spot()->child(0);
  // The template was authored with scale 0.4 at (300, 200, 7), so these values hold only if
  // placing the board resets its scale and all three coordinates.
  EXPECT_EQ(board->local_scale(), (engine::Vec3{1, 1, 1}));
  EXPECT_EQ(board->anchored_position_3d(), (engine::Vec3{0, 0, 0}));
  // So its centre is the spot's centre.
  EXPECT_EQ(board->position(), s.spot()->position());
}

TEST(PictureSceneBoard, NoBoardUnderThePathMeansNoPuzzle) {
  // Nothing stored for ordinal 0 (no letter chosen); a clip where ordinal
  // 29's board would be is no board either.
  testing::add_clip("AnimalPrefabs2/AlphabetPiecepanal29", 1.0);
  for (int ordinal : {0, 29}) {
    SCOPED_TRACE(ordinal);
    PictureScene s;
    s.open(ordinal);
    // Extra frames give a late placement the chance to show itself before the checks for nothing.
    s.rig.h().frames(3);
    EXPECT_TRUE(s.placed().empty());
    EXPECT_EQ(s.loose_boards(), 0);
    EXPECT_EQ(PictureBoard::instance.get(), nullptr);
  }
}

// ---------------------------------------------------------------------------
// The button on to puzzle 4.

TEST(PictureSceneButtons, OnToPuzzleFourAsksTheBoardAndHidesItself) {
  // The drag component gives this board something to receive the request, which the test
  // recognises by "nextCaller" in the log.
  add_board("AnimalPrefabs2/AlphabetPiecepanal6", "Board6", /*with_board=*/true);
  struct Case {
    int ordinal;  // 6 has a board, 0 none
    bool board_told;
  };
  for (Case c : {Case{6, true}, Case{0, false}}) {
    SCOPED_TRACE(c.ordinal);
    PictureScene s;
    s.open(c.ordinal);
    s.show("NextStage");
    // Discards the lines logged while opening, so the later read holds only what the tap caused.
    s.rig.h().new_log_lines();
    const int clicks = s.rig.clicks();
    ASSERT_TRUE(s.rig.h().tap("Canvas/NextStage"));
    EXPECT_EQ(s.rig.clicks(), clicks + 1);
    std::vector<std::string> log = s.rig.h().new_log_lines();
    const bool told = std::any_of(log.begin(), log.end(),
                                  [](const std::string& l) { return l.find("nextCaller") != std::string::npos; });
    EXPECT_EQ(told, c.board_told);
    // Without a board the handler stops after its click.
    EXPECT_EQ(s.shown("NextStage"), !c.board_told);
  }
}

// ---------------------------------------------------------------------------
// Scene moves.

TEST(PictureSceneButtons, BackGoesTwoScenesDownToTheSelection) {
  PictureScene s;
  s.open(9);
  const int clicks = s.rig.clicks();
  ASSERT_TRUE(s.rig.h().tap("Canvas/Back"));
  EXPECT_EQ(s.rig.clicks(), clicks + 1);
  // The target is set by the tap itself, while the scene changes later, so the active index is
  // checked only after a second has passed. Going from 4 to 2 leaves the chosen letter at 9.
  EXPECT_EQ(s.rig.loader()->load_index, kSelection);
  s.rig.h().seconds(1);
  EXPECT_EQ(s.rig.scenes().active_index(), kSelection);
  EXPECT_EQ(s.gm().selected_letter, 9);
}

TEST(PictureSceneButtons, NextLetterMovesOnOrBackToTheSelectionAfterTheLast) {
  struct Case {
    int ordinal;
    bool first_out, second_out;
    int next_ordinal;
    int scene;
    int clicks;  // the selection handler clicks once more
  };
  // From 28 up the letter stays and the selection opens, whatever the flags say. Below that the
  // letter goes up by one, and scene 4 starts again only when both flags are set: 12 with both
  // gives 13 in scene 4, while 1 with just one of them gives 2 in scene 3.
  const std::vector<Case> cases = {
      {28, false, false, 28, kSelection, 2},    {28, true, true, 28, kSelection, 2},
      {29, false, false, 29, kSelection, 2},    {27, false, false, 28, kLetterPuzzles, 1},
      {27, true, true, 28, kPicturePuzzles, 1}, {1, true, false, 2, kLetterPuzzles, 1},
      {1, false, true, 2, kLetterPuzzles, 1},   {12, true, true, 13, kPicturePuzzles, 1},
  };
  // Only the cases that come back to scene 4 need a board: 12 leads to Board13 and 27 to Board28.
  add_board("AnimalPrefabs2/AlphabetPiecepanal13", "Board13");
  add_board("AnimalPrefabs2/AlphabetPiecepanal28", "Board28");
  for (const Case& c : cases) {
    // The leading :: is needed because a plain testing inside namespace game finds game::testing,
    // not GoogleTest's namespace.
    SCOPED_TRACE(::testing::Message() << "ordinal " << c.ordinal << ", puzzles 1/2 out " << c.first_out << "/"
                                      << c.second_out);
    PictureScene s;
    s.open(c.ordinal, c.first_out, c.second_out);
    s.show("NextLetter");
    const int clicks = s.rig.clicks();
    ASSERT_TRUE(s.rig.h().tap("Canvas/NextLetter"));
    EXPECT_EQ(s.rig.clicks(), clicks + c.clicks);
    // The letter has already moved by the time the tap returns, before the next scene starts and
    // reads it.
    EXPECT_EQ(s.gm().selected_letter, c.next_ordinal);
    EXPECT_EQ(s.rig.loader()->load_index, c.scene);
    s.rig.h().seconds(1);
    EXPECT_EQ(s.rig.scenes().active_index(), c.scene);
    EXPECT_EQ(s.gm().selected_letter, c.next_ordinal);
    // The scene started again places the next letter's board.
    if (c.scene == kPicturePuzzles) {
      EXPECT_EQ(s.placed(), std::vector<std::string>{"Board" + std::to_string(c.next_ordinal)});
    }
  }
}

TEST(PictureSceneButtons, WithoutALoaderTheLetterStaysAsItIs) {
  PictureScene s;
  s.open(4);
  // With the loader gone there is nothing to carry out a scene change, so the handler must leave
  // the letter alone too.
  s.rig.world().destroy(s.rig.world().find_by_path("Loader"));
  s.show("NextLetter");
  const int clicks = s.rig.clicks();
  ASSERT_TRUE(s.rig.h().tap("Canvas/NextLetter"));
  // A second tap shows that the button still answers and that nothing adds up: both clicks count,
  // yet the letter is still 4, not 5 or 6.
  ASSERT_TRUE(s.rig.h().tap("Canvas/NextLetter"));
  EXPECT_EQ(s.rig.clicks(), clicks + 2);
  EXPECT_EQ(s.gm().selected_letter, 4);
  s.rig.h().seconds(1);
  EXPECT_EQ(s.rig.scenes().active_index(), kPicturePuzzles);
}

}  // namespace
}  // namespace game
