// Cooking the visual stages into a scratch folder: the catalogue loads in the
// engine and names every sprite the asset id scheme promises, a second cook
// redoes nothing, and content problems name their file and line.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "engine/core/asset.h"
#include "engine/scene/catalogue.h"
#include "tests/tools/cooker/cooker_test_support.h"
#include "tools/cooker/catalogue_writer.h"
#include "tools/cooker/stage_code.h"
#include "tools/cooker/stages.h"
#include "tools/cooker/visual/art_layout.h"
#include "tools/cooker/visual/image.h"

namespace cooker {
namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;

// Width, height and viewBox agree at 40 by 30, so a cooked copy has a known size to check. The
// filled rectangle gives it visible pixels, which the blank picture check needs.
constexpr const char* kSmallSvg =
    "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\" "
    "viewBox=\"0 0 40 30\">\n  <rect x=\"2\" y=\"2\" width=\"36\" height=\"26\" fill=\"#3a8\"/>\n</svg>\n";

// The real table cut down to the first and the last letter.
LettersTable first_and_last() {
  LettersTable full;
  CookError error;
  EXPECT_TRUE(read_letters_table(testing::content_dir() / "letters.tsv", full, error)) << error.message;
  LettersTable t;
  t.file = full.file;
  // Tests reach the first letter as rows[0] and the last, 28, as rows[1]. The rows are copied
  // whole along with the table's file, so a content error still points into the real letters.tsv.
  t.rows = {full.rows.front(), full.rows.back()};
  return t;
}

std::string read_all(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<CookedAsset> cook_visuals(const CookContext& ctx) {
  std::vector<CookedAsset> all;
  // Each stage returns the assets it is responsible for. Joined together they form the list the
  // catalogue is written from.
  for (auto stage : {cook_svg_art, cook_letter_art, cook_pictures}) {
    auto made = stage(ctx);
    all.insert(all.end(), made.begin(), made.end());
  }
  return all;
}

// Keyed by full path and limited to PNGs, so two snapshots can be compared directly to see which
// pictures were written again in between.
std::map<std::string, fs::file_time_type> file_times(const fs::path& dir) {
  std::map<std::string, fs::file_time_type> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ".png") out[e.path().string()] = e.last_write_time();
  return out;
}

// Sprite ids of the table in content/ASSET_IDS.md, for one letter.
std::vector<std::string> promised_sprites(int n) {
  std::ifstream in(testing::content_dir() / "ASSET_IDS.md");
  std::string line;
  bool in_sprites = false;
  std::vector<std::string> ids;
  // Captures the text between the first pair of backticks in a table row's first cell. Header and
  // separator rows have no backtick there and drop out.
  const std::regex row(R"(^\| `([^`]+)`)");
  while (std::getline(in, line)) {
    // Each second-level heading switches the section on or off, so rows of other tables in the
    // document are ignored. Deeper headings start with three hashes and leave it unchanged.
    if (line.rfind("## ", 0) == 0) in_sprites = line.find("Sprites") != std::string::npos;
    std::smatch m;
    if (!in_sprites || !std::regex_search(line, m, row)) continue;
    std::string pattern = m[1];
    if (pattern.rfind("art/", 0) == 0) continue;      // the hand-made art has ids of its own files
    if (pattern.rfind("tracing/", 0) == 0) continue;  // cooked by the tracing stage, not by the visuals
    pattern = std::regex_replace(pattern, std::regex("<n>"), std::to_string(n));
    // A pattern containing p4_ belongs to the four-piece puzzle and its <k> runs to 4; other
    // numbered patterns run to 3. For letter 28, p4_<k> becomes p4_1 to p4_4.
    const int count = pattern.find("p4_") != std::string::npos ? 4 : 3;
    if (pattern.find("<k>") == std::string::npos) {
      ids.push_back(pattern);
      continue;
    }
    for (int k = 1; k <= count; ++k) ids.push_back(std::regex_replace(pattern, std::regex("<k>"), std::to_string(k)));
  }
  return ids;
}

// Gives each test its own scratch content and output folders with two small SVGs and a two-letter
// table. The real content folder is only read.
class CookerVisual : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.write("content/art/badge.svg", kSmallSvg);
    dir_.write("content/art/ui/knob.svg", kSmallSvg);
    table_ = first_and_last();
    ctx_.content_dir = dir_.path() / "content";
    ctx_.out_dir = dir_.path() / "out";
    // The context holds a pointer to the fixture's table, so a test that edits table_ changes what
    // the next cook sees.
    ctx_.letters = &table_;
    ctx_.vector_art_dir = testing::vector_art_dir();
    // content_dir points at the scratch folder, so these two content files have to be copied there
    // from the real one.
    for (const char* file : {"animal_cuts.tsv", "licences/pictures.txt"})
      dir_.write(std::string("content/") + file, read_all(testing::content_dir() / file));
  }
  TempFolder dir_;
  LettersTable table_;
  CookContext ctx_;
};

