// The scene stage: the repeat, include and inline-template constructs expand
// as documented, mistakes stop the cook naming the file, and the expanded
// scenes are checked with the engine's content loader before they are written.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/type_description.h"
#include "tests/tools/cooker/cooker_test_support.h"
#include "tools/cooker/cook_context.h"
#include "tools/cooker/scenes/scene_check.h"
#include "tools/cooker/scenes/scene_expand.h"
#include "tools/cooker/stages.h"

namespace cooker {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using test_support::TempFolder;

// Gives rows with ordinals 1 to count. Names and glyphs start over after five, so a sixth row
// would be Alif again with ordinal 6. Fields not set here keep their defaults.
LettersTable letters(int count) {
  LettersTable t;
  const char* names[] = {"Alif", "Ba", "Ta", "Tha", "Jeem"};
  const char* glyphs[] = {"ا", "ب", "ت", "ث", "ج"};
  for (int i = 0; i < count; ++i) {
    LetterRow row;
    row.ordinal = i + 1;
    row.letter = glyphs[i % 5];
    row.name_en = names[i % 5];
    row.name_ar = "اسم";
    t.rows.push_back(row);
  }
  return t;
}

// The object at `path`, names from the document's roots; nullptr when none.
const Json* find(const Json& doc, const std::string& path) {
  // Each name in the path is looked up in `list`, which then moves to the children of the object
  // found. The result points into `doc`, so the document must outlive it. An empty path finds
  // nothing.
  const Json* list = &doc.at("objects");
  const Json* found = nullptr;
  std::stringstream parts(path);
  std::string name;
  while (std::getline(parts, name, '/')) {
    // The last object found has no children, yet the path goes on.
    if (!list) return nullptr;
    found = nullptr;
    // The search doesn't stop at a match, so among siblings of the same name the last one wins.
    for (const Json& o : *list)
      if (o.value("name", "") == name) found = &o;
    if (!found) return nullptr;
    list = found->contains("children") ? &found->at("children") : nullptr;
  }
  return found;
}

// Keeps the document's order, which the page tests depend on. An object without a "children" key
// throws here, and a child without a name gives an empty string.
std::vector<std::string> child_names(const Json& o) {
  std::vector<std::string> names;
  for (const Json& c : o.at("children")) names.push_back(c.value("name", ""));
  return names;
}

// GoogleTest builds a new fixture for each test, so parts and templates written by one test are
// gone in the next.
class SceneExpand : public ::testing::Test {
 protected:
  // The sources hold a pointer to the table, so it is a member that is refilled on each call.
  // Parts and templates must be written into `dir` before the scene that names them is expanded.
  Json expand(const std::string& text, int letter_count = 5) {
    table = letters(letter_count);
    SceneSources src{dir.path() / "parts", dir.path() / "templates", &table, {}};
    // The two flags let a parse error throw and let the text hold comments.
    return expand_scene(Json::parse(text, nullptr, true, true), src, "scene.json");
  }
  // Joins file and message so that a case can check either with one search. An empty string means
  // the scene was accepted. Exceptions other than CookError, such as a JSON syntax error, escape
  // and fail the test.
  std::string error_of(const std::string& text) {
    try {
      expand(text);
    } catch (const CookError& e) {
      return e.file + ": " + e.message;
    }
    return "";
  }
  TempFolder dir;
  LettersTable table;
};

TEST_F(SceneExpand, PagesAndLettersRunRightToLeftWithNumbersStayingNumbers) {
  const Json doc = expand(R"({"objects": [{"name": "Strip", "children": [
      {"repeat_pages": {"per_page": 2, "order": "reverse"}, "name": "Page{page}", "children": [
        {"repeat_letters": {"columns": 2, "cell": [300, 350], "direction": "rtl"},
         "name": "Letter{n}", "rect": {"anchored_position": ["{x}", "{y}"]},
         "components": [{"type": "T", "fields": {"ordinal": "{n}", "label": "{name_en} {letter} on {page}",
                                                  "path": "Strip/Page{page}/Letter{n}"}}]}]}]}]})");
  // Five letters, two a page: pages 3, 2, 1 from left to right.
  EXPECT_EQ(child_names(*find(doc, "Strip")), (std::vector<std::string>{"Page3", "Page2", "Page1"}));
  // Letter numbers run on across pages instead of restarting, so page 1 has letters 1 and 2, page
  // 2 has 3 and 4, and page 3 is left with 5.
  EXPECT_EQ(child_names(*find(doc, "Strip/Page1")), (std::vector<std::string>{"Letter1", "Letter2"}));
  EXPECT_EQ(child_names(*find(doc, "Strip/Page3")), (std::vector<std::string>{"Letter5"}));
  const Json& first = *find(doc, "Strip/Page1/Letter1");
  const Json& second = *find(doc, "Strip/Page1/Letter2");
  // Two columns of 300 have their centres 150 either side of the middle. Running right to left,
  // the first letter takes +150 and the second -150. A single row is centred at y 0.
  EXPECT_EQ(first["rect"]["anchored_position"], Json::parse("[150, 0]"));
  EXPECT_EQ(second["rect"]["anchored_position"], Json::parse("[-150, 0]"));
  const Json& fields = (*find(doc, "Strip/Page2/Letter4"))["components"][0]["fields"];
  // A string that is nothing but "{n}" becomes a number, while a variable within longer text, as
  // in the label and path below, is written out as text.
  EXPECT_TRUE(fields["ordinal"].is_number_integer());
  EXPECT_EQ(fields["ordinal"], 4);
  EXPECT_EQ(fields["label"], "Tha ث on 2");
  EXPECT_EQ(fields["path"], "Strip/Page2/Letter4");
}

