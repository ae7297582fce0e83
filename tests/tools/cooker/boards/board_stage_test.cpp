// The board stage itself: every id a board names is one the cooker made,
// the check stops a board that would not load cleanly (naming the board and
// the object), mistakes in the layouts and in the art name the file and the
// key, the distances keep a piece from being taken on another's slot, and a
// second cook leaves the boards alone.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/temp_folder.h"
#include "tests/tools/cooker/boards/board_test_support.h"
#include "tools/cooker/animation/json_source.h"
#include "tools/cooker/boards/board_check.h"
#include "tools/cooker/boards/board_layout.h"
#include "tools/cooker/boards/letter_board.h"
#include "tools/cooker/boards/picture_board.h"
#include "tools/cooker/game_types.h"

namespace cooker::board_testing {
namespace {

using Obj = nlohmann::ordered_json;

Obj read_board(const std::string& id) {
  std::ifstream in(cooked().out_dir / ("templates/" + id + ".json"), std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return Obj::parse(text);
}

// The object at a path of names from the document's root ("R/FullPiece/Slot1").
Obj* object_at(Obj& doc, const std::string& path) {
  Obj* o = &doc["objects"][0];
  std::size_t start = path.find('/');
  while (start != std::string::npos) {
    const std::size_t end = path.find('/', start + 1);
    const std::string name = path.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    Obj* next = nullptr;
    for (Obj& c : (*o)["children"])
      if (c["name"] == name) next = &c;
    if (!next) return nullptr;
    o = next;
    start = end;
  }
  return o;
}

Obj& fields_of(Obj& object, const std::string& type) {
  for (Obj& c : object["components"])
    if (c["type"] == type) return c["fields"];
  throw std::runtime_error("no " + type);
}

// Every string a board's fields hold that is neither a path to one of its
// own objects nor a colour.
void field_strings(const Obj& object, const std::string& root, std::set<std::string>& out) {
  for (const Obj& c : object.value("components", Obj::array())) {
    if (c["type"] == "Text" || c["type"] == "AuthoredTween") continue;  // words and easing names
    std::function<void(const Obj&)> take = [&](const Obj& v) {
      if (v.is_array())
        for (const Obj& e : v) take(e);
      else if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (s.rfind(root + "/", 0) != 0 && s != root && s.rfind('#', 0) != 0) out.insert(s);  // not colours
      }
    };
    const Obj fields = c.value("fields", Obj::object());
    for (const auto& [key, value] : fields.items()) take(value);
  }
  for (const Obj& child : object.value("children", Obj::array())) field_strings(child, root, out);
}

class BoardAssets : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { ASSERT_EQ(cooked().error, "") << "the content did not cook"; }
};

TEST_P(BoardAssets, EveryIdABoardNamesIsOneTheCookerMade) {
  const int n = GetParam();
  const std::string s = std::to_string(n);
  struct Case {
    std::string id;
    std::vector<std::string> among;  // ids the board must name
  };
  const Case cases[] = {
      {"AnimalPrefabs/AlphabetPiecepanal" + s,
       {"letters/" + s + "/outline", "letters/" + s + "/slot_1", "letters/" + s + "/slot_3_hint",
        "letters/" + s + "/colored", "letters/" + s + "/outline_small", "animals/" + s + "/outline",
        "animals/" + s + "/slot_2", "animals/" + s + "/piece_3", "machines/crab", "art/crab/body"}},
      {"AnimalPrefabs2/AlphabetPiecepanal" + s,
       {"pictures/" + s + "/p3_1", "pictures/" + s + "/p3_3_dark", "pictures/" + s + "/p4_4", "voice/ar/p3_" + s + "_1",
        "voice/ar/p4_" + s + "_4", "art/backgrounds/water_layer_front"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const Obj doc = read_board(c.id);
    std::set<std::string> named;
    field_strings(doc["objects"][0], doc["objects"][0]["name"].get<std::string>(), named);
    for (const std::string& id : c.among) EXPECT_TRUE(named.count(id)) << id << " is not on the board";
    for (const std::string& id : named) EXPECT_TRUE(cooked().has(id)) << "\"" << id << "\" was not cooked";
  }
}

INSTANTIATE_TEST_SUITE_P(Letters, BoardAssets, ::testing::ValuesIn(sample_letters()));

// A board that would not load cleanly stops the cook, saying which board,
// which object and what is wrong.
TEST(BoardCheck, ABoardThatWouldNotLoadCleanlyStopsTheCookNamingItsObject) {
  ASSERT_EQ(cooked().error, "");
  const std::string id = "AnimalPrefabs/AlphabetPiecepanal1";
  const std::string root = "AlphabetPiecepanal1";
  struct Case {
    std::string what;
    std::function<void(Obj&)> spoil;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"a sprite nobody cooked",
       [&](Obj& d) { fields_of(*object_at(d, root + "/FullPiece/Slot1"), "Image")["sprite"] = "letters/1/slot_9"; },
       {root + "/FullPiece/Slot1", "Image.sprite", "letters/1/slot_9"}},
      {"a reference to an object that is not there",
       [&](Obj& d) { fields_of(d["objects"][0], "AlphabetPiecesScritps")["Lattername"] = root + "/NoSuchLabel"; },
       {root, "AlphabetPiecesScritps.Lattername"}},
      {"a field the drag handler does not have",
       [&](Obj& d) {
         Obj& f = fields_of(*object_at(d, root + "/CrabHold/Crab2/Piece"), "Drag");
         f["PieceDistance"] = f["PicecDistance"];
         f.erase("PicecDistance");
       },
       {root + "/CrabHold/Crab2/Piece", "Drag.PieceDistance"}},
      {"a collider entry on an object without one",
       [&](Obj& d) {
         fields_of(d["objects"][0], "AlphabetPiecesScritps")["FirstLatterBoxesCollider"][0] = root + "/CrabHold/Crab1";
       },
       {"AlphabetPiecesScritps.FirstLatterBoxesCollider"}},
      {"a component type the game does not have",
       [&](Obj& d) {
         (*object_at(d, root + "/CrabHold/Crab3"))["components"].push_back({{"type", "CrabBrain"}});
       },
       {root + "/CrabHold/Crab3", "CrabBrain"}},
  };
  // The game's types as the cooker knows them: by their description.
  register_game_types(testing::content_dir());
  const boards::BoardCheck check(cooked().out_dir, boards::board_assets(cooked().out_dir));
  EXPECT_NO_THROW(check.check(read_board(id), id, "board.json")) << "the board as cooked loads cleanly";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Obj doc = read_board(id);
    c.spoil(doc);
    try {
      check.check(doc, id, "board.json");
      ADD_FAILURE() << "accepted";
    } catch (const CookError& e) {
      EXPECT_EQ(e.file, "board.json");
      EXPECT_NE(e.message.find("board " + id), std::string::npos) << e.message;
      for (const std::string& s : c.said) EXPECT_NE(e.message.find(s), std::string::npos) << s << " in " << e.message;
    }
  }
}

// The layouts are read strictly: a key left out or of the wrong kind names
// the file and the key.
TEST(BoardLayoutFile, AMistakeNamesTheFileAndTheKey) {
  test_support::TempFolder dir;
  const auto source = [](const char* name) {
    std::ifstream in(testing::content_dir() / "boards" / name, std::ios::binary);
    return Obj::parse(std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, nullptr, true,
                      true);
  };
  struct Case {
    const char* file;
    std::function<void(Obj&)> spoil;
    std::string key;
  };
  const Case cases[] = {
      {"letters.json", [](Obj& d) { d["letter"].erase("size"); }, "letter.size"},
      {"letters.json", [](Obj& d) { d["letter"]["size"] = -600; }, "letter.size"},
      {"letters.json", [](Obj& d) { d["crabs"]["positions"].erase(2); }, "crabs.positions"},
      {"letters.json", [](Obj& d) { d["crabs"]["glow"]["sprite"] = 7; }, "crabs.glow.sprite"},
      {"letters.json", [](Obj& d) { d["distance"]["piece_max"] = 100; }, "distance.piece_max"},
      {"pictures.json", [](Obj& d) { d["voice"] = "fr"; }, "voice"},
      {"pictures.json", [](Obj& d) { d["puzzle4"]["places"].erase(3); }, "puzzle4.places"},
      {"pictures.json", [](Obj& d) { d["puzzle4"]["cover"] = Obj::array(); }, "puzzle4.cover"},
      {"pictures.json",
       [](Obj& d) {
         d["puzzle3"]["crabs"]["start"] = {1, 2, 3};
       },
       "puzzle3.crabs.start"},
  };
  // As they are, both read.
  EXPECT_NO_THROW(read_letter_board_layout(testing::content_dir() / "boards" / "letters.json"));
  EXPECT_NO_THROW(read_picture_board_layout(testing::content_dir() / "boards" / "pictures.json"));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.key);
    Obj doc = source(c.file);
    c.spoil(doc);
    const auto file = dir.write(c.file, doc.dump());
    try {
      if (std::string(c.file) == "letters.json")
        read_letter_board_layout(file);
      else
        read_picture_board_layout(file);
      ADD_FAILURE() << "accepted";
    } catch (const CookError& e) {
      EXPECT_EQ(e.file, file.string());
      EXPECT_NE(e.message.find("\"" + c.key + "\""), std::string::npos) << e.message;
    }
  }
}

