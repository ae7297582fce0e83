// The command line: what each flag sets, what is refused, and the defaults
// that depend on the machine.
#include "app/options.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app_test_support.h"

namespace app {
namespace {

// The views point at the caller's characters and copy nothing. That works for string literals,
// which last as long as the program; text built at run time would have to outlive the result.
std::vector<std::string_view> argv_of(std::initializer_list<const char*> args) {
  return std::vector<std::string_view>(args.begin(), args.end());
}

TEST(AppOptions, GoodFlagsSetWhatTheySay) {
  struct Case {
    std::vector<std::string_view> args;
    std::function<void(const Options&)> check;
  };
  // Control wins over headless in either order, and a repeated flag is accepted. The seed
  // 18446744073709551615 is the largest 64-bit unsigned value; one more is refused in the next
  // test.
  const Case cases[] = {
      {argv_of({}),
       [](const Options& o) {
         EXPECT_EQ(o.mode, RunMode::Auto);
         EXPECT_FALSE(o.frames);
         EXPECT_FALSE(o.scene);
         // With no flags the mode stays Auto and the optional values stay unset, which lets
         // resolve_options tell a default from a choice.
         EXPECT_FALSE(o.demo);
       }},
      {argv_of({"--window"}), [](const Options& o) { EXPECT_EQ(o.mode, RunMode::Window); }},
      {argv_of({"--headless"}), [](const Options& o) { EXPECT_EQ(o.mode, RunMode::Headless); }},
      {argv_of({"--control"}), [](const Options& o) { EXPECT_EQ(o.mode, RunMode::Control); }},
      {argv_of({"--headless", "--control"}), [](const Options& o) { EXPECT_EQ(o.mode, RunMode::Control); }},
      {argv_of({"--control", "--headless"}), [](const Options& o) { EXPECT_EQ(o.mode, RunMode::Control); }},
      {argv_of({"--window", "--window"}), [](const Options& o) { EXPECT_EQ(o.mode, RunMode::Window); }},
      {argv_of({"--scene", "3"}), [](const Options& o) { EXPECT_EQ(o.scene, 3); }},
      {argv_of({"--scene=0"}), [](const Options& o) { EXPECT_EQ(o.scene, 0); }},
      {argv_of({"--frames", "1"}), [](const Options& o) { EXPECT_EQ(o.frames, 1); }},
      {argv_of({"--frames=120"}), [](const Options& o) { EXPECT_EQ(o.frames, 120); }},
      {argv_of({"--screenshot", "/tmp/a b.png", "--screenshot-every", "10"}),
       [](const Options& o) {
         EXPECT_EQ(o.screenshot, "/tmp/a b.png");
         EXPECT_EQ(o.screenshot_every, 10);
       }},
      {argv_of({"--seed", "18446744073709551615"}),
       [](const Options& o) { EXPECT_EQ(o.seed, 18446744073709551615ull); }},
      {argv_of({"--data", "/tmp/prefs", "--catalogue", "c/catalogue.json"}),
       [](const Options& o) {
         EXPECT_EQ(o.data, "/tmp/prefs");
         EXPECT_EQ(o.catalogue, "c/catalogue.json");
       }},
      {argv_of({"--size", "800x600"}),
       [](const Options& o) {
         EXPECT_EQ(o.size, (engine::Vec2{800, 600}));
       }},
      {argv_of({"--size=1X2"}),
       [](const Options& o) {
         // A capital X separates the numbers as well as a small one, and sizes down to a single
         // pixel are accepted.
         EXPECT_EQ(o.size, (engine::Vec2{1, 2}));
       }},
      {argv_of({"--demo", "--screenshot-every", "5"}),
       [](const Options& o) {
         EXPECT_TRUE(o.demo);
         // No screenshot name is given here. That is accepted because of --demo, which supplies
         // one; without it the same flag is refused in the next test.
         EXPECT_EQ(o.screenshot_every, 5);
       }},
      // With --help the flags are not checked against each other: the usage is all that is printed.
      {argv_of({"--help"}), [](const Options& o) { EXPECT_TRUE(o.help); }},
      {argv_of({"--control", "--help", "--frames", "3"}), [](const Options& o) { EXPECT_TRUE(o.help); }},
  };
  for (const Case& c : cases) {
    std::string line;
    for (auto a : c.args) line += std::string(a) + " ";
    SCOPED_TRACE(line);
    ParseResult r = parse_options(c.args);
    // Ends the test at the first refused case, since the options of a failed parse are not worth
    // checking.
    ASSERT_TRUE(r.ok()) << r.error;
    c.check(r.options);
  }
}

TEST(AppOptions, BadFlagsAreRefusedWithAMessageNamingThem) {
  struct Case {
    std::vector<std::string_view> args;
    // Text the error must contain: the flag, or for some cases the value that was given, such as
    // "two".
    const char* mentions;
  };
  // The cases take in unknown flags, modes that exclude each other, missing or empty values and
  // numbers out of range. 99999999999 does not fit a 32-bit integer, and 18446744073709551616 is
  // one more than the largest seed. The last three are good flags that control mode does not take.
  const Case cases[] = {
      {argv_of({"--bogus"}), "--bogus"},
      {argv_of({"-w"}), "-w"},
      {argv_of({"scene"}), "scene"},
      {argv_of({"--"}), "--"},
      {argv_of({"--window", "--headless"}), "--headless"},
      {argv_of({"--window", "--control"}), "--control"},
      {argv_of({"--window=1"}), "--window"},
      {argv_of({"--scene"}), "--scene"},
      {argv_of({"--scene", "-1"}), "--scene"},
      {argv_of({"--scene", "two"}), "two"},
      {argv_of({"--scene", "1.5"}), "1.5"},
      {argv_of({"--frames", "0"}), "--frames"},
      {argv_of({"--frames", "-5"}), "--frames"},
      {argv_of({"--frames", "99999999999"}), "99999999999"},
      {argv_of({"--frames="}), "--frames"},
      {argv_of({"--screenshot-every", "0", "--screenshot", "a.png"}), "--screenshot-every"},
      {argv_of({"--screenshot-every", "10"}), "--screenshot"},
      {argv_of({"--screenshot", ""}), "--screenshot"},
      {argv_of({"--seed", "-1"}), "--seed"},
      {argv_of({"--seed", "18446744073709551616"}), "--seed"},
      {argv_of({"--size", "800"}), "800"},
      {argv_of({"--size", "0x600"}), "--size"},
      {argv_of({"--size", "800x"}), "--size"},
      {argv_of({"--size", "800x600x2"}), "--size"},
      {argv_of({"--size", "100000x100"}), "--size"},
      {argv_of({"--control", "--frames", "5"}), "--frames"},
      {argv_of({"--control", "--screenshot", "a.png"}), "--screenshot"},
      {argv_of({"--control", "--demo"}), "--demo"},
  };
  for (const Case& c : cases) {
    std::string line;
    // The brackets make an empty argument visible in a failure message: --screenshot with an empty
    // name reads "[--screenshot] []".
    for (auto a : c.args) line += "[" + std::string(a) + "] ";
    SCOPED_TRACE(line);
    ParseResult r = parse_options(c.args);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
  }
}

TEST(AppOptions, DefaultsFollowTheModeAndTheMachine) {
  // Counts how often the data folder is asked for. The lambda holds it by reference, so the copied
  // probe below adds to the same counter.
  int data_asked = 0;
  MachineProbe with_display{[] { return true; },
                            [&] {
                              ++data_asked;
                              return std::string("/home/child/.local/share/LDG/");
                            },
                            [] { return std::string("/opt/ldg/content/catalogue.json"); }, nullptr};
  // Differs from the first probe only in having no display, so a different outcome can come only
  // from that.
  MachineProbe without_display = with_display;
  without_display.has_display = [] { return false; };

  // The mode is left at Auto, so the display decides: a window with one, headless without.
  Options window = resolve_options({}, with_display);
  EXPECT_EQ(window.mode, RunMode::Window);
  EXPECT_EQ(window.size, (engine::Vec2{1280, 720}));
  EXPECT_FALSE(window.frames);  // plays until closed
  EXPECT_EQ(window.data, "/home/child/.local/share/LDG/");
  EXPECT_EQ(window.catalogue, "/opt/ldg/content/catalogue.json");

  Options headless = resolve_options({}, without_display);
  EXPECT_EQ(headless.mode, RunMode::Headless);
  EXPECT_EQ(headless.size, (engine::Vec2{1920, 1080}));
  EXPECT_EQ(headless.frames, kHeadlessDefaultFrames);
  EXPECT_EQ(headless.data, "");  // scripted runs never touch the saved progress
  EXPECT_TRUE(headless.screenshot.empty());
  // The one call came from the window run. The headless run left its data folder empty without
  // even asking for the usual place.
  EXPECT_EQ(data_asked, 1);

  Options control;
  control.mode = RunMode::Control;
  // A mode chosen beforehand is kept although there is a display. No frame count is filled in, as
  // a control session ends with quit or the end of its input.
  control = resolve_options(control, with_display);
  EXPECT_EQ(control.mode, RunMode::Control);
  EXPECT_FALSE(control.frames);
  EXPECT_EQ(control.size, (engine::Vec2{1920, 1080}));
  EXPECT_EQ(control.data, "");

  Options demo;
  demo.demo = true;
  demo.mode = RunMode::Headless;
  demo = resolve_options(demo, with_display);
  EXPECT_EQ(demo.screenshot, kDemoScreenshot);  // no temp folder known: here
  // Set only now, after the case without a temp folder. The folder has no slash at its end, so the
  // expected path shows that one is put in.
  with_display.temp_folder = [] { return std::string("/var/tmp"); };
  Options demo_in_tmp;
  demo_in_tmp.demo = true;
  demo_in_tmp.mode = RunMode::Headless;
  EXPECT_EQ(resolve_options(demo_in_tmp, with_display).screenshot, std::string("/var/tmp/") + kDemoScreenshot);
  EXPECT_EQ(demo.screenshot_every, kDemoScreenshotEvery);
  // With the cooked game found, the demo plays the first letter through and ends by itself.
  ASSERT_TRUE(demo.play);
  EXPECT_EQ(demo.play->kind, PlayPlan::Kind::Letter);
  EXPECT_EQ(demo.play->letter, 1);
  // The play plan decides when the run ends, so no default frame count is filled in.
  EXPECT_FALSE(demo.frames);
  // Without it, the built-in demo scene runs for the default frame count.
  Options demo_alone;
  demo_alone.demo = true;
  demo_alone.mode = RunMode::Headless;
  // An empty catalogue counts as a choice and is different from an unset one: the probe would find
  // a file, but it must not be used.
  demo_alone.catalogue = "";
  demo_alone = resolve_options(demo_alone, with_display);
  EXPECT_FALSE(demo_alone.play);
  EXPECT_EQ(demo_alone.frames, kHeadlessDefaultFrames);

  Options chosen;
  chosen.mode = RunMode::Headless;
  chosen.frames = 7;
  chosen.size = engine::Vec2{320, 200};
  chosen.data = "/tmp/x";
  chosen.catalogue = "";
  chosen.demo = true;
  chosen.screenshot = "mine.png";
  // Every value set above differs from what would be filled in, so a default that overwrote a
  // choice would show.
  chosen = resolve_options(chosen, with_display);
  EXPECT_EQ(chosen.frames, 7);
  EXPECT_EQ(chosen.size, (engine::Vec2{320, 200}));
  EXPECT_EQ(chosen.data, "/tmp/x");
  EXPECT_EQ(chosen.catalogue, "");  // said on the command line: no search
  EXPECT_EQ(chosen.screenshot, "mine.png");
}

TEST(AppOptions, NumberedScreenshotsKeepTheirExtension) {
  struct Case {
    const char* path;
    long long frame;
    const char* expected;
  };
  // The number is padded to five digits but never cut: 60 becomes 00060 and 123456 stays whole.
  // Only a dot inside the file name starts an extension. In "dir.png/frame" the dot belongs to the
  // folder and in ".png" it begins the name, so both get ".png" added at the end.
  const Case cases[] = {
      {"/tmp/demo.png", 60, "/tmp/demo-00060.png"},
      {"shot.PNG", 7, "shot-00007.PNG"},
      {"dir.png/frame", 123456, "dir.png/frame-123456.png"},
      {".png", 1, ".png-00001.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(numbered_screenshot_path(c.path, c.frame), c.expected) << c.path;
}

TEST(AppOptions, TheCatalogueIsLookedForBesideAndAboveTheExecutableThenHere) {
  test_support::TempFolder tmp;
  namespace fs = std::filesystem;
  // The executable is taken to be in build/app and the current folder to be work, so the two
  // catalogues below sit one level above the executable and in the current folder.
  fs::create_directories(tmp.path() / "build" / "app");
  fs::create_directories(tmp.path() / "build" / "content");
  fs::create_directories(tmp.path() / "work" / "content");
  const std::string exe_dir = (tmp.path() / "build" / "app").string();
  const std::string cwd = (tmp.path() / "work").string();
  // The list is made once, before any catalogue exists. It holds only paths; first_existing_file
  // looks at the disk on each call, which is why the same list gives different answers below.
  auto candidates = catalogue_candidates(exe_dir, cwd);
  EXPECT_EQ(first_existing_file(candidates), "");

  std::ofstream(tmp.path() / "work" / "content" / "catalogue.json") << "{}";
  // With nothing near the executable, the search falls through to the current folder.
  EXPECT_EQ(first_existing_file(candidates), (tmp.path() / "work" / "content" / "catalogue.json").string());
  std::ofstream(tmp.path() / "build" / "content" / "catalogue.json") << "{}";
  // Both files exist now, and the one above the executable comes first in the list.
  EXPECT_EQ(first_existing_file(candidates), (tmp.path() / "build" / "content" / "catalogue.json").string());
  // A folder of that name is not a catalogue.
  fs::create_directories(tmp.path() / "build" / "app" / "content" / "catalogue.json");
  // The folder just made is beside the executable, a place searched earlier, so the answer stays
  // the same only because a folder is passed over.
  EXPECT_EQ(first_existing_file(candidates), (tmp.path() / "build" / "content" / "catalogue.json").string());
}

}  // namespace
}  // namespace app