// Four columns of 100 have their centres at -150, -50, 50 and 150. Five letters need two rows of
// 50, at y 25 and -25, the first row on top.
TEST_F(SceneExpand, AGridCentresItsRowsAndALastShortRowKeepsItsColumns) {
  const Json doc = expand(R"({"objects": [{"name": "Grid", "children": [
      {"repeat_letters": {"columns": 4, "cell": [100, 50]}, "name": "L{n}", "position": ["{x}", "{y}", 0]}]}]})");
  EXPECT_EQ((*find(doc, "Grid/L1"))["position"], Json::parse("[-150, 25, 0]"));
  EXPECT_EQ((*find(doc, "Grid/L4"))["position"], Json::parse("[150, 25, 0]"));
  // The fifth letter is alone in its row but stays in the first column at -150. Centring the short
  // row would have put it at 0.
  EXPECT_EQ((*find(doc, "Grid/L5"))["position"], Json::parse("[-150, -25, 0]"));
}

// The repeated values join the surrounding list itself, after "first", and do not form a nested
// list. With three letters, "sprites" has four entries.
TEST_F(SceneExpand, ARepeatInAListOfValuesGivesOneValuePerLetter) {
  const Json doc = expand(R"({"objects": [{"name": "A", "components": [{"type": "T", "fields": {
      "sprites": ["first", {"repeat_letters": {}, "value": "letters/{n}/colored"}],
      "ordinals": [{"repeat_letters": {}, "value": "{n}"}]}}]}]})",
                          3);
  const Json& fields = (*find(doc, "A"))["components"][0]["fields"];
  EXPECT_EQ(fields["sprites"],
            Json::parse(R"(["first", "letters/1/colored", "letters/2/colored", "letters/3/colored"])"));
  EXPECT_EQ(fields["ordinals"], Json::parse("[1, 2, 3]"));
}

