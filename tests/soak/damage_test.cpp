// Each damaged copy differs from the original at its one spot and nowhere
// else, and the spots cover every object, component, field and reference.
#include "tests/soak/damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/soak/content_mirror.h"
#include "tests/support/temp_folder.h"

namespace game::soak {
namespace {

using Json = nlohmann::json;

// Has a rect, an active flag, a template instance, fields that are numbers, strings, flags and
// lists, and the key a/b, which has to be escaped in a pointer. The counts in the first test
// depend on its exact contents.
const Json kScene = Json::parse(R"({"objects": [
  {"name": "Canvas", "rect": {"size": [1920, 1080]},
   "components": [{"type": "Canvas", "fields": {"reference_resolution": [1920, 1080]}}],
   "children": [
     {"name": "Play", "active": true,
      "components": [{"type": "Image", "fields": {"sprite": "art/ui/play", "raycast_target": true}},
                     {"type": "Button", "fields": {"interactable": true}}]},
     {"template": "Boards/Frame", "name": "Frame"}
   ]},
  {"name": "Menu", "components": [{"type": "MainManu", "fields": {"CrossObj": ["Canvas/A", "Canvas/B", "Canvas/C"], "a/b": 1}}]}
]})");

// True for the spot and for what lies below it. The slash check keeps apart neighbours that share
// a prefix: /objects/10 starts with /objects/1 but isn't under it.
bool is_under(const std::string& path, const std::string& spot) {
  return path == spot ||
         (path.size() > spot.size() && path.compare(0, spot.size(), spot) == 0 && path[spot.size()] == '/');
}

TEST(DamageSites, CoverEveryObjectComponentAndField) {
  const std::vector<Damage> sites = damage_sites(kScene, "scenes/menu.json");
  std::map<DamageKind, int> kinds;
  for (const Damage& d : sites) ++kinds[d.kind];
  EXPECT_EQ(kinds[DamageKind::CutFile], 1);
  // Canvas, Play, Frame and Menu: children and template instances count as objects too.
  EXPECT_EQ(kinds[DamageKind::RemoveObject], 4);
  EXPECT_EQ(kinds[DamageKind::RemoveComponent], 4);
  EXPECT_EQ(kinds[DamageKind::MissingTemplate], 1);
  // Six fields and the canvas's rect.
  EXPECT_EQ(kinds[DamageKind::RemoveField], 7);
  // The fields, the rect and Play's active flag.
  EXPECT_EQ(kinds[DamageKind::WrongType], 8);
  // The sprite id, one entry of the cross list, and the four type names.
  EXPECT_EQ(kinds[DamageKind::DanglingReference], 6);
  // reference_resolution and CrossObj. The rect's size is a list as well, but a rect is listed as
  // one spot and isn't searched.
  EXPECT_EQ(kinds[DamageKind::ShortList], 2);
  EXPECT_EQ(kinds[DamageKind::EmptyList], 2);
}

// Compares each copy with the original by JSON diff, whose operations carry the pointer of what
// changed, so a stray change shows up as a path outside the spot.
TEST(DamageSites, EachCopyChangesItsSpotOnly) {
  const std::string text = kScene.dump(1);
  for (const Damage& d : damage_sites(kScene, "scenes/menu.json")) {
    const std::string damaged = apply(d, text, kScene);
    if (d.kind == DamageKind::CutFile) {
      // With exceptions off, parse() reports bad text as a discarded value, which is what half a
      // document must give.
      EXPECT_TRUE(Json::parse(damaged, nullptr, false).is_discarded()) << d.describe();
      continue;
    }
    const Json patch = Json::diff(kScene, Json::parse(damaged));
    ASSERT_FALSE(patch.empty()) << d.describe() << " changed nothing";
    // A removal from a list shifts the entries after it; those are the same spot's parent.
    const std::string spot = d.element >= 0 ? d.pointer + "/" + std::to_string(d.element) : d.pointer;
    const std::string parent = Json::json_pointer(spot).parent_pointer().to_string();
    for (const Json& op : patch) {
      const std::string path = op["path"].get<std::string>();
      const bool removal = d.kind == DamageKind::RemoveObject || d.kind == DamageKind::RemoveComponent ||
                           d.kind == DamageKind::ShortList;
      // Removing /objects/0 makes the diff turn entry 0 into the old entry 1 and drop entry 1, so
      // paths anywhere under /objects have to be allowed. A removed field gets no such room, as
      // object keys don't shift.
      EXPECT_TRUE(is_under(path, spot) || (removal && is_under(path, parent)))
          << d.describe() << " also changed " << op.dump();
    }
  }
}

TEST(DamageSites, CatalogueEntriesLoseTheirEntryOrTheirFile) {
  const Json catalogue = Json::parse(R"({"assets": [
      {"id": "art/ui/play", "kind": "sprite", "file": "sprites/play.png"},
      {"id": "Boards/Frame", "kind": "template", "file": "templates/Boards/Frame.json"}],
    "scenes": [{"name": "Menu", "file": "scenes/menu.json"}]})");
  const std::vector<Damage> sites = damage_catalogue_sites(catalogue, "catalogue.json");
  // Two for each of the two assets, two for the scene, and one for the template's own file.
  ASSERT_EQ(sites.size(), 7u);
  // A template is read as a file of its own: it can be cut short too.
  EXPECT_EQ(std::count_if(sites.begin(), sites.end(),
                          [](const Damage& d) {
                            return d.kind == DamageKind::CutFile && d.file == "templates/Boards/Frame.json";
                          }),
            1);
  const Damage missing{"catalogue.json", DamageKind::MissingAssetFile, "/assets/0/file"};
  EXPECT_EQ(Json::parse(apply(missing, catalogue.dump(), catalogue))["assets"][0]["file"], "missing/sprites/play.png");
  const Damage gone{"catalogue.json", DamageKind::RemoveAsset, "/assets/0"};
  EXPECT_EQ(Json::parse(apply(gone, catalogue.dump(), catalogue))["assets"].size(), 1u);
}

// A file that can't be opened reads as an empty string, so the comparisons below fail instead of
// throwing.
std::string read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ContentMirror, SwapsOneFileAndLeavesTheOriginalAlone) {
  test_support::TempFolder original("mirror-test");
  std::filesystem::create_directories(original.path() / "scenes");
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // mirror is made and read.
  std::ofstream(original.path() / "catalogue.json") << R"({"assets": []})";
  std::ofstream(original.path() / "scenes" / "menu.json") << R"({"objects": []})";

  ContentMirror mirror(original.path() / "catalogue.json");
  const std::filesystem::path copy = mirror.catalogue().parent_path() / "scenes" / "menu.json";
  EXPECT_EQ(read(copy), R"({"objects": []})");
  mirror.replace("scenes/menu.json", "{broken");
  EXPECT_EQ(read(copy), "{broken");
  // Had the swap been written through the link, the original would hold the broken text too.
  EXPECT_EQ(read(original.path() / "scenes" / "menu.json"), R"({"objects": []})");
  // Replacing another file first puts this one back.
  mirror.replace("catalogue.json", "{}");
  EXPECT_EQ(read(copy), R"({"objects": []})");
  // The catalogue is the swapped file by now, so this brings back its link and the next read
  // reaches the original text.
  mirror.restore();
  EXPECT_EQ(read(mirror.catalogue()), R"({"assets": []})");
  EXPECT_EQ(read(original.path() / "catalogue.json"), R"({"assets": []})");
}

}  // namespace
}  // namespace game::soak