TEST(BoardArt, ArtWithoutTheThreeLetterPiecesOrWithMoreAnimalPiecesThanCrabsStopsTheCook) {
  ASSERT_EQ(cooked().error, "");
  const LetterBoardLayout layout = read_letter_board_layout(testing::content_dir() / "boards" / "letters.json");
  const boards::CrabRig crabs = boards::CrabRig::read(testing::content_dir() / "templates" / "Crab.json");
  const LetterRow& row = cooked().letters.rows[7];
  ArtLayout letter = letter_sidecar(8), animal = animal_sidecar(8);
  EXPECT_NO_THROW(boards::make_letter_board({row, letter, animal, layout, crabs, 28, {}}));

  ArtLayout two = letter;
  two.pieces.pop_back();
  try {
    boards::make_letter_board({row, two, animal, layout, crabs, 28, {}});
    ADD_FAILURE() << "a letter of two pieces was accepted";
  } catch (const CookError& e) {
    EXPECT_EQ(e.file, "layout/letters/8.json");
  }
  ArtLayout many = animal;
  while (many.pieces.size() <= layout.crabs.positions.size()) many.pieces.push_back(animal.pieces.front());
  try {
    boards::make_letter_board({row, letter, many, layout, crabs, 28, {}});
    ADD_FAILURE() << "more animal pieces than crab places was accepted";
  } catch (const CookError& e) {
    EXPECT_EQ(e.file, layout.file.string());
    EXPECT_NE(e.message.find("crabs.positions"), std::string::npos) << e.message;
  }
}

