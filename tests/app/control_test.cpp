// The control protocol over the demo scene: one JSON answer per command,
// refusals that change nothing, and play through taps, drags and keys.
#include "app/control.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/demo_scene.h"
#include "app/state_dump.h"
#include "app_test_support.h"
#include "engine/engine.h"
#include "engine/media/audio_channel.h"
#include "engine/media/audio_clip.h"
#include "engine/platform/links.h"
#include "engine/scene/scene_list.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"

namespace app {
namespace {

using Json = nlohmann::json;

// Counts the back key as the game's screens will.
struct BackCounter : engine::Component {
  int backs = 0;
  // Counts the frames that see the key go down, so a press reported in two frames would count 2.
  void update() override {
    if (engine::Engine::current()->input().key_down(engine::kKeyBack)) ++backs;
  }
};

// Each test gets its own engine with the demo scene loaded and one frame run, and drives it
// through a session. Commands go in as text lines through run or ok, and results are read from the
// JSON answers or straight from the engine's world.
class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.log().take_lines();
    add_demo_scene(engine.scenes());
    engine.scenes().load(0);
    // This frame is the base of the frame numbers in the tests: a fresh engine reads 1, so "frames
    // 2" answers 3.
    engine.step();
  }

  // Returns the answer after a trip through text, not the original, so the checks in every test
  // read what a script at the other end of the pipe would read.
  Json run(std::string_view line) {
    Json answer = session.handle(line);
    // What goes down the pipe must read back as JSON, whatever the input was.
    Json echoed = Json::parse(json_line(answer));
    EXPECT_TRUE(echoed.is_object());
    EXPECT_TRUE(echoed.contains("ok") && echoed["ok"].is_boolean()) << echoed;
    return echoed;
  }
  // For commands that must succeed. The failure is recorded without stopping the test, and the
  // answer is returned either way.
  Json ok(std::string_view line) {
    Json j = run(line);
    EXPECT_EQ(j.value("ok", false), true) << line << " -> " << j;
    return j;
  }
  // The pointer leads into the state passed in, so that state must be a named variable that
  // outlives it. Null means no object has exactly this path.
  static const Json* object_in(const Json& state, std::string_view path) {
    for (const Json& o : state["objects"])
      if (o["path"] == path) return &o;
    return nullptr;
  }
  // Gives the first component of the type, or null. The pointer lives as long as the object's
  // JSON, which is part of the state it came from.
  static const Json* component_in(const Json& object, std::string_view type) {
    for (const Json& c : object["components"])
      if (c["type"] == type) return &c;
    return nullptr;
  }
  // The path must name an object that exists, as the lookup is used unchecked. The result is
  // relative to the parent: a square at canvas y -20 reads 0 here, because its row sits at -20.
  engine::Vec2 anchored(const char* path) { return engine.world().find_by_path(path)->anchored_position(); }

  engine::Engine engine;
  // Declared after the engine because it is built on it; members are destroyed in reverse, so the
  // session goes first.
  ControlSession session{engine};
};

TEST_F(ControlTest, EveryCommandOfAScriptGetsOneJsonLineAndQuitEndsIt) {
  // The state line ends in a carriage return and must still be accepted, as a script with Windows
  // line endings would send it.
  const std::string script =
      "frames 3\n"
      "seconds 0.25\n"
      "press -300 -20\n"
      "move -200 -20\n"
      "release\n"
      "tap Canvas/PutBack\n"
      "drag Canvas/Squares/Blue 500 300\n"
      "key back\n"
      "\n"
      "bogus\n"
      "prefs\n"
      "state\r\n"
      "quit\n"
      "frames 1\n";
  std::istringstream in(script);
  std::ostringstream out;
  EXPECT_EQ(run_control(engine, in, out), 0);

  std::istringstream lines(out.str());
  std::vector<Json> answers;
  // One line is parsed at a time, so an answer spread over several lines would fail here.
  for (std::string l; std::getline(lines, l);) answers.push_back(Json::parse(l));
  ASSERT_EQ(answers.size(), 13u);  // the line after quit is never read
  for (std::size_t i = 0; i < answers.size(); ++i) {
    bool refused = i == 8 || i == 9;  // the empty line and "bogus"
    EXPECT_EQ(answers[i]["ok"], !refused) << i << ": " << answers[i];
    if (refused) {
      EXPECT_TRUE(answers[i]["error"].is_string());
    }
  }
  EXPECT_EQ(answers[0]["frame"], 4);       // one frame in SetUp
  EXPECT_EQ(answers[1]["frame"], 4 + 15);  // a quarter second of 1/60 s frames
  EXPECT_EQ(answers[12], (Json{{"ok", true}, {"quit", true}}));
  // The frame is still the one that state reported, so neither quit nor the unread "frames 1" ran
  // another.
  EXPECT_EQ(engine.world().time().frame, answers[11]["frame"]);
}

