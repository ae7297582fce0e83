// The parallax of two repeating layers: texture offsets grow by factor x
// fixed step each fixed step, and are never wrapped.
#include "game/characters/background_scroller.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/asset.h"
#include "engine/engine.h"
#include "engine/harness/harness.h"
#include "engine/scene/content_loader.h"
#include "engine/ui/image.h"
#include "game/components.h"

namespace game {
namespace {

class Parallax : public ::testing::Test {
 protected:
  Parallax() : h(engine) {
    register_game_types();
    for (const char* id : {"bg/mountains", "bg/forest"})
      engine::AssetStore::instance().add_entry({id, "sprite", std::string(id) + ".png", 512, 256});
  }

  // Mountains, forest and a third picture of the same forest texture that
  // nothing scrolls; the scroller names the layers it is given.
  BackgroundScroller* build(float mountains_factor, float forest_factor, bool with_mountains = true,
                            bool with_forest = true) {
    std::string text =
        R"({"objects": [{"name": "Canvas", "rect": {"size": [1920, 1080]}, "components": [{"type": "Canvas"}],
      "children": [
        {"name": "Mountains", "rect": {"size": [1920, 400]}, "components": [{"type": "Image", "fields": {"sprite": "bg/mountains", "uv_offset": [0, 0.3]}}]},
        {"name": "Forest", "rect": {"size": [1920, 300]}, "components": [{"type": "Image", "fields": {"sprite": "bg/forest"}}]},
        {"name": "ForestCopy", "rect": {"size": [400, 300]}, "components": [{"type": "Image", "fields": {"sprite": "bg/forest"}}]},
        {"name": "Scroller", "components": [{"type": "BackgroundScroller", "fields": {)";
    text += R"("Mountains2": )" + std::string(with_mountains ? R"("Canvas/Mountains")" : "null");
    text += R"(, "Forest2": )" + std::string(with_forest ? R"("Canvas/Forest")" : "null");
    text += R"(, "MountainsFactor": )" + std::to_string(mountains_factor);
    text += R"(, "ForestFactor": )" + std::to_string(forest_factor) + "}}]}]}]}";
    engine::ContentLoader loader(engine.world());
    engine::ContentLoad l = loader.load_text(text, "parallax.json");
    for (const auto& e : l.errors) ADD_FAILURE() << e.object_path << " " << e.field << ": " << e.message;
    engine::Object* o = engine.world().find_by_path("Canvas/Scroller");
    return o ? o->get_component<BackgroundScroller>() : nullptr;
  }
  engine::Image* image(const char* name) {
    engine::Object* o = engine.world().find_by_path(std::string("Canvas/") + name);
    return o ? o->get_component<engine::Image>() : nullptr;
  }
  double fixed_time() { return engine.world().time().fixed_time; }

  engine::Engine engine;
  engine::Harness h;
};

TEST_F(Parallax, EachLayerMovesAtItsOwnSpeedPastOneWithoutWrapping) {
  struct Case {
    float mountains, forest;
  };
  const Case cases[] = {{0.1f, 0.25f}, {-0.3f, 0}, {2.5f, -1.75f}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "factors " << c.mountains << ", " << c.forest);
    engine::World& w = engine.world();
    for (engine::Object* r : w.roots()) w.destroy(r);
    BackgroundScroller* s = build(c.mountains, c.forest);
    ASSERT_NE(s, nullptr);
    const double from = fixed_time();
    h.seconds(10);
    const double scrolled = fixed_time() - from;  // fixed steps x step length
    ASSERT_NEAR(scrolled, 10.0, 0.03);
    EXPECT_NEAR(image("Mountains")->uv_offset.x, c.mountains * scrolled, 1e-3);
    EXPECT_NEAR(image("Forest")->uv_offset.x, c.forest * scrolled, 1e-3);
    // Sideways only, and only the layers named.
    EXPECT_FLOAT_EQ(image("Mountains")->uv_offset.y, 0.3f);
    EXPECT_FLOAT_EQ(image("Forest")->uv_offset.y, 0);
    EXPECT_EQ(image("ForestCopy")->uv_offset, (engine::Vec2{0, 0}));
  }
}

TEST_F(Parallax, ItMovesOnFixedStepsByTheStepLengthNotByTheFrame) {
  BackgroundScroller* s = build(1, 1);
  ASSERT_NE(s, nullptr);
  engine::Image* m = image("Mountains");
  // Frames of 1/60 s against steps of 0.02 s: the offset moves only on
  // frames that hold a step, and then by 0.02.
  int steps_seen = 0;
  float last = m->uv_offset.x;
  for (int f = 0; f < 12; ++f) {
    const double before = fixed_time();
    h.frames(1);
    const int steps = static_cast<int>(std::lround((fixed_time() - before) / 0.02));
    EXPECT_NEAR(m->uv_offset.x - last, 0.02f * static_cast<float>(steps), 1e-6f) << "frame " << f;
    steps_seen += steps;
    last = m->uv_offset.x;
  }
  EXPECT_EQ(steps_seen, 10);  // 12 frames of 1/60 s hold 10 steps of 0.02 s
}

TEST_F(Parallax, AMissingLayerEndsTheStepWhereItIsNeeded) {
  struct Case {
    bool mountains, forest;
    bool mountains_move, forest_moves;
  };
  // The mountains come first: without them the step ends before the forest.
  const Case cases[] = {{true, false, true, false}, {false, true, false, false}, {false, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mountains " << c.mountains << " forest " << c.forest);
    engine::World& w = engine.world();
    for (engine::Object* r : w.roots()) w.destroy(r);
    ASSERT_NE(build(0.5f, 0.5f, c.mountains, c.forest), nullptr);
    h.seconds(1);
    EXPECT_EQ(image("Mountains")->uv_offset.x != 0, c.mountains_move);
    EXPECT_EQ(image("Forest")->uv_offset.x != 0, c.forest_moves);
  }
}

}  // namespace
}  // namespace game
