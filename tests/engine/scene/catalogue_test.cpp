/*
 * Writes small catalogue files into the fixture's folder, loads them with load_catalogue and
 * checks both the returned Catalogue and the shared AssetStore that the load fills. The Catalogue
 * carries the problems, the asset count and the scene list, while the entries themselves are
 * looked up in the store by id. The tests go from a clean file, through one with single bad
 * entries and one whose files cannot be opened as templates, to files that give no catalogue at
 * all.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene/catalogue.h"
#include "engine/scene/resources.h"
#include "tests/engine/scene/scene_test_support.h"

namespace engine {
namespace {

using scene_testing::describe;
using scene_testing::SceneFixture;

class CatalogueLoading : public SceneFixture {};

TEST_F(CatalogueLoading, EntriesAndBuildListAreReadAndFilesAreUnderTheCataloguesFolder) {
  folder.write("templates/AnimalPrefabs/AlphabetPiecepanal7.json", R"({"objects": [{"name": "Panel7"}]})");
  std::string path = folder.write("catalogue.json", R"({
    "assets": [
      {"id": "letters/1/outline", "kind": "sprite", "file": "sprites/letters/1/outline.png", "width": 512, "height": 256},
      {"id": "voice/en/alif", "kind": "clip", "file": "voice/en/alif.ogg", "length": 1.25},
      {"id": "AnimalPrefabs/AlphabetPiecepanal7", "kind": "template", "file": "templates/AnimalPrefabs/AlphabetPiecepanal7.json"}
    ],
    "scenes": [{"name": "Splash", "file": "scenes/splash.json"}, {"name": "MainMenu", "file": "scenes/menu.json"}]
  })");
  Catalogue c = load_catalogue(path);
  ASSERT_TRUE(c.errors.empty()) << describe(c.errors);
  EXPECT_EQ(c.assets, 3);
  AssetStore& store = AssetStore::instance();
  // The store's root becomes the folder that holds catalogue.json, which is what the relative file
  // names are joined to.
  EXPECT_EQ(store.root(), folder.path());
  const AssetEntry* sprite = store.entry("letters/1/outline");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->kind, "sprite");
  EXPECT_EQ(sprite->file, "sprites/letters/1/outline.png");
  EXPECT_EQ(sprite->width, 512);
  EXPECT_EQ(sprite->height, 256);
  // The entry keeps the file name as it was written; the root is only put in front when
  // asset_file_path is asked.
  EXPECT_EQ(asset_file_path(*sprite), folder.path() + "/sprites/letters/1/outline.png");
  ASSERT_NE(store.entry("voice/en/alif"), nullptr);
  EXPECT_DOUBLE_EQ(store.entry("voice/en/alif")->length, 1.25);
  ASSERT_EQ(c.scenes.size(), 2u);
  EXPECT_EQ(c.scenes[0].name, "Splash");
  EXPECT_EQ(c.scenes[1].file, "scenes/menu.json");

  // A template listed in the catalogue is found by its resource path.
  World w;
  // The lookup uses the asset id, while the object's name comes from inside the template file, so
  // "Panel7" shows that the file was read.
  Object* panel = Resources::instantiate("AnimalPrefabs/AlphabetPiecepanal7");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->name(), "Panel7");
}

TEST_F(CatalogueLoading, WrongEntriesAreReportedAndSkippedAndTheRestLoads) {
  std::string path = folder.write("catalogue.json", R"({
    "assets": [
      {"id": "ok/one", "kind": "blob", "file": "one.bin"},
      {"kind": "blob", "file": "no-id.bin"},
      {"id": "no/kind", "file": "x.bin"},
      {"id": "bad/width", "kind": "sprite", "file": "w.png", "width": "wide"},
      {"id": "bad/length", "kind": "clip", "file": "l.ogg", "length": "long"},
      "just a string",
      {"id": "ok/two", "kind": "blob", "file": "two.bin"},
      {"id": "ok/one", "kind": "blob", "file": "one-again.bin"}
    ],
    "scenes": [{"name": "A", "file": "a.json"}, {"name": "B"}, {"name": "C", "file": "c.json"}]
  })");
  Catalogue c = load_catalogue(path);
  struct Expected {
    const char* where;
    const char* field;
  };
  // A problem is placed by the entry's id once that is known and by its position in the list
  // otherwise. The entry without an id is therefore assets[1], while the bad width is reported
  // under "bad/width". The field is empty when the entry as a whole is wrong, as with the bare
  // string at assets[5].
  const Expected expected[] = {
      {"assets[1]", "id"}, {"assets[2]", "kind"}, {"bad/width", "width"}, {"bad/length", "length"},
      {"assets[5]", ""},   {"ok/one", "id"},      {"scenes[1]", ""},
  };
  for (const Expected& e : expected) {
    bool found = false;
    // Errors are matched in any order; the size check after the loop is what rules out extra ones.
    for (const ContentError& got : c.errors)
      found |= got.file == path && got.object_path == e.where && got.field == e.field;
    EXPECT_TRUE(found) << e.where << " [" << e.field << "]; got:\n" << describe(c.errors);
  }
  EXPECT_EQ(c.errors.size(), std::size(expected)) << describe(c.errors);
  AssetStore& store = AssetStore::instance();
  // One bad property drops the whole entry, so an asset never sits in the store with a width of 0
  // in place of "wide".
  EXPECT_FALSE(store.known("bad/width"));
  EXPECT_FALSE(store.known("no/kind"));
  ASSERT_NE(store.entry("ok/two"), nullptr);
  // A repeated id is reported, yet the later entry replaces the earlier one.
  EXPECT_EQ(store.entry("ok/one")->file, "one-again.bin");
  // The broken scene keeps its place so C stays at build index 2.
  ASSERT_EQ(c.scenes.size(), 3u);
  EXPECT_EQ(c.scenes[2].name, "C");
}

// A file entry that names a folder (or is cut short to one by a NUL) is an
// asset that is not there: nothing to show, and the game goes on.
TEST_F(CatalogueLoading, AnEntryWhoseFileIsAFolderLoadsNothingAndStopsNothing) {
  folder.write("templates/real.json", R"({"objects": [{"name": "Real"}]})");
  std::string path = folder.write("catalogue.json", R"({
    "assets": [
      {"id": "t/dot", "kind": "template", "file": "."},
      {"id": "t/folder", "kind": "template", "file": "templates"},
      {"id": "t/nul", "kind": "template", "file": "templates\u0000/real.json"},
      {"id": "t/real", "kind": "template", "file": "templates/real.json"}
    ]
  })");
  Catalogue c = load_catalogue(path);
  ASSERT_TRUE(c.errors.empty()) << describe(c.errors);
  AssetStore& store = AssetStore::instance();
  // The catalogue load does not look at the files, so these entries give no error there and only
  // find comes back empty. In "t/nul" the JSON escape becomes a real NUL, and a call that takes a
  // C string would see just "templates", the folder.
  for (const char* id : {"t/dot", "t/folder", "t/nul"}) EXPECT_EQ(store.find(id), nullptr) << id;
  EXPECT_NE(store.find("t/real"), nullptr);
}

TEST_F(CatalogueLoading, UnreadableOrBrokenCatalogueIsReported) {
  Catalogue missing = load_catalogue(folder.path() + "/none.json");
  ASSERT_EQ(missing.errors.size(), 1u);
  EXPECT_EQ(missing.assets, 0);
  Catalogue broken = load_catalogue(folder.write("catalogue.json", "{\"assets\": [\n  {\"id\": }\n]}"));
  ASSERT_EQ(broken.errors.size(), 1u);
  // The text has a line break before the entry with no value, so the parser stops on the second
  // line.
  EXPECT_EQ(broken.errors[0].line, 2);
  Catalogue no_list = load_catalogue(folder.write("catalogue.json", "{\"assets\": 3}"));
  ASSERT_EQ(no_list.errors.size(), 1u);
  // This text is valid JSON of the wrong shape, so the problem is placed by field and not by line.
  EXPECT_EQ(no_list.errors[0].field, "assets");
}

}  // namespace
}  // namespace engine