TEST_F(ControlTest, AnEndOfInputWithoutQuitEndsCleanly) {
  std::istringstream in("frames 2");  // no newline at the end either
  std::ostringstream out;
  EXPECT_EQ(run_control(engine, in, out), 0);
  // The whole output is compared as text: one answer, one newline, and the keys in alphabetical
  // order, which is how nlohmann's default object keeps them.
  EXPECT_EQ(out.str(), "{\"frame\":3,\"ok\":true}\n");
}

// Everything a refused command could have touched.
struct Snapshot {
  // Objects and preferences are kept as JSON text, so a change in any dumped field shows as a
  // difference. The log is kept as a count, which is enough to show that a refusal wrote no line.
  long long frame;
  std::string objects, prefs;
  bool pointer_held;
  engine::Vec2 pointer;
  std::size_t log_lines;
  bool operator==(const Snapshot&) const = default;
};

TEST_F(ControlTest, MalformedCommandsAreRefusedAndChangeNothing) {
  ok("press -300 -20");  // held, so a stray release or move would show
  // Reads the engine directly instead of sending a state command, so taking a snapshot does not
  // itself go through the session under test.
  auto snap = [&] {
    return Snapshot{engine.world().time().frame, json_line(dump_objects(engine)), json_line(dump_prefs(engine.prefs())),
                    engine.input().pointer_held, engine.input().pointer_position, engine.log().lines().size()};
  };
  // The lines cover wrong case, missing and extra arguments, numbers out of range or not finite,
  // and paths that match nothing. "drag 10 10" has a target but no path before it, and "drag 5 10
  // 10" names an object "5" that is not there. The last three are not valid UTF-8, which
  // nlohmann's dump rejects by default, so their answers also test json_line.
  const char* lines[] = {"",
                         "   ",
                         "jump",
                         "FRAMES 5",
                         "frames",
                         "frames 1 2",
                         "frames -1",
                         "frames 100001",
                         "frames 1e3",
                         "frames 2.5",
                         "frames abc",
                         "frames 99999999999999999999",
                         "frames 0x10",
                         "frames +",
                         "seconds",
                         "seconds -1",
                         "seconds nan",
                         "seconds inf",
                         "seconds -inf",
                         "seconds 1e9",
                         "seconds 1 2",
                         "seconds 2s",
                         "press",
                         "press 1",
                         "press 1 2 3",
                         "press nan 0",
                         "press 0 inf",
                         "press 1e7 0",
                         "press a b",
                         "move 1",
                         "move -inf 0",
                         "release now",
                         "tap",
                         "tap Canvas/Nowhere",
                         "tap Canvas/PutBack extra",
                         "tap Canvas/",
                         "tap Canvas//PutBack",
                         "drag Canvas/Squares//Red 0 0",
                         "drag Canvas/Squares/Red",
                         "drag Canvas/Squares/Red 10",
                         "drag Canvas/Squares/Red x 10",
                         "drag Canvas/Nowhere 10 10",
                         "drag 10 10",
                         "drag 5 10 10",
                         "drag Canvas/Squares/Red 10 nan",
                         "where",
                         "where Canvas/Nowhere",
                         "where Canvas//PutBack",
                         "key",
                         "key jump",
                         "key BACK",
                         "key back extra",
                         "screenshot",
                         "state now",
                         "prefs all",
                         "loads 1",
                         "quit now",
                         "\xff\xfe",
                         "tap \xff\xfe",
                         "frames \xc3"};
  // Taken once, before the loop: every line is compared with the same starting point, so a small
  // change by one refusal cannot be absorbed into the next comparison.
  const Snapshot before = snap();
  for (const char* line : lines) {
    SCOPED_TRACE(std::string("line: ") + line);
    Json j = run(line);
    EXPECT_EQ(j["ok"], false);
    // Has to stop the test on failure, because the next check reads the error as a string and
    // would throw on another type.
    ASSERT_TRUE(j.contains("error") && j["error"].is_string());
    EXPECT_FALSE(j["error"].get<std::string>().empty());
    EXPECT_TRUE(snap() == before);
    // A refused line must not end the session either; "quit now" is the one that could.
    EXPECT_FALSE(session.finished());
  }
}

