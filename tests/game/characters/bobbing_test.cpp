// Creatures that bob: world y = sin(game time) x amplitude + the y they
// started at, the same phase for all of them.
#include "game/characters/bobbing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/harness/harness.h"
#include "engine/scene/content_loader.h"
#include "game/components.h"

namespace game {
namespace {

class BobbingTest : public ::testing::Test {
 protected:
  BobbingTest() : h(engine) { register_game_types(); }

  // A fish under a pond placed at y 100, so local and world y differ.
  Bobbing* fish(const char* name, engine::Vec3 local, float amplitude) {
    engine::World& w = engine.world();
    engine::Object* pond = w.find_by_path("Pond");
    if (!pond) {
      pond = w.create_object("Pond");
      pond->set_position({0, 100, 0});
    }
    engine::Object* o = w.create_object(name, pond);
    o->set_local_position(local);
    auto* f = o->add_component<Bobbing>();
    f->amplitude = amplitude;
    return f;
  }
  double now() { return engine.world().time().time; }

  engine::Engine engine;
  engine::Harness h;
};

TEST_F(BobbingTest, FollowsTheSineOfGameTimeAroundItsStartHeight) {
  struct Case {
    float amplitude;
    engine::Vec3 local;
  };
  const Case cases[] = {{0, {5, 20, 1}}, {1.5f, {5, 20, 1}}, {40, {-30, -60, 0}}, {-20, {0, 0, 0}}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "amplitude " << c.amplitude);
    Bobbing* f = fish(("Fish" + std::to_string(n++)).c_str(), c.local, c.amplitude);
    const float centre = 100 + c.local.y;
    float lowest = 1e9f, highest = -1e9f;
    for (int frame = 0; frame < 420; ++frame) {  // 7 s: more than one period of 2 pi s
      h.frames(1);
      engine::Vec3 p = f->object().position();
      EXPECT_NEAR(p.y, std::sin(now()) * c.amplitude + centre, 1e-3f) << "at " << now();
      EXPECT_FLOAT_EQ(p.x, c.local.x);
      EXPECT_FLOAT_EQ(p.z, c.local.z);
      lowest = std::min(lowest, p.y);
      highest = std::max(highest, p.y);
    }
    EXPECT_FLOAT_EQ(f->store_pos, centre);  // world y, taken when it started
    EXPECT_NEAR(highest - lowest, 2 * std::fabs(c.amplitude), 1e-2f);
    engine.world().destroy(&f->object());
  }
}

TEST_F(BobbingTest, LateArrivalsBobInTheSamePhaseAsEveryoneElse) {
  Bobbing* early = fish("Early", {0, 0, 0}, 30);
  h.seconds(2.3f);
  Bobbing* late = fish("Late", {50, 75, 0}, 30);
  for (int frame = 0; frame < 200; ++frame) {
    h.frames(1);
    EXPECT_NEAR(early->object().position().y - early->store_pos, late->object().position().y - late->store_pos, 1e-3f);
  }
  // The late fish did not start at the bottom of a fresh wave: it took its
  // centre where it stood and joined the shared phase at once.
  EXPECT_FLOAT_EQ(late->store_pos, 175);
}

TEST_F(BobbingTest, SomethingElseMovingItOnlyKeepsTheSidewaysPart) {
  Bobbing* f = fish("Fish", {10, 0, 2}, 25);
  h.frames(30);
  // Pushed up and sideways between frames: y snaps back onto the curve, x stays moved.
  engine::Vec3 p = f->object().position();
  f->object().set_position({p.x + 40, p.y + 300, p.z});
  h.frames(1);
  engine::Vec3 q = f->object().position();
  EXPECT_NEAR(q.y, std::sin(now()) * 25 + 100, 1e-3f);
  EXPECT_FLOAT_EQ(q.x, 50);
  EXPECT_FLOAT_EQ(q.z, 2);
}

TEST_F(BobbingTest, AmplitudeComesFromContent) {
  engine::ContentLoader loader(engine.world());
  auto l = loader.load_text(
      R"({"objects": [{"name": "Jelly", "position": [0, 42, 0], "components": [{"type": "FishUpDown", "fields": {"amplitude": 12.5}}]}]})",
      "jelly.json");
  ASSERT_TRUE(l.errors.empty());
  engine::Object* o = engine.world().find_by_path("Jelly");
  ASSERT_NE(o, nullptr);
  h.frames(45);
  EXPECT_NEAR(o->position().y, std::sin(now()) * 12.5f + 42, 1e-3f);
}

}  // namespace
}  // namespace game
