// The crab template as the game builds it: cooked, found by its resource
// path, loaded by the content loader with the real clips and machine, laid out
// as the art's parts table says, and animated by its state machine.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/media/animation_state_machine.h"
#include "engine/media/media_types.h"
#include "engine/scene/content_loader.h"
#include "engine/scene/resources.h"
#include "engine/ui/draw_list_builder.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_types.h"
#include "tests/tools/cooker/animation/crab_test_support.h"
#include "tools/cooker/stages.h"

namespace {

using namespace crab_testing;
using engine::Image;
using engine::Object;
using engine::Vec3;

// At 60 steps a second, frames(90) plays 1.5 s.
constexpr float kFrame = 1.0f / 60;

// SetUp cooks the real content into `out`, lists the result in the asset store, loads the template
// by its id and builds it into the world `w`. The tests then read or step that one crab.
class CrabTemplate : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& store = engine::AssetStore::instance();
    // The store is one instance for the whole process, so it is emptied before and after each test
    // to keep entries from leaking into others.
    store.clear();
    engine::register_ui_types();
    engine::register_media_types();
    engine::register_content_loaders();
    cooker::CookContext ctx{content_dir(), out.path()};
    // `a.file` is relative to the output folder, which becomes the store's root just below. The
    // two zeros fill the places where sprite entries give their width and height.
    for (const auto& a : cooker::cook_animations(ctx)) store.add_entry({a.id, a.kind, a.file, 0, 0, a.length});
    store.set_root(out.path().string());
    add_crab_sprite_entries();

    const engine::Template* t = engine::Resources::load_template("Crab");
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use `crab` without
    // checking it for null.
    ASSERT_NE(t, nullptr) << "no template under the resource path \"Crab\"";
    engine::ContentLoader loader(w);
    engine::ContentLoad built = loader.instantiate(*t);
    // Each load error is reported before the root count is checked, so a failed build shows its
    // reasons and not just a wrong count.
    for (const auto& e : built.errors) ADD_FAILURE() << to_string(e);
    ASSERT_EQ(built.roots.size(), 1u);
    crab = built.roots.front();
  }
  void TearDown() override { engine::AssetStore::instance().clear(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) w.step(kFrame);
  }
  // A wrong path and a part without an Image both give "", which shows up as a mismatch with the
  // expected sprite id.
  std::string sprite_of(const char* path) const {
    Object* o = crab->find(path);
    Image* img = o ? o->get_component<Image>() : nullptr;
    return img ? img->sprite.id() : "";
  }

  TempFolder out;
  engine::World w;
  Object* crab = nullptr;
};

// Crab pixels (top-left origin, y down) to world points of a crab at the origin.
Vec3 crab_point(const nlohmann::json& xy) { return {xy[0].get<float>() - 150, 110 - xy[1].get<float>(), 0}; }

// z is left out, as the art's coordinates are flat.
void expect_near(Vec3 a, Vec3 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 0.05f) << what;
  EXPECT_NEAR(a.y, b.y, 0.05f) << what;
}

TEST_F(CrabTemplate, PartsSitWhereTheArtPutsThemAndTurnAboutTheirJoints) {
  // crab_point relies on this size: it shifts by half of it, 150 and 110, so the art's [0, 0]
  // becomes (-150, 110) and [150, 110] becomes the centre (0, 0).
  ASSERT_EQ(crab->rect_size().x, 300);
  ASSERT_EQ(crab->rect_size().y, 220);
  const auto& parts = crab_parts()["parts"];
  int seen = 0;
  for (Image* img : crab->get_components_in_children<Image>()) {
    const std::string part = img->sprite.id().substr(std::string("art/crab/").size());
    ASSERT_TRUE(parts.contains(part)) << img->sprite.id();
    const auto& p = parts[part];
    const Object& o = img->object();
    SCOPED_TRACE(o.path());
    EXPECT_FALSE(img->raycast_target) << "would take the press meant for the piece the crab carries";
    Vec3 corners[4];
    o.world_corners(corners);
    // Corner 3 is the top-left one; corner 2 lies along the top edge from it and corner 0 straight
    // below it, which gives the width and height compared next.
    expect_near(corners[3], crab_point(p["position"]), "top-left corner");
    EXPECT_NEAR(corners[2].x - corners[3].x, p["size"][0].get<float>(), 0.05f);
    EXPECT_NEAR(corners[3].y - corners[0].y, p["size"][1].get<float>(), 0.05f);
    // An object turns and scales about its own origin: that must be the joint.
    expect_near(o.position(), crab_point(p["pivot_in_crab"]), "pivot");
    ++seen;
  }
  // The loop checks just the images it finds, so the count is what catches a part missing from the
  // template.
  EXPECT_EQ(seen, static_cast<int>(crab_parts()["default_pose"].size()));
}