TEST_F(ControlTest, ATapOnTheButtonPutsADraggedSquareBack) {
  Json d = ok("drag Canvas/Squares/Red -600 -250");
  // Given in canvas coordinates: the square's own (-300, 0) plus the row's y of -20.
  EXPECT_EQ(d["from"], Json::array({-300.0, -20.0}));
  engine::Vec2 moved = anchored("Canvas/Squares/Red");
  EXPECT_NEAR(moved.x, -600, 0.5);
  EXPECT_NEAR(moved.y, -250 + 20, 0.5);  // the squares' row sits at y -20
  ok("state");                           // the log so far

  Json t = ok("tap Canvas/PutBack");
  EXPECT_EQ(t["at"], Json::array({0.0, -330.0}));
  // At 60 frames a second this is 30 frames, while the slide needs 24, so the square has come to
  // rest before it is measured.
  ok("seconds 0.5");  // the slide home takes 0.4 s
  engine::Vec2 home = anchored("Canvas/Squares/Red");
  EXPECT_NEAR(home.x, -300, 0.01);
  EXPECT_NEAR(home.y, 0, 0.01);

  EXPECT_EQ(ok("prefs")["prefs"], (Json{{kDemoPressesPref, 1}}));
  Json state = ok("state");
  // Exactly one line is expected because the state command after the drag already took everything
  // logged before the tap.
  ASSERT_EQ(state["log"].size(), 1u) << state["log"];
  EXPECT_EQ(state["log"][0], (Json{{"level", "info"}, {"text", "demo: squares put back (press 1)"}}));
  const Json* board = component_in(*object_in(state, "Canvas"), "DemoBoard");
  // The pointer is used on the next line, so a missing board has to end the test here.
  ASSERT_NE(board, nullptr);
  EXPECT_EQ((*board)["fields"]["presses"], 1);
}

TEST_F(ControlTest, WhereGivesTheScreenPointThatATouchThereHitsWithoutRunningAFrame) {
  ok("drag Canvas/Squares/Red -600 -250");
  const long long frame = engine.world().time().frame;
  Json w = ok("where Canvas/PutBack");
  EXPECT_EQ(w["frame"], frame);
  EXPECT_EQ(w["at"], Json::array({0.0, -330.0}));
  EXPECT_EQ(w["active"], true);
  // A finger put down at that pixel, as a browser's touch would be; the
  // engine's screen points count up from the bottom.
  const float height = engine.input().screen_size.y;
  // The answer counts y down from the top. With a height of 1080, an answer of 870 becomes 210
  // from the bottom.
  const engine::Vec2 screen{w["screen"][0].get<float>(), height - w["screen"][1].get<float>()};
  EXPECT_GT(w["screen"][1].get<float>(), height / 2);  // the button is low on the screen
  // The point is captured by value, so the queued function has its own copy. Press and release are
  // queued for separate steps, giving the button one frame with the finger down and one with it
  // up.
  engine.queue_input([screen](engine::Input& in) {
    in.set_pointer(screen);
    in.press_pointer(0);
  });
  engine.step();
  engine.queue_input([](engine::Input& in) { in.release_pointer(0); });
  engine.step();
  // The saved press count is the proof that the touch hit the button, since no tap command was
  // involved.
  EXPECT_EQ(ok("prefs")["prefs"], (Json{{kDemoPressesPref, 1}}));
}