// Covers where each value comes from: the "with" of the include first, then the part's "defaults".
// The part opens with a comment line, so it loads only if comments are skipped in part files too.
TEST_F(SceneExpand, AnIncludeFillsThePartAndTheIncludingKeysLayOverIt) {
  dir.write("parts/label.json", R"(// a label
      {"defaults": {"size": 40, "color": "#000000"},
       "objects": [{"name": "Label", "rect": {"size": [600, 90], "pivot": [0.5, 0.5]},
                    "components": [{"type": "Text", "fields": {"text": "{en}", "size": "{size}", "color": "{color}"}}],
                    "children": [{"name": "Inner"}]}]})");
  const Json doc = expand(R"({"objects": [{"name": "Canvas", "children": [
      {"include": "label", "name": "Play", "with": {"en": "Play", "size": 64},
       "rect": {"anchored_position": [0, -160]}, "components": [{"type": "Button"}], "children": [{"name": "Extra"}]},
      {"repeat_letters": {}, "include": "label", "name": "Name{n}", "with": {"en": "{name_en}"}}]}]})",
                          2);
  const Json& play = *find(doc, "Canvas/Play");
  // The rectangle is merged key by key: size and pivot come from the part, the position from the
  // including object.
  EXPECT_EQ(play["rect"], Json::parse(R"({"size": [600, 90], "pivot": [0.5, 0.5], "anchored_position": [0, -160]})"));
  // Components are added after the part's own, so Text stays at index 0 and Button follows.
  // Children are joined in the same way.
  EXPECT_EQ(play["components"].size(), 2u);
  // "size" is 64 from "with" in place of the default 40, and "color" falls back to its default
  // because "with" leaves it out.
  EXPECT_EQ(play["components"][0]["fields"], Json::parse(R"({"text": "Play", "size": 64, "color": "#000000"})"));
  EXPECT_EQ(child_names(play), (std::vector<std::string>{"Inner", "Extra"}));
  // The letter's variables can be used inside "with": for the second letter "{name_en}" is Ba,
  // which reaches the part as "en".
  EXPECT_EQ((*find(doc, "Canvas/Name2"))["components"][0]["fields"]["text"], "Ba");
}

// Overrides are keyed by component type and change the fields of that component on the template's
// root. The rest of the template, such as its size and its Rig child, is kept.
TEST_F(SceneExpand, AnInlinedTemplateTakesOtherComponentFields) {
  dir.write("templates/Crab.json", R"({"objects": [{"name": "Crab", "rect": {"size": [300, 220]},
      "components": [{"type": "AnimationStateMachine", "fields": {"machine": "machines/crab", "speed": 1}}],
      "children": [{"name": "Rig"}]}]})");
  const Json doc =
      expand(R"({"objects": [{"inline_template": "Crab", "name": "Dancer", "rect": {"anchored_position": [5, 6]},
      "component_fields": {"AnimationStateMachine": {"machine": null, "speed": 2}}}]})");
  const Json& crab = *find(doc, "Dancer");
  // The null must stay in the result as a value. A JSON merge patch would remove the key instead.
  EXPECT_EQ(crab["components"][0]["fields"], Json::parse(R"({"machine": null, "speed": 2})"));
  EXPECT_EQ(crab["rect"]["size"], Json::parse("[300, 220]"));
  EXPECT_EQ(crab["rect"]["anchored_position"], Json::parse("[5, 6]"));
  EXPECT_EQ(child_names(crab), std::vector<std::string>{"Rig"});
}

// The three files are written once and shared by the cases. "loop" includes itself, so without a
// limit its expansion would never end. The misspelt variable sits in typo.json, and the error must
// name that part and not the scene including it.
TEST_F(SceneExpand, MistakesStopTheCookNamingTheFileTheyAreIn) {
  dir.write("parts/loop.json", R"({"objects": [{"include": "loop"}]})");
  dir.write("parts/typo.json", R"({"objects": [{"name": "{nmae}"}]})");
  dir.write("templates/Crab.json", R"({"objects": [{"name": "Crab"}]})");
  struct Case {
    const char* scene;
    const char* expected;  // a piece of the message
  };
  for (const Case& c : {
           Case{R"({"objects": [{"name": "Letter{n}"}]})", "scene.json: \"name\": no variable {n} here"},
           Case{R"({"objects": [{"include": "typo"}]})", "typo.json: \"name\": no variable {nmae}"},
           Case{R"({"objects": [{"include": "missing"}]})", "no part \"missing\""},
           Case{R"({"objects": [{"include": "loop"}]})", "include each other without end"},
           Case{R"({"objects": [{"name": "a{b"}]})", "an unclosed \"{\""},
           Case{R"({"objects": [{"repeat_pages": {}}]})", "needs \"per_page\""},
           Case{R"({"objects": [{"repeat_letters": {"direction": "up"}}]})", "direction is \"ltr\" or \"rtl\""},
           Case{R"({"objects": [{"inline_template": "Crab", "component_fields": {"Image": {}}}]})",
                "has no Image on its root"},
           Case{R"({"things": []})", "a scene is {\"objects\": [...]}"},
       }) {
    // A scene that is wrongly accepted gives an empty string, which contains none of the expected
    // pieces, so it fails here as well.
    const std::string error = error_of(c.scene);
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.scene << "\n  gave: " << error;
  }
}

// The check loads the expanded scene with the engine's loader: engine types
// are checked to their fields, game types by their description.
class SceneCheckTest : public ::testing::Test {
 protected:
  // Runs once before the suite's first test, since the registered types are shared by the whole
  // process. The described type has a whole number, a reference to a Button and one operation,
  // which the cases below use rightly and wrongly.
  static void SetUpTestSuite() {
    // A described type no binary registers (the board tests register the
    // real game types in this process).
    ASSERT_TRUE(engine::register_described_types(Json::parse(R"({"types": {"MenuToCome":
        {"fields": {"x": "int", "play": "component Button"}, "operations": ["GamePlayLoad"]}}})"))
                    .empty());
  }
  // Returns the message of the first problem thrown, or an empty string when the scene passes. The
  // sprite is written before cooked_assets looks at the folder. Scenes name it "art/ui/play",
  // without the "sprites" folder or the extension.
  std::string problem_with(const std::string& scene) {
    out.write("sprites/art/ui/play.png", "not read");
    SceneCheck check{out.path(), cooked_assets(out.path())};
    try {
      check_scene(Json::parse(scene), "menu.json", check);
    } catch (const CookError& e) {
      // An EXPECT because GoogleTest's fatal ASSERT macros can't be used in a function that
      // returns a value.
      EXPECT_EQ(e.file, "menu.json");
      return e.message;
    }
    return "";
  }
  TempFolder out;
};