TEST_F(CookerVisual, CatalogueLoadsAndNamesEverySpriteOfTheIdScheme) {
  dir_.write(
      "content/scenes/build_list.json",
      R"({"scenes": [{"name": "Splash", "file": "scenes/splash.json"}, {"name": "MainMenu", "file": "scenes/main_menu.json"}]})");
  const auto assets = cook_visuals(ctx_);
  const fs::path catalogue = ctx_.out_dir / "catalogue.json";
  write_catalogue(catalogue, assets, read_build_list(ctx_.content_dir));

  engine::AssetStore& store = engine::AssetStore::instance();
  // The store is shared by the whole process. Clearing it here and at the end keeps entries from
  // leaking between tests.
  store.clear();
  const engine::Catalogue loaded = engine::load_catalogue(catalogue.string());
  EXPECT_TRUE(loaded.errors.empty());
  EXPECT_EQ(loaded.assets, static_cast<int>(assets.size()));
  ASSERT_EQ(loaded.scenes.size(), 2u);
  EXPECT_EQ(loaded.scenes[1].name, "MainMenu");

  // A hand-made picture's id is its path under content without the extension:
  // content/art/ui/knob.svg becomes art/ui/knob.
  std::vector<std::string> ids = {"art/badge", "art/ui/knob"};
  for (int n : {1, 28}) {
    const auto promised = promised_sprites(n);
    // Pins the number of ids parsed, so a reworded table cannot shrink the list and let the loop
    // below pass on fewer sprites.
    EXPECT_EQ(promised.size(), 36u) << "the id table changed: check this test still reads it";
    ids.insert(ids.end(), promised.begin(), promised.end());
  }
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    const engine::AssetEntry* e = store.entry(id);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, "sprite");
    // Decodes the file itself, so the size in the catalogue is compared with the real picture and
    // not merely with what the cooker reported.
    const Image img = load_png(fs::path(store.root()) / e->file);
    ASSERT_GT(img.width, 0) << e->file;
    EXPECT_EQ(img.width, e->width);
    EXPECT_EQ(img.height, e->height);
    EXPECT_FALSE(ink_box(alpha_of(img)).empty()) << "a blank picture";
  }
  EXPECT_EQ(store.entry("art/badge")->width, 40);

  // Everything shipped is named; the sidecars the boards are built from stay in the work folder.
  EXPECT_EQ(unlisted_files(ctx_.out_dir, assets, read_build_list(ctx_.content_dir)), std::vector<std::string>{});
  EXPECT_EQ(store.entry("letters/28/layout"), nullptr);
  EXPECT_FALSE(fs::exists(ctx_.out_dir / "layout"));
  EXPECT_FALSE(fs::exists(ctx_.out_dir / "stamps"));

  // The layout sidecar describes the pieces that were drawn.
  const ArtLayout layout = read_layout(work_folder(ctx_) / "layout" / "letters" / "28.json");
  ASSERT_EQ(layout.pieces.size(), 3u);
  for (const PieceLayout& p : layout.pieces) {
    // Measures the ink again from the cooked PNG, so the sidecar's box is checked against the
    // drawn pixels.
    const Box ink = ink_box(alpha_of(load_png(fs::path(store.root()) / store.entry(p.sprite)->file)));
    EXPECT_EQ(ink.x0, p.box.x0);
    EXPECT_EQ(ink.y1, p.box.y1);
    // The offset from the canvas middle to the ink middle, positive when the ink lies at smaller
    // y. On a canvas 200 high, ink from 120 to 160 gives 100 - 140 = -40.
    EXPECT_DOUBLE_EQ(p.centre_dy, layout.canvas_height / 2.0 - (ink.y0 + ink.y1) / 2.0);
  }
  EXPECT_TRUE(layout.pieces[2].marks);  // ya's two dots below
  store.clear();
}