TEST_F(ControlTest, LoadsListsTheScenesLoadedInTheBackgroundOnceActive) {
  EXPECT_EQ(ok("loads")["loads"], Json::array());  // the fixture's load was not in the background
  engine.scenes().load_async(0);
  // The load has been asked for but no frame has run since, so the scene is not active yet and the
  // list stays empty.
  EXPECT_EQ(ok("loads")["loads"], Json::array());
  ok("frames 1");
  const Json after = ok("loads")["loads"];
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0]["scene"], engine.scenes().name_of(0));
  // Only a lower bound is checked, as the time depends on the machine and a quick read may round
  // to 0.
  EXPECT_GE(after[0]["read_ms"].get<double>(), 0.0);
}

TEST_F(ControlTest, PressMoveAndReleaseDragASquareFrameByFrame) {
  // This is the middle of the blue square: its own (300, 0) in a row at y -20.
  ok("press 300 -20");
  ok("move 350 100");
  ok("move 400 180");
  engine::Vec2 during = anchored("Canvas/Squares/Blue");
  EXPECT_NEAR(during.x, 400, 0.5);
  ok("release");
  ok("move -800 -400");  // released: the square stays
  engine::Vec2 after = anchored("Canvas/Squares/Blue");
  EXPECT_NEAR(after.x, 400, 0.5);
  // The last move while held was to y 180. Taking away the row's -20 gives 200 in the square's own
  // coordinates, and the move after the release adds nothing.
  EXPECT_NEAR(after.y, 200, 0.5);
  EXPECT_FALSE(engine.input().pointer_held);
}

TEST_F(ControlTest, StateListsEveryObjectWithItsFieldsAndTheLogSinceTheLastState) {
  // One collider is switched off and one object deactivated, so that both flags are seen as false
  // below as well as true. They are changed through the world, so no frame runs.
  engine.world().find_by_path("Canvas/Squares/Yellow")->get_component<engine::BoxCollider>()->set_enabled(false);
  engine.world().find_by_path("Canvas/Title")->set_active(false);
  Json state = ok("state");
  EXPECT_EQ(state["scene"], (Json{{"index", 0}, {"name", kDemoSceneName}}));
  // Still the one frame from SetUp: asking for the state runs none.
  EXPECT_EQ(state["frame"], 1);
  EXPECT_EQ(state["audio"], Json::array());
  EXPECT_EQ(state["quit_requested"], false);

  std::vector<std::string> paths;
  for (const Json& o : state["objects"]) paths.push_back(o["path"]);
  // A parent comes before its children, and a whole subtree before the next sibling: Squares is
  // followed by its three squares, then by PutBack.
  const std::vector<std::string> expected = {"Camera",
                                             "Canvas",
                                             "Canvas/Background",
                                             "Canvas/Title",
                                             "Canvas/TitleArabic",
                                             "Canvas/Squares",
                                             "Canvas/Squares/Red",
                                             "Canvas/Squares/Yellow",
                                             "Canvas/Squares/Blue",
                                             "Canvas/PutBack",
                                             "Canvas/PutBack/Label"};
  EXPECT_EQ(paths, expected);

  const Json* title = object_in(state, "Canvas/Title");
  EXPECT_EQ((*title)["active"], false);
  EXPECT_EQ((*title)["active_in_hierarchy"], false);
  EXPECT_EQ(component_in(*title, "Text")->at("fields")["text"], "Lemon Drop Garden");
  EXPECT_EQ(component_in(*object_in(state, "Canvas/TitleArabic"), "Text")->at("fields")["font"], "naskh");

  const Json* blue = object_in(state, "Canvas/Squares/Blue");
  EXPECT_EQ((*blue)["anchored_position"], Json::array({300.0, 0.0}));
  // The world position adds up the parents: the row's y of -20 on top of the square's own 0.
  EXPECT_EQ((*blue)["world_position"], Json::array({300.0, -20.0, 0.0}));
  EXPECT_EQ((*blue)["size"], Json::array({180.0, 180.0}));
  EXPECT_EQ(component_in(*blue, "BoxCollider")->at("enabled"), true);
  EXPECT_EQ(component_in(*blue, "DemoDraggable")->at("fields")["home"], Json::array({300.0, 0.0}));
  EXPECT_EQ(component_in(*object_in(state, "Canvas/Squares/Yellow"), "BoxCollider")->at("enabled"), false);
  // The key must be present with a null value. The object is const here, and nlohmann does not
  // allow looking up a missing key on a const object.
  EXPECT_EQ((*object_in(state, "Camera"))["size"], nullptr);  // no rectangle

  const Json* button = component_in(*object_in(state, "Canvas/PutBack"), "Button");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ((*button)["fields"]["interactable"], true);
  // A click binding is listed by names: the target's path, the component type on it and the
  // operation. Here a click on PutBack runs PutBack on the Canvas's DemoBoard.
  ASSERT_EQ((*button)["fields"]["on_click"].size(), 1u);
  const Json& binding = (*button)["fields"]["on_click"][0];
  EXPECT_EQ(binding["target"], "Canvas");
  EXPECT_EQ(binding["component"], "DemoBoard");
  EXPECT_EQ(binding["operation"], "PutBack");

  // The log: what was said since the last state, once.
  engine.log().warning("first");
  engine.log().info("second");
  // Both lines appear in the order they were logged, each with its level, and nothing from the
  // scene's start, which the first state command took.
  Json next = ok("state");
  EXPECT_EQ(next["log"],
            (Json::array({{{"level", "warning"}, {"text", "first"}}, {{"level", "info"}, {"text", "second"}}})));
  EXPECT_EQ(ok("state")["log"], Json::array());
}