// The button's action reaches an object in another root by name, then a component on it and an
// operation the description lists. It is the valid pattern that several cases of the next test
// break in one place.
TEST_F(SceneCheckTest, AcceptsKnownAssetsAndDescribedGameTypes) {
  EXPECT_EQ(problem_with(R"({"objects": [{"name": "Menu", "components": [{"type": "MenuToCome", "fields": {"x": 1}}]},
      {"name": "Play", "rect": {"size": [200, 200]}, "components": [{"type": "Image", "fields": {"sprite": "art/ui/play"}},
       {"type": "Button", "fields": {"on_click": [{"target": "Menu", "component": "MenuToCome", "operation": "GamePlayLoad"}]}}]}]})"),
            "");
}

// Each scene parses as JSON and has the right overall shape, with one wrong name or value in it.
// The message must quote the wrong name, or say which kind of value was wanted.
TEST_F(SceneCheckTest, ReportsWhatTheGameWouldSkip) {
  struct Case {
    const char* scene;
    const char* expected;
  };
  for (
      const Case& c : {
          // The only sprite in the folder is "art/ui/play", so two swapped letters are enough to
          // name nothing.
          Case{
              R"({"objects": [{"name": "P", "components": [{"type": "Image", "fields": {"sprite": "art/ui/plya"}}]}]})",
              "no asset \"art/ui/plya\""},
          Case{R"({"objects": [{"name": "P", "components": [{"type": "Imgae"}]}]})", "[Imgae]: unknown component type"},
          Case{R"({"objects": [{"name": "P", "components": [{"type": "Image", "fields": {"colour": "#fff"}}]}]})",
               "Image has no field \"colour\""},
          Case{R"({"objects": [{"name": "P", "components": [{"type": "Button", "fields": {"on_click": [
                {"target": "Nowhere", "operation": "Click"}]}}]}]})",
               "no object at \"Nowhere\""},
          Case{R"({"objects": [{"name": "P", "components": [{"type": "Button", "fields": {"on_click": [
                {"target": "P", "component": "Button", "operation": "Clack"}]}}]}]})",
               "Button has no operation \"Clack\""},
          // A game type as described: its fields, their values and its operations.
          Case{R"({"objects": [{"name": "P", "components": [{"type": "MenuToCome", "fields": {"y": 1}}]}]})",
               "MenuToCome has no field \"y\""},
          Case{R"({"objects": [{"name": "P", "components": [{"type": "MenuToCome", "fields": {"x": "one"}}]}]})",
               "[MenuToCome.x]: expected a whole number"},
          Case{R"({"objects": [{"name": "P", "components": [{"type": "MenuToCome", "fields": {"play": "P"}}]}]})",
               "has no component of the wanted type"},
          Case{R"({"objects": [{"name": "P", "components": [{"type": "MenuToCome"}, {"type": "Button", "fields":
                {"on_click": [{"target": "P", "component": "MenuToCome", "operation": "GamePlayLaod"}]}}]}]})",
               "MenuToCome has no operation \"GamePlayLaod\""},
      }) {
    const std::string message = problem_with(c.scene);
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.scene << "\n  gave: " << message;
  }
}

