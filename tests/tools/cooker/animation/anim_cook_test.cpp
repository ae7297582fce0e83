// The animation stage of the cooker: what it makes of the real content, what
// stops it, and that it only rewrites what changed.
#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "engine/platform/log.h"
#include "tests/tools/cooker/animation/crab_test_support.h"
#include "tools/cooker/stages.h"

namespace {

using namespace crab_testing;
using cooker::CookContext;
using cooker::CookedAsset;
using cooker::CookError;

// Binary mode keeps line ends untranslated, so the comparison with cooked_form is byte for byte. A
// file that can't be opened reads as an empty string, which never equals a cooked form because
// that ends in a newline; a missing output therefore fails the comparison instead of passing
// quietly.
std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What ships for a JSON source: the document the game parses from it, compact, comments gone.
std::string cooked_form(const fs::path& source) { return read_json(source).dump() + "\n"; }

// Each test cooks a content folder into `out` and then looks at the returned assets, the files
// written or the error thrown. gtest builds the fixture anew for every test, so `out` and `echo_`
// are not shared between tests.
class AnimCook : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log belongs to the whole process, so its echo setting is saved before it is switched off
    // and put back in TearDown. Read after the switch, it would restore false and silence the
    // tests that follow.
    echo_ = engine::log().echo();
    engine::log().set_echo(false);  // broken files are reported on the way out too
  }
  void TearDown() override { engine::log().set_echo(echo_); }

  // Cooks `content` and returns the error it stops with; fails when it does not stop.
  CookError cook_error(const fs::path& content) {
    // Only CookError counts as a proper stop: an exception of another type leaves this method and
    // fails the test by itself. When nothing is thrown the failure is recorded but not fatal, and
    // the caller goes on with an empty error.
    try {
      cooker::cook_animations(CookContext{content, out.path()});
    } catch (const CookError& e) {
      return e;
    }
    ADD_FAILURE() << "the cook did not stop";
    return {};
  }

  TempFolder out;
  bool echo_ = true;
};

TEST_F(AnimCook, CooksTheCrabsClipsMachineAndTemplate) {
  const auto assets = cooker::cook_animations(CookContext{content_dir(), out.path()});
  std::map<std::string, CookedAsset> by_id;
  // emplace refuses a key that is already there, so two assets cooked under one id fail here.
  for (const auto& a : assets) EXPECT_TRUE(by_id.emplace(a.id, a).second) << "twice: " << a.id;

  for (const auto& s : crab_states()) {
    SCOPED_TRACE(s.name);
    auto it = by_id.find("anim/crab/" + s.name);
    // Fatal on purpose, since the iterator is dereferenced below.
    ASSERT_NE(it, by_id.end());
    EXPECT_EQ(it->second.kind, "animation");
    EXPECT_EQ(it->second.file, "animations/anim/crab/" + s.name + ".json");
    // The expected length is the authored one, so every crab clip has to state "length"; without
    // it the conversion from null would throw.
    EXPECT_NEAR(it->second.length, read_json(clip_file(s.name))["length"].get<double>(), 1e-6);
    EXPECT_EQ(read_bytes(out.path() / it->second.file), cooked_form(clip_file(s.name)));
  }
  ASSERT_TRUE(by_id.count("machines/crab"));
  // operator[] adds an empty asset for an unknown id, so the count check above has to come first.
  EXPECT_EQ(by_id["machines/crab"].kind, "state_machine");
  EXPECT_EQ(read_bytes(out.path() / by_id["machines/crab"].file), cooked_form(machine_file()));
  // A template's id is the path the game loads it by.
  ASSERT_TRUE(by_id.count("Crab"));
  EXPECT_EQ(by_id["Crab"].kind, "template");
  EXPECT_EQ(by_id["Crab"].file, "templates/Crab.json");
  EXPECT_EQ(read_bytes(out.path() / "templates/Crab.json"), cooked_form(template_file()));
}

TEST_F(AnimCook, LengthDefaultsToTheLastKeyAndTemplatesKeepTheirFolders) {
  TempFolder content;
  content.write("animations/fish/swim.json", R"({"loop": true, "tracks": [
    {"path": "Tail", "property": "rotation", "keys": [[0, 0], [0.75, 10]]}]})");
  content.write("templates/AnimalPrefabs/AlphabetPiecepanal7.json", R"({"objects": [{"name": "Panel"}]})");
  const auto assets = cooker::cook_animations(CookContext{content.path(), out.path()});
  // The checks below go by index, so they also fix the order of the result: the clip comes before
  // the template.
  ASSERT_EQ(assets.size(), 2u);
  EXPECT_EQ(assets[0].id, "fish/swim");
  // The clip gives no "length", and its last key is at 0.75 s.
  EXPECT_NEAR(assets[0].length, 0.75, 1e-6);
  EXPECT_EQ(assets[1].id, "AnimalPrefabs/AlphabetPiecepanal7");
  EXPECT_EQ(assets[1].file, "templates/AnimalPrefabs/AlphabetPiecepanal7.json");
  EXPECT_TRUE(fs::exists(out.path() / assets[1].file));
}