// A script checks what left the game: each link once, in order; a refused
// link never left and is not listed.
TEST_F(ControlTest, StateListsTheLinksOpenedSinceTheLastState) {
  EXPECT_EQ(ok("state")["links"], Json::array());
  engine.links().open("https://example.org/a");
  // The refused one: the list below must close up around it, with the links before and after it
  // still in order.
  engine.links().open("javascript:alert(1)");
  engine.links().open("mailto:hello@example.org");
  EXPECT_EQ(ok("state")["links"], (Json::array({"https://example.org/a", "mailto:hello@example.org"})));
  EXPECT_EQ(ok("state")["links"], Json::array());
  // Opened after the list was handed out, so it must appear alone, without the two earlier links.
  engine.links().open("https://example.org/b");
  EXPECT_EQ(ok("state")["links"], Json::array({"https://example.org/b"}));
}

TEST_F(ControlTest, TheBackKeyIsHeldForOneFrame) {
  auto* counter = engine.world().find_by_path("Canvas")->add_component<BackCounter>();
  Json j = ok("key back");
  EXPECT_EQ(j["frame"], 3);  // down, then up
  // The command ran two frames, yet the press is seen once: the key goes down in the first and is
  // up again in the second.
  EXPECT_EQ(counter->backs, 1);
  EXPECT_FALSE(engine.input().key(engine::kKeyBack));
}