// Laid out on the 1920 x 1080 canvas, whatever a child presses is at least
// 120 x 120: a button's rectangle, or its colliders when it has any (switched
// on or not), which may be bigger than what it shows.
TEST_F(SceneCheckTest, EveryPressAreaSuitsASmallFinger) {
  struct Case {
    const char* object;    // one child of a stretched canvas
    const char* expected;  // part of the problem; empty when none
  };
  // The sizes are those after layout. Half spans 0.05 of 1920, which is 96, and the full height of
  // 1080. Small is 200 scaled by 0.5, so 100. One short side is enough to fail, as 119 x 300
  // shows, while exactly 120 passes. The 60 x 60 button passes through its 130 x 125 collider, and
  // the collider on D is measured although it is disabled and there is no button.
  for (const Case& c : {
           Case{R"({"name": "B", "rect": {"size": [120, 120]}, "components": [{"type": "Button"}]})", ""},
           Case{R"({"name": "B", "rect": {"size": [119, 300]}, "components": [{"type": "Button"}]})",
                "Canvas/B: the button is 119 x 300"},
           Case{R"({"name": "B", "rect": {"size": [60, 60]}, "components": [{"type": "Button"},
                {"type": "BoxCollider", "fields": {"fit_rect": false, "size": [130, 125]}}]})",
                ""},
           Case{R"({"name": "D", "rect": {"size": [300, 90]}, "components": [
                {"type": "BoxCollider", "enabled": false}]})",
                "Canvas/D: its collider is 300 x 90"},
           Case{R"({"name": "Half", "rect": {"anchor_min": [0, 0], "anchor_max": [0.05, 1], "anchored_position": [0, 0],
                "size": [0, 0]}, "components": [{"type": "Button"}]})",
                "the button is 96 x 1080"},
           Case{R"({"name": "Small", "rect": {"size": [200, 200]}, "scale": [0.5, 0.5, 1], "components": [
                {"type": "Button"}]})",
                "the button is 100 x 100"},
       }) {
    // The object is placed directly under the canvas, so its anchors are fractions of the full
    // 1920 x 1080.
    const std::string scene =
        std::string(R"({"objects": [{"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}],
        "children": [)") +
        c.object + "]}]}";
    const std::string message = problem_with(scene);
    // The empty case needs its own comparison: searching for an empty string succeeds in any
    // message, so a reported problem would go unnoticed.
    if (*c.expected == 0)
      EXPECT_EQ(message, "") << c.object;
    else
      EXPECT_NE(message.find(c.expected), std::string::npos) << c.object << "\n  gave: " << message;
  }
}

// Runs the whole stage on folders, first with a build list that matches the scenes and then with
// one that doesn't. The context points to the table, which has to stay alive for both runs.
TEST(SceneStage, WritesEachSceneAndInsistsTheBuildListNamesOnlyCookedOnes) {
  TempFolder content, out;
  content.write("scenes/menu.json", R"({"objects": [{"repeat_letters": {}, "name": "L{n}"}]})");
  content.write("scenes/build_list.json", R"({"scenes": [{"name": "Menu", "file": "scenes/menu.json"}]})");
  // Stands for the output of an earlier cook. No source matches it, so the stage has to delete it.
  out.write("scenes/gone.json", "{}");
  LettersTable table = letters(3);
  CookContext ctx{content.path(), out.path(), &table};
  EXPECT_TRUE(cook_scenes(ctx).empty());
  std::ifstream in(out.path() / "scenes/menu.json");
  const Json cooked = Json::parse(in);
  // One repeated object and three letters give three root objects, which shows that the written
  // file is the expanded scene and not a copy of its source.
  EXPECT_EQ(cooked["objects"].size(), 3u);
  EXPECT_FALSE(fs::exists(out.path() / "scenes/gone.json")) << "a scene whose source is gone stays loadable";

  // The source is still menu.json, so the list now names a scene that is never cooked.
  content.write("scenes/build_list.json", R"({"scenes": [{"name": "Menu", "file": "scenes/main.json"}]})");
  try {
    cook_scenes(ctx);
    // Reached only when cook_scenes returns without throwing.
    ADD_FAILURE() << "a build list naming no cooked scene was accepted";
  } catch (const CookError& e) {
    // The error must point to the build list, where the wrong name stands, and quote the path that
    // matches no scene.
    EXPECT_NE(e.file.find("build_list.json"), std::string::npos);
    EXPECT_NE(e.message.find("scenes/main.json"), std::string::npos) << e.message;
  }
}

}  // namespace
}  // namespace cooker