TEST_F(AnimCook, BrokenJsonStopsTheCookAtItsLine) {
  TempFolder content;
  // The comment is row 1, the opening brace row 2 and the misspelt `tru` row 3. The reported row
  // matches the source only if dropping the comment keeps its line break.
  const fs::path file = content.write("animations/anim/crab/idle.json",
                                      "// a comment is fine\n{\"length\": 1,\n \"loop\": tru,\n \"tracks\": []}\n");
  CookError e = cook_error(content.path());
  EXPECT_EQ(e.file, file.string());
  EXPECT_EQ(e.row, 3);
}

TEST_F(AnimCook, ContentTheGameWouldSkipStopsTheCookNamingTheFile) {
  struct Case {
    const char* what;
    const char* file;
    const char* text;
    const char* message_part;
  };
  // Each case is the single file of its content folder, so whatever it refers to is absent: the
  // fish machine, for instance, names a clip that no file there provides. `message_part` is the
  // piece of the message that points to the fault, such as "key 0" for the first key, where scale
  // has one number instead of an [x, y] pair.
  const Case cases[] = {
      {"unknown property", "animations/a/wave.json",
       R"({"tracks": [{"path": "Claw", "property": "colour", "keys": [[0, 1]]}]})", "property"},
      {"key with the wrong axes", "animations/a/wave.json",
       R"({"tracks": [{"path": "Claw", "property": "scale", "keys": [[0, 1]]}]})", "key 0"},
      {"a clip with no tracks", "animations/a/wave.json", R"({"length": 1})", "track"},
      {"a sprite with no art", "animations/a/wave.json",
       R"({"tracks": [{"path": "Eye", "property": "sprite", "keys": [[0, "art/crab/eye_sideways"]]}]})",
       "art/crab/eye_sideways"},
      {"a machine with a missing clip", "animations/machines/fish.json",
       R"({"states": [{"name": "swim", "clip": "anim/fish/swim"}]})", "anim/fish/swim"},
      {"a transition to no state", "animations/machines/fish.json",
       R"({"states": [{"name": "swim"}], "transitions": [{"from": "*", "to": "dive", "trigger": "go"}]})", "dive"},
      {"a machine with no states", "animations/machines/fish.json", R"({"states": []})", "state"},
      {"a template with two roots", "templates/Two.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})", "one root"},
      {"a template without objects", "templates/None.json", R"({"children": []})", "objects"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder per case, or the broken file of an earlier case would stop the cook first.
    TempFolder content;
    const fs::path file = content.write(c.file, c.text);
    CookError e = cook_error(content.path());
    EXPECT_EQ(e.file, file.string());
    EXPECT_NE(e.message.find(c.message_part), std::string::npos) << e.message;
  }
}

TEST_F(AnimCook, RewritesOnlyWhatChangedUnlessForced) {
  TempFolder content;
  const fs::path a =
      content.write("animations/a.json", R"({"tracks": [{"property": "scale", "keys": [[0, [1, 1]]]}]})");
  const fs::path b =
      content.write("animations/b.json", R"({"tracks": [{"property": "scale", "keys": [[0, [1, 1]]]}]})");
  CookContext ctx{content.path(), out.path()};
  cooker::cook_animations(ctx);
  const fs::path cooked_a = out.path() / "animations/a.json", cooked_b = out.path() / "animations/b.json";
  // Mark the cooked files so a rewrite shows, and make them newer than their sources.
  const auto later = fs::file_time_type::clock::now() + std::chrono::hours(1);
  // The temporary stream closes at the end of the statement, so the space is on disk before
  // last_write_time sets the date; a later close could move the date again. The extra space is
  // what tells an untouched file from a rewritten one.
  std::ofstream(cooked_a, std::ios::app) << " ";
  std::ofstream(cooked_b, std::ios::app) << " ";
  fs::last_write_time(cooked_a, later);
  fs::last_write_time(cooked_b, later);
  // Now `a` is a minute newer than its cooked file, while `b` is about an hour older than its own,
  // so just `a` is due.
  fs::last_write_time(a, later + std::chrono::minutes(1));  // a changed since

  cooker::cook_animations(ctx);
  EXPECT_EQ(read_bytes(cooked_a), cooked_form(a));
  EXPECT_NE(read_bytes(cooked_b), cooked_form(b)) << "an up-to-date file was rewritten";

  // The cooked `b` still carries the added space and is still newer than its source, so nothing
  // but `force` can bring it back to the cooked form.
  ctx.force = true;
  cooker::cook_animations(ctx);
  EXPECT_EQ(read_bytes(cooked_b), cooked_form(b));
}

}  // namespace