TEST_F(CookerVisual, SecondCookRedoesNothingAndOneChangedPictureRedoesOnlyItself) {
  const auto first = cook_visuals(ctx_);
  const auto before = file_times(ctx_.out_dir);
  // 2 + 2 * (11 + 8 + 14) = 68. The exact count ensures the time comparisons below cover the full
  // set of pictures.
  ASSERT_EQ(before.size(), 68u);  // 2 SVGs, and per letter 11 letter, 8 animal and 14 picture files

  const auto second = cook_visuals(ctx_);
  // A stage that skips its work must still report its assets, or the catalogue of a repeated cook
  // would lose entries.
  EXPECT_EQ(second.size(), first.size());
  EXPECT_EQ(file_times(ctx_.out_dir), before);

  // Only the table in memory changes and no input file gets a newer time, so the cooker has to
  // notice the different emoji itself. rows[1] and puzzle3[0] correspond to 28/p3_1 in the output.
  table_.rows[1].puzzle3[0].emoji = "\xF0\x9F\x8D\x8B";  // the lemon instead of ya's hand
  cook_visuals(ctx_);
  const auto after = file_times(ctx_.out_dir);
  std::set<std::string> redone;
  for (const auto& [file, time] : after)
    if (time != before.at(file)) redone.insert(fs::relative(file, ctx_.out_dir).generic_string());
  EXPECT_EQ(redone, (std::set<std::string>{"sprites/pictures/28/p3_1.png", "sprites/pictures/28/p3_1_dark.png"}));

  // With force set, every picture must be written again although nothing changed. Times are
  // compared with the latest snapshot, because the lemon cook already replaced two files.
  ctx_.force = true;
  cook_visuals(ctx_);
  for (const auto& [file, time] : file_times(ctx_.out_dir)) EXPECT_NE(time, after.at(file)) << file;
}

TEST_F(CookerVisual, ContentProblemsNameTheirFileAndLine) {
  {
    table_.rows[0].puzzle4[1].emoji = "\xEE\x80\x80";  // U+E000: no picture in the font
    try {
      cook_pictures(ctx_);
      ADD_FAILURE() << "a missing emoji cooked";
    } catch (const CookError& e) {
      EXPECT_EQ(e.file, table_.file.string());
      EXPECT_EQ(e.row, 2);
      EXPECT_NE(e.message.find("goose"), std::string::npos) << e.message;
    }
  }
  {
    const fs::path svg = dir_.write("content/art/marks/no_size.svg",
                                    "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                    "viewBox=\"0 0 10 10\"><rect width=\"5\" height=\"5\"/></svg>\n");
    try {
      cook_svg_art(ctx_);
      ADD_FAILURE() << "an SVG without a size cooked";
    } catch (const CookError& e) {
      EXPECT_EQ(e.file, svg.string());
      // The svg element opens on the second line, after the XML declaration.
      EXPECT_EQ(e.row, 2);
    }
  }
  {
    const fs::path list = dir_.write("content/scenes/build_list.json", "[{\"name\": \"Splash\"}]");
    try {
      read_build_list(ctx_.content_dir);
      ADD_FAILURE() << "a scene without a file was accepted";
    } catch (const CookError& e) {
      EXPECT_EQ(e.file, list.string());
    }
  }
}

