// Tracing through the app's two ways in. A script traces every letter with
// the control mode alone: it opens the sticker book, reads each stroke's
// points from `state` and follows them with press, move and release, as the
// README tells a script to. And a finger on a touch screen, its events going
// through the window's own mapping, while a second finger lands and moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/control.h"
#include "app/game_setup.h"
#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/engine.h"
#include "engine/harness/harness.h"
#include "engine/sdl/input_mapper.h"
#include "engine/ui/camera.h"
#include "game/screens/game_settings.h"
#include "game/tracing/letter_trace.h"

namespace app {
namespace {

using Json = nlohmann::json;

constexpr int kSelection = 2;  // the letter selection's build index, where the sticker book is
constexpr float kStep = 90;    // canvas units between two moves (the README says up to about 100)

class TracingInTheApp : public ::testing::Test {
 protected:
  void SetUp() override {
    Options options;
    options.mode = RunMode::Control;
    options.catalogue = LDG_COOKED_CATALOGUE;
    options.scene = kSelection;
    options.data = "";
    options.seed = 1;
    game_ = start_game(options, {1920, 1080});
    ASSERT_NE(game_.engine, nullptr) << game_.error;
    session_ = std::make_unique<ControlSession>(*game_.engine);
    // A saved game with every sticker: each letter can be traced from the book.
    for (int n = 1; n <= 28; ++n) game_.engine->prefs().set_int("Sticker" + std::to_string(n), 1);
    ok("frames 2");
    ok("tap Canvas/Stickers");
  }
  void TearDown() override {
    session_.reset();
    game_.engine.reset();
    engine::AssetStore::instance().clear();
    game::reset_app_settings();
  }

  Json ok(const std::string& line) {
    Json j = session_->handle(line);
    EXPECT_EQ(j.value("ok", false), true) << line << " -> " << j.dump().substr(0, 300);
    return j;
  }
  static const Json* fields_of(const Json& state, const std::string& path, const std::string& type) {
    for (const Json& o : state["objects"])
      if (o["path"] == path)
        for (const Json& c : o["components"])
          if (c["type"] == type) return &c["fields"];
    return nullptr;
  }
  static std::string point(float x, float y) { return std::to_string(x) + " " + std::to_string(y); }
  // press at the first point, move along the polyline in short steps, release.
  void trace(const Json& stroke) {
    ok("press " + point(stroke[0][0], stroke[0][1]));
    for (std::size_t i = 1; i < stroke.size(); ++i) {
      const float ax = stroke[i - 1][0], ay = stroke[i - 1][1], bx = stroke[i][0], by = stroke[i][1];
      const int n = std::max(1, static_cast<int>(std::ceil(std::hypot(bx - ax, by - ay) / kStep)));
      for (int k = 1; k <= n; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(n);
        ok("move " + point(ax + (bx - ax) * t, ay + (by - ay) * t));
      }
    }
    ok("release");
  }

  GameSetup game_;
  std::unique_ptr<ControlSession> session_;
};

TEST_F(TracingInTheApp, EveryLettersIsolatedFormIsTracedFromTheStrokesStateLists) {
  for (int n = 1; n <= 28; ++n) {
    SCOPED_TRACE("letter " + std::to_string(n));
    const std::string key = "AlphabetTraceIsolated" + std::to_string(n);
    ok("tap Canvas/StickerBook/Book/Page/Place" + std::to_string(n));
    const Json before = ok("state");
    const Json* panel = fields_of(before, "Canvas/Trace", "TracePanel");
    const Json* letter = fields_of(before, "Canvas/Trace/Form/Trace", "LetterTrace");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(letter, nullptr) << "the tracing did not open";
    EXPECT_EQ((*panel)["letter"], n);
    EXPECT_EQ((*panel)["form"], "isolated");
    const Json& strokes = (*letter)["strokes"];
    ASSERT_TRUE(strokes.is_array());
    ASSERT_FALSE(strokes.empty());
    EXPECT_EQ(ok("prefs")["prefs"].value(key, 0), 0);

    for (const Json& stroke : strokes) trace(stroke);

    // The key is written only once the last stroke is done. (One `state` per letter: the whole
    // scene's dump is what costs most under the sanitizers.)
    EXPECT_EQ(ok("prefs")["prefs"].value(key, 0), 1) << "the form was not finished";
    ok("tap Canvas/Trace/Close");
  }
}

// A touch as the window hears it, at a canvas point.
SDL_Event finger(engine::World& world, Uint32 type, SDL_FingerID id, engine::Vec2 canvas_point) {
  const engine::Vec2 s = engine::canvas_to_screen(world, canvas_point);
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = s.x / 1920;
  e.tfinger.y = 1 - s.y / 1080;
  return e;
}

TEST_F(TracingInTheApp, ASecondFingerNeitherMovesNorLiftsTheTracingOne) {
  ok("tap Canvas/StickerBook/Book/Page/Place2");  // ba: one long body, then its dot
  engine::Engine& e = *game_.engine;
  engine::Object* o = e.world().find_by_path("Canvas/Trace/Form/Trace");
  ASSERT_NE(o, nullptr);
  auto* trace = o->get_component<game::LetterTrace>();
  ASSERT_NE(trace, nullptr);
  ASSERT_GE(trace->stroke_count(), 2);

  engine::InputMapper mapper;
  mapper.set_sizes({1920, 1080}, {1920, 1080});
  engine::Harness h(e);
  auto send = [&](Uint32 type, SDL_FingerID id, engine::Vec2 p) {
    const SDL_Event event = finger(e.world(), type, id, p);
    e.queue_input([&mapper, event](engine::Input& in) { mapper.handle(event, in); });
    h.frames(1);
  };
  // Points along the body every 30 canvas units.
  const std::vector<engine::Vec2>& body = trace->strokes[0];
  std::vector<engine::Vec2> path{body.front()};
  for (std::size_t i = 1; i < body.size(); ++i) {
    const engine::Vec2 a = body[i - 1], b = body[i];
    const int n = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / 30)));
    for (int k = 1; k <= n; ++k) path.push_back(a + (b - a) * (static_cast<float>(k) / static_cast<float>(n)));
  }
  const std::size_t half = path.size() / 2;

  send(SDL_FINGERDOWN, 1, path.front());
  for (std::size_t i = 1; i <= half; ++i) send(SDL_FINGERMOTION, 1, path[i]);
  const float reached = trace->progress;
  EXPECT_GT(reached, 0);
  // A second finger lands on the body's end and wanders off the letter, then lifts.
  send(SDL_FINGERDOWN, 2, path.back());
  send(SDL_FINGERMOTION, 2, path.back() + engine::Vec2{0, 300});
  send(SDL_FINGERUP, 2, path.back() + engine::Vec2{0, 300});
  EXPECT_FLOAT_EQ(trace->progress, reached);
  EXPECT_EQ(trace->refusals, 0);
  EXPECT_TRUE(e.input().pointer_held) << "the second finger's lift let go of the first";
  // The first finger goes on to the end as though nothing happened.
  for (std::size_t i = half + 1; i < path.size(); ++i) send(SDL_FINGERMOTION, 1, path[i]);
  send(SDL_FINGERUP, 1, path.back());
  EXPECT_EQ(trace->current_stroke, 1);
  EXPECT_EQ(trace->refusals, 0);
}

}  // namespace
}  // namespace app