TEST_F(ControlTest, ScreenshotShowsTheStateAsItIsNowWithoutRunningAFrame) {
  test_support::TempFolder tmp;
  ok("drag Canvas/Squares/Red -700 300");
  const long long frame = engine.world().time().frame;
  // The file name has a space in it, so the command must take the rest of the line as one path.
  const std::string file = tmp.file("now here.png");
  Json j = ok("screenshot " + file);
  EXPECT_EQ(j["file"], file);
  EXPECT_EQ(j["width"], 1920);
  EXPECT_EQ(engine.world().time().frame, frame);

  engine::SurfacePtr png = testing::load_png(file);
  ASSERT_NE(png, nullptr);
  ASSERT_EQ(png->w, 1920);
  ASSERT_EQ(png->h, 1080);
  // Converts a canvas point to a pixel of the picture. Screen points count up from the bottom and
  // PNG rows down from the top, hence the flip: in a picture 1080 high, screen y 0 is row 1079.
  auto at = [&](engine::Vec2 canvas) {
    engine::Vec2 s = engine::canvas_to_screen(engine.world(), canvas);
    return testing::pixel(png.get(), static_cast<int>(s.x), png->h - 1 - static_cast<int>(s.y));
  };
  // The square's red and the green behind it. The green 0.42, 0.68, 0.33 becomes 107, 173, 84, and
  // near allows each channel to be 12 off.
  const testing::Rgb red = testing::rgb_of(0.90f, 0.25f, 0.20f), green = testing::rgb_of(0.42f, 0.68f, 0.33f);
  EXPECT_TRUE(at({-700, 300}).near(red));
  EXPECT_TRUE(at({-300, -20}).near(green));  // where it was

  // Sent with run and not ok, as this one must be refused: the folder in the path does not exist.
  Json bad = run("screenshot " + tmp.file("no/such/folder/x.png"));
  EXPECT_EQ(bad["ok"], false);
}

TEST_F(ControlTest, PathsWithSpacesAndNumbersInNames) {
  engine::Object* canvas = engine.world().find_by_path("Canvas");
  // The name has spaces and ends in numbers, so it can be mistaken for arguments. In the drag
  // below only the last two numbers are the target and everything before them is the path.
  engine::Object* piece = engine.world().create_object("Piece 7 2", canvas);
  piece->add_rect();
  piece->set_anchored_position({-600, 300});
  piece->set_size_delta({120, 120});
  piece->add_component<engine::BoxCollider>();
  piece->add_component<DemoDraggable>();
  engine.step();

  ok("drag Canvas/Piece 7 2   250 -100");
  // The piece hangs directly under the Canvas, so its own position equals the canvas point,
  // without the row's offset that the squares have.
  EXPECT_NEAR(piece->anchored_position().x, 250, 0.5);
  EXPECT_NEAR(piece->anchored_position().y, -100, 0.5);
  EXPECT_EQ(ok("tap Canvas/Piece 7 2")["at"], Json::array({250.0, -100.0}));
  // The beginning of a name is not a match: "Piece 7" must not find "Piece 7 2".
  EXPECT_EQ(run("tap Canvas/Piece 7")["ok"], false);
}

TEST_F(ControlTest, AudioChannelsAreListedWithTheirState) {
  auto clip = std::make_unique<engine::AudioClip>("pop.wav", 0.5);
  // The id comes before the move into the store: afterwards this pointer is empty, and the channel
  // below refers to the clip by that id.
  clip->set_id("demo/pop");
  engine::AssetStore::instance().add(std::move(clip));
  engine::Object* o = engine.world().create_object("Voice");
  auto* ch = o->add_component<engine::AudioChannel>();
  ch->set_clip(engine::AssetRef<engine::AudioClip>("demo/pop"));
  // A half is exact in both float and double, so the volume can be compared for equality in the
  // JSON below.
  ch->set_volume(0.5f);
  ch->set_loop(true);
  ch->play();
  // A channel that was never given a clip is still listed, with an empty clip name and the full
  // volume of 1.
  engine.world().create_object("Quiet")->add_component<engine::AudioChannel>()->set_mute(true);

  Json audio = ok("state")["audio"];
  EXPECT_EQ(
      audio,
      (Json::array(
          {{{"path", "Voice"},
            {"clip", "demo/pop"},
            {"playing", true},
            {"muted", false},
            {"loop", true},
            {"volume", 0.5}},
           {{"path", "Quiet"}, {"clip", ""}, {"playing", false}, {"muted", true}, {"loop", false}, {"volume", 1.0}}})));
  // While looping, the channel would never finish. With the loop off, 0.6 seconds outlasts the 0.5
  // second clip and it stops.
  ch->set_loop(false);
  ok("seconds 0.6");
  EXPECT_EQ(ok("state")["audio"][0]["playing"], false);
  // The store is shared by the whole process and not owned by the fixture, so the clip would
  // otherwise still be there for later tests.
  engine::AssetStore::instance().clear();
}

}  // namespace
}  // namespace app