TEST(CookerUpToDate, ComparesTheOutputWithEveryInputAndTheStagesCode) {
  TempFolder dir;
  const fs::path a = dir.write("a.txt", "a"), b = dir.write("b.txt", "b"), out = dir.write("out.png", "o");
  // Input times are set relative to the output's own time, so the comparisons need no waiting.
  const auto now = fs::last_write_time(out);
  fs::last_write_time(a, now - std::chrono::hours(2));
  fs::last_write_time(b, now - std::chrono::hours(1));
  EXPECT_TRUE(up_to_date(out, {a, b}));
  EXPECT_TRUE(up_to_date(out, {}));

  // One second is enough to make the output stale, but only for a list that includes b.
  fs::last_write_time(b, now + std::chrono::seconds(1));
  EXPECT_FALSE(up_to_date(out, {a, b})) << "an input newer than the output";
  EXPECT_TRUE(up_to_date(out, {a}));

  EXPECT_FALSE(up_to_date(out, {a, dir.path() / "gone.txt"})) << "an input that cannot be checked";
  EXPECT_FALSE(up_to_date(dir.path() / "never_made.png", {a})) << "no output yet";

  // Made before the stage's code last changed: redo; the same code again changes nothing.
  CookContext ctx;
  ctx.out_dir = dir.path() / "out";
  ctx.work_dir = dir.path() / "work";
  // Puts b back in the past, so from here on only the stage's code record can make the output
  // stale.
  fs::last_write_time(b, now - std::chrono::hours(1));
  begin_stage(ctx, "art", "code one");
  EXPECT_FALSE(up_to_date(out, {a})) << "made by code the stage no longer has";
  const fs::path remade = dir.write("remade.png", "r");
  EXPECT_TRUE(up_to_date(remade, {a})) << "made by the stage's code as it is";
  // Backdates the record to before the output. Beginning the stage again with the same code must
  // leave that time alone; a rewritten record would make the output stale again.
  fs::last_write_time(ctx.work_dir / "code" / "art", now - std::chrono::hours(3));
  begin_stage(ctx, "art", "code one");
  EXPECT_TRUE(up_to_date(out, {a, b})) << "the code did not change since the record";
  begin_stage(ctx, "sounds", "code one");
  EXPECT_FALSE(up_to_date(out, {a})) << "each stage has its own record";
  begin_stage(ctx, "art", "code two");
  EXPECT_FALSE(up_to_date(out, {a})) << "the stage's code changed";
  // The current stage is state shared across calls to up_to_date, so it must be ended before
  // inputs alone decide again.
  end_stage();
  EXPECT_TRUE(up_to_date(out, {a})) << "outside a stage only the inputs count";
}

TEST(CookerWorkFolder, LiesBesideTheOutputAndTakesOverWhatOlderCooksLeftThere) {
  TempFolder dir;
  CookContext ctx;
  // A trailing slash or a dot in the path must not change the folder's name: all three spellings
  // lead to build/content-work.
  for (const char* out : {"build/content", "build/content/", "build/./content"}) {
    ctx.out_dir = dir.path() / out;
    EXPECT_EQ(work_folder(ctx), dir.path() / "build" / "content-work") << out;
  }
  ctx.work_dir = dir.path() / "elsewhere";
  EXPECT_EQ(work_folder(ctx), dir.path() / "elsewhere");

  // An empty work_dir brings back the folder derived from out_dir, which the move below relies on.
  ctx.work_dir.clear();
  ctx.out_dir = dir.path() / "build" / "content";
  dir.write("build/content/stamps/letters/1.txt", "letter 1");
  dir.write("build/content/layout/letters/1.json", "{}");
  dir.write("build/content/voice/.recorded", "voice/ar/letter_1\n");
  dir.write("build/content/voice/ar/letter_1.ogg", "clip");
  dir.write("build/content-work/layout/letters/1.json", "{\"newer\": true}");  // the work folder's own wins
  move_old_work_files(ctx);
  const fs::path work = dir.path() / "build" / "content-work";
  EXPECT_EQ(read_all(work / "stamps" / "letters" / "1.txt"), "letter 1");
  // The older sidecar does not overwrite the one already in the work folder, yet it is still
  // removed from the output, as the layout check below shows.
  EXPECT_EQ(read_all(work / "layout" / "letters" / "1.json"), "{\"newer\": true}");
  EXPECT_EQ(read_all(work / "voice" / ".recorded"), "voice/ar/letter_1\n");
  EXPECT_FALSE(fs::exists(ctx.out_dir / "stamps"));
  EXPECT_FALSE(fs::exists(ctx.out_dir / "layout"));
  // Only the record leaves the voice folder, since the clips beside it are shipped content.
  EXPECT_FALSE(fs::exists(ctx.out_dir / "voice" / ".recorded"));
  EXPECT_TRUE(fs::exists(ctx.out_dir / "voice" / "ar" / "letter_1.ogg")) << "a shipped clip was moved";
}

}  // namespace
}  // namespace cooker