// Over every letter: a piece let go of on another piece's slot is taken for
// its own only when the two slots nearly coincide (closer than the least
// distance a small hand is given, over the neighbour share).
TEST(BoardReach, APieceDroppedOnAnotherPiecesSlotIsNotTakenForItsOwn) {
  ASSERT_EQ(cooked().error, "");
  const LetterBoardLayout layout = read_letter_board_layout(testing::content_dir() / "boards" / "letters.json");
  const double coincide = layout.piece_distance_min / layout.neighbour_share;
  int pairs_checked = 0;
  for (const LetterRow& row : cooked().letters.rows) {
    const std::string root = "AlphabetPiecepanal" + std::to_string(row.ordinal);
    Obj doc = read_board(boards::letter_board_id(row.ordinal));
    std::vector<std::pair<double, double>> slot;
    for (int k = 1; k <= 3; ++k) {
      const Obj& p = (*object_at(doc, root + "/FullPiece/Slot" + std::to_string(k)))["rect"]["anchored_position"];
      slot.emplace_back(p[0].get<double>(), p[1].get<double>());
    }
    for (int k = 0; k < 3; ++k) {
      const double reach = fields_of(*object_at(doc, root + "/CrabHold/Crab" + std::to_string(k + 1) + "/Piece"),
                                     "Drag")["PicecDistance"];
      SCOPED_TRACE("letter " + std::to_string(row.ordinal) + " piece " + std::to_string(k + 1));
      EXPECT_GE(reach, layout.piece_distance_min);
      EXPECT_LE(reach, layout.piece_distance_max);
      for (int j = 0; j < 3; ++j) {
        if (j == k) continue;
        const double d = std::hypot(slot[k].first - slot[j].first, slot[k].second - slot[j].second);
        if (d < coincide) continue;
        ++pairs_checked;
        EXPECT_LT(reach, d) << "dropped on slot " << j + 1 << ", " << d << " away";
      }
    }
  }
  EXPECT_GT(pairs_checked, 28 * 3) << "most letters have their slots apart";
}