TEST_F(CrabTemplate, DrawsItsPartsInTheArtsOrder) {
  engine::DrawList list = engine::build_draw_list(w, {1920, 1080});
  std::vector<std::string> drawn;
  for (const auto& item : list.items) drawn.push_back(item.image.sprite_id.substr(std::string("art/crab/").size()));
  std::vector<std::string> expected;
  for (const auto& name : crab_parts()["default_pose"]) expected.push_back(name.get<std::string>());
  EXPECT_EQ(drawn, expected);
}

TEST_F(CrabTemplate, TheHoldStaysStillWhileTheCrabWalks) {
  // The hold hangs directly under the crab, beside "Rig", whose children are the parts that bob.
  Object* hold = crab->find("Hold");
  ASSERT_NE(hold, nullptr);
  EXPECT_EQ(hold->get_component<Image>(), nullptr);
  // Taken before the trigger, so that every walking frame is compared with the rest position. The
  // art's y 10 is 110 - 10 = 100 units above the crab's centre.
  const Vec3 at_rest = hold->position();
  // Above the pincers' tips, which reach up to y 10 in the art.
  EXPECT_NEAR(at_rest.y, 110 - 10, 0.05f);
  auto* machine = crab->get_component<engine::AnimationStateMachine>();
  ASSERT_NE(machine, nullptr);
  machine->set_trigger("walkIn");
  // Both start at the rest position and spread as the eye moves over 60 frames, one second. The
  // spread proves that the walk is really playing; otherwise a hold that stays still would prove
  // nothing.
  Vec3 lowest_eye = crab->find("Rig/EyeLeft")->position(), highest_eye = lowest_eye;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    expect_near(hold->position(), at_rest, "hold");
    Vec3 eye = crab->find("Rig/EyeLeft")->position();
    if (eye.y < lowest_eye.y) lowest_eye = eye;
    if (eye.y > highest_eye.y) highest_eye = eye;
  }
  EXPECT_EQ(machine->current_state_name(), "walk_in");
  EXPECT_GT(highest_eye.y - lowest_eye.y, 2.0f) << "the body does not bob";
}

TEST_F(CrabTemplate, APlacedPieceMakesTheCrabLaugh) {
  auto* machine = crab->get_component<engine::AnimationStateMachine>();
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(machine->current_state_name(), "idle");
  frames(10);
  EXPECT_EQ(sprite_of("Rig/Mouth"), "art/crab/mouth_smile");
  machine->set_trigger("Incircle");
  // One frame is enough for the trigger to be taken and the new pictures to show.
  frames(1);
  EXPECT_EQ(machine->current_state_name(), "incircle");
  EXPECT_EQ(sprite_of("Rig/Mouth"), "art/crab/mouth_open");
  EXPECT_EQ(sprite_of("Rig/EyeLeft"), "art/crab/eye_happy_left");
  EXPECT_EQ(sprite_of("Rig/EyeRight"), "art/crab/eye_happy_right");
  // After 1.5 s the laugh has to have ended by itself, and the idle clip has to have put the smile
  // back.
  frames(90);
  EXPECT_EQ(machine->current_state_name(), "idle");
  EXPECT_EQ(sprite_of("Rig/Mouth"), "art/crab/mouth_smile");
}

}  // namespace