TEST(BoardSpots, PuzzleFourPicturesNeverFloatUnderTheirOwnPlace) {
  for (int n = 1; n <= 28; ++n) {
    std::set<std::size_t> taken;
    for (std::size_t k = 0; k < 4; ++k) {
      const std::size_t spot = boards::floating_spot(k, n, 4);
      EXPECT_NE(spot, k) << "letter " << n << " picture " << k;
      EXPECT_LT(spot, 4u);
      taken.insert(spot);
    }
    EXPECT_EQ(taken.size(), 4u) << "letter " << n << ": two pictures share a spot";
  }
}

// A second cook with nothing changed writes no board again, and a board of a
// letter the table does not have is taken away. It cooks a copy: the cooked
// folder is shared by every test process, and a stray board in it would be
// listed by a test running beside this one.
TEST(BoardStage, ASecondCookLeavesTheBoardsAloneAndDropsBoardsOfNoLetter) {
  ASSERT_EQ(cooked().error, "");
  const test_support::TempFolder copy("boards");
  fs::copy(cooked().out_dir, copy.path(), fs::copy_options::recursive);
  const fs::path board = copy.path() / "templates/AnimalPrefabs2/AlphabetPiecepanal8.json";
  const fs::path stray = copy.path() / "templates/AnimalPrefabs/AlphabetPiecepanal29.json";
  std::ofstream(stray) << "{\"objects\": []}";
  const auto before = fs::last_write_time(board);
  CookContext ctx;
  ctx.content_dir = testing::content_dir();
  ctx.out_dir = copy.path();
  ctx.work_dir = cooked_work_dir();
  ctx.letters = &cooked().letters;
  const std::vector<CookedAsset> made = cook_boards(ctx);
  EXPECT_EQ(made.size(), 2 * cooked().letters.rows.size());
  EXPECT_EQ(fs::last_write_time(board), before);
  EXPECT_FALSE(fs::exists(stray));
}

// The whole content cooks into the shared folder. ctest runs this first, on
// its own time limit, so that no other test waits out its own limit for the
// cook (tests/tools/CMakeLists.txt).
TEST(CookedFolder, TheContentCooks) {
  EXPECT_EQ(cooked().error, "");
  EXPECT_TRUE(cooked().has(boards::letter_board_id(1)));
}

// A full cook ships only what the catalogue names: recipe stamps and layout
// sidecars stay in the work folder, the loops and effects leave no old WAV.
// No test writes in the cooked folder once it is cooked, so it can be listed
// while other tests run.
TEST(CookedFolder, HoldsNothingTheCatalogueDoesNotName) {
  ASSERT_TRUE(cooked().error.empty()) << cooked().error;
  EXPECT_EQ(unlisted_files(cooked().out_dir, cooked().assets, nlohmann::json::array()),
            std::vector<std::string>{"cooked.stamp"});  // the tests' own mark of a finished cook
  EXPECT_TRUE(fs::is_regular_file(cooked_work_dir() / "stamps" / "letters" / "1.txt"));
}

}  // namespace
}  // namespace cooker::board_testing
