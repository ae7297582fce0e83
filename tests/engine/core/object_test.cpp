/*
 * Builds small worlds by hand and checks handles, parenting, rectangle layout, lookup, component
 * callbacks and angle arithmetic. Each world is driven directly: objects are created, changed and
 * destroyed by calls, and World::step plays one frame. The lifecycle tests attach a Recorder,
 * which writes its callbacks as "label:event" lines into a Journal, and then compare those lines.
 * Recorders stay silent in the journal until their pointer to it is set, so when it is set decides
 * which callbacks are seen.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/engine/core/recorder.h"

namespace engine {
namespace {

using testing::Journal;
using testing::Recorder;

// Compares component by component with a small tolerance, since rotations and scaling leave float
// rounding behind.
void expect_near(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Handles go empty at the destroy call itself, before any step.
TEST(CoreHandles, ResolveToNothingOnceDestroyed) {
  World w;
  Object* o = w.create_object("piece");
  auto* r = o->add_component<Recorder>();
  ObjectRef obj = o;
  Ref<Recorder> comp = r;
  ASSERT_EQ(obj.get(), o);
  ASSERT_EQ(comp.get(), r);
  w.destroy(o);
  EXPECT_EQ(obj.get(), nullptr);
  EXPECT_EQ(comp.get(), nullptr);
  // Destroyed objects keep their memory until the frame ends, so this step is what frees the slot.
  w.step(1.0f / 60);
  // The freed slot is reused by the next object; the old handle must not find it.
  Object* again = w.create_object("other");
  EXPECT_EQ(obj.get(), nullptr);
  EXPECT_EQ(ObjectRef(again).get(), again);
  EXPECT_EQ(ObjectRef().get(), nullptr);
  EXPECT_EQ(Ref<Recorder>().get(), nullptr);
}

TEST(CoreHandles, WrongComponentTypeResolvesToNothing) {
  struct Other : Component {};
  World w;
  Object* o = w.create_object("x");
  Ref<Recorder> r(o->add_component<Recorder>());
  Ref<Other> as_other;
  EXPECT_EQ(as_other.get(), nullptr);
  EXPECT_NE(r.get(), nullptr);
}

// To stay in place, b needs new local values under a. Its offset from a is (-90, -30); turned back
// by 90 degrees that is (-30, 90), and halved for the scale of 2 it is (-15, 45). Its local angle
// becomes 30 - 90 = -60 and its local scale 0.5.
TEST(CoreHierarchy, ReparentingKeepsWorldPlacement) {
  World w;
  Object* a = w.create_object("a");
  a->set_local_position({100, 50, 0});
  a->set_local_euler({0, 0, 90});
  a->set_local_scale({2, 2, 1});
  Object* b = w.create_object("b");
  b->set_local_position({10, 20, 0});
  b->set_local_euler({0, 0, 30});
  Vec3 before = b->position();
  Quat rot_before = b->rotation();
  b->set_parent(a, true);
  expect_near(b->position(), before);
  EXPECT_LT(angle_between(b->rotation(), rot_before), 0.1f);  // acos is coarse near zero
  expect_near(b->lossy_scale(), {1, 1, 1});
  // Without keeping the world placement the local values stay and the world ones move.
  Object* c = w.create_object("c");
  c->set_local_position({10, 0, 0});
  c->set_parent(a, false);
  expect_near(c->local_position(), {10, 0, 0});
  expect_near(c->position(), {100, 70, 0});  // rotated 90 degrees and scaled by 2
}

// All three rectangles keep their default anchors and pivots. The piece stays where it is while
// its anchored position is measured from the layer instead: 500 - 300 = 200 and 100 - (-200) =
// 300.
TEST(CoreHierarchy, ReparentingRectKeepsWorldPositionAndChangesAnchoredPosition) {
  World w;
  Object* canvas = w.create_object("Canvas");
  canvas->add_rect();
  canvas->set_size_delta({1920, 1080});
  Object* layer = w.create_object("Layer", canvas);
  layer->add_rect();
  layer->set_anchored_position({300, -200});
  Object* piece = w.create_object("Piece", canvas);
  piece->add_rect();
  piece->set_anchored_position({500, 100});
  Vec3 before = piece->position();
  piece->set_parent(layer, true);
  expect_near(piece->position(), before);
  EXPECT_NEAR(piece->anchored_position().x, 200, 1e-3);
  EXPECT_NEAR(piece->anchored_position().y, 300, 1e-3);
}

// Putting a under its own child would close a loop. The call is ignored and both existing links
// stay as they were.
TEST(CoreHierarchy, CyclesAreRefused) {
  World w;
  Object* a = w.create_object("a");
  Object* b = w.create_object("b", a);
  a->set_parent(b);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), a);
}

// The size is the parent's size times the anchor span, plus the size delta: full-span anchors with
// -100 give 1000 - 100 = 900 by 500 - 100 = 400. The local position is the anchor point plus the
// anchored position: anchors at (0, 0) lie at (-500, -250), so (10, 20) lands at (-490, -230).
// When the anchors are apart, the pivot picks the point between them, which is why the last case,
// with pivot (0, 0), starts at the left edge.
TEST(CoreRect, AnchorsPivotAndSize) {
  struct Case {
    Vec2 amin, amax, pivot, anchored, size_delta;
    Vec3 expect_local;
    Vec2 expect_size;
  };
  // Parent: 1000 x 500, pivot centre, so its rectangle spans (-500,-250)..(500,250).
  const Case cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {10, 20, 0}, {100, 50}},
      {{0, 0}, {0, 0}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {-490, -230, 0}, {100, 50}},
      {{1, 1}, {1, 1}, {0, 0}, {0, 0}, {100, 50}, {500, 250, 0}, {100, 50}},
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100}, {0, 0, 0}, {900, 400}},
      {{0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 30}, {-500, -250, 0}, {1000, 30}},
  };
  for (const Case& c : cases) {
    World w;
    Object* parent = w.create_object("p");
    parent->add_rect();
    parent->set_size_delta({1000, 500});
    Object* o = w.create_object("o", parent);
    o->add_rect();
    o->set_anchors(c.amin, c.amax);
    o->set_pivot(c.pivot);
    o->set_anchored_position(c.anchored);
    o->set_size_delta(c.size_delta);
    expect_near(o->local_position(), c.expect_local);
    EXPECT_NEAR(o->rect_size().x, c.expect_size.x, 1e-3);
    EXPECT_NEAR(o->rect_size().y, c.expect_size.y, 1e-3);
    // Setting the local position back gives the same anchored position.
    o->set_local_position(o->local_position());
    EXPECT_NEAR(o->anchored_position().x, c.anchored.x, 1e-3);
    EXPECT_NEAR(o->anchored_position().y, c.anchored.y, 1e-3);
  }
}

// The world's path starts with the root's own name, while an object's find takes a path below
// itself.
TEST(CoreHierarchy, FindByPathTagAndName) {
  World w;
  Object* canvas = w.create_object("Canvas");
  Object* board = w.create_object("Board", canvas);
  Object* piece = w.create_object("Piece", board);
  Object* cam = w.create_object("Cam");
  cam->set_tag("MainCamera");
  EXPECT_EQ(w.find_by_path("Canvas/Board/Piece"), piece);
  EXPECT_EQ(canvas->find("Board/Piece"), piece);
  EXPECT_EQ(w.find_by_path("Canvas/Nope"), nullptr);
  EXPECT_EQ(piece->path(), "Canvas/Board/Piece");
  EXPECT_EQ(w.find_by_tag("MainCamera"), cam);
  // Lookup by tag passes over inactive objects, even though the tag is still set.
  cam->set_active(false);
  EXPECT_EQ(w.find_by_tag("MainCamera"), nullptr);
}

// Awake and enable ran inside add_component, before the journal was set, so they are missing from
// the list. After one step 0.0167 s have gathered, less than the 0.02 s fixed step; after two,
// 0.0333 s pay for one fixed call, which comes before that frame's update. Destroying an enabled
// object reports disable and then destroy at once, with no further step.
TEST(CoreLifecycle, OrderOfCallbacksOverFrames) {
  Journal j;  // outlives the world, whose teardown still reports
  World w;
  Object* o = w.create_object("o");
  auto* r = o->add_component<Recorder>();
  r->journal = &j;  // set after awake, as content would
  w.step(1.0f / 60);
  w.step(1.0f / 60);
  o->set_active(false);
  o->set_active(true);
  w.destroy(o);
  // 1/60 s frames and a 0.02 s fixed step: the first fixed step falls in the second frame.
  std::vector<std::string> expected = {"r:start", "r:update",  "r:late",   "r:fixed",   "r:update",
                                       "r:late",  "r:disable", "r:enable", "r:disable", "r:destroy"};
  EXPECT_EQ(j.lines, expected);
}

// Outside a batch, awake and enable run within add_component, before the caller can fill any
// field. Here they wait for end_batch, so even the first line carries the new label.
TEST(CoreLifecycle, BatchDelaysCreationCallbacksUntilFieldsAreSet) {
  Journal j;  // outlives the world, whose teardown still reports
  World w;
  w.begin_batch();
  Object* o = w.create_object("o");
  auto* r = o->add_component<Recorder>();
  r->journal = &j;
  r->label = "filled";
  EXPECT_TRUE(j.lines.empty());
  w.end_batch();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"filled:awake", "filled:enable"}));
}

TEST(CoreLifecycle, HiddenObjectWakesWhenShown) {
  Journal j;  // outlives the world, whose teardown still reports
  World w;
  Object* o = w.create_object("o");
  o->set_active(false);
  w.begin_batch();
  auto* r = o->add_component<Recorder>();
  r->journal = &j;
  // Ending the batch wakes nothing here, because the object is inactive; awake waits until it is
  // first shown.
  w.end_batch();
  w.step(1.0f / 60);
  EXPECT_TRUE(j.lines.empty());
  o->set_active(true);
  w.step(1.0f / 60);
  EXPECT_EQ(j.lines.front(), "r:awake");
  EXPECT_TRUE(j.has("r:start"));
  EXPECT_TRUE(j.has("r:update"));
}

// Disabling is reported, but the step that follows brings no update until the component is enabled
// again.
TEST(CoreLifecycle, DisabledComponentGetsNoUpdates) {
  Journal j;  // outlives the world, whose teardown still reports
  World w;
  Object* o = w.create_object("o");
  auto* r = o->add_component<Recorder>();
  r->journal = &j;
  r->set_enabled(false);
  w.step(1.0f / 60);
  EXPECT_FALSE(j.has("r:update"));
  EXPECT_TRUE(j.has("r:disable"));
  r->set_enabled(true);
  w.step(1.0f / 60);
  EXPECT_TRUE(j.has("r:start"));
  EXPECT_TRUE(j.has("r:update"));
}

TEST(CoreLifecycle, DestroyingFromOwnUpdateIsSafe) {
  Journal j;  // outlives the world, whose teardown still reports
  World w;
  Object* parent = w.create_object("parent");
  Object* o = w.create_object("o", parent);
  auto* r = o->add_component<Recorder>();
  r->journal = &j;
  // It sits on the parent, so destroying the parent from the child's update must take this
  // component down too.
  auto* sibling = parent->add_component<Recorder>();
  sibling->journal = &j;
  sibling->label = "s";
  r->on_update_fn = [](Recorder& self) {
    // Destroy the parent (and so ourselves) while inside our own callback,
    // then keep touching our members: memory lives until the frame ends.
    self.world().destroy(self.object().parent());
    self.log("after");
  };
  ObjectRef ref = o;
  w.step(1.0f / 60);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_TRUE(j.has("r:after"));
  EXPECT_TRUE(j.has("r:destroy"));
  EXPECT_TRUE(j.has("s:destroy"));
  // The count is taken rather than assumed, so the test holds whether or not the sibling updated
  // before it was destroyed. What matters is that the next step adds nothing.
  int updates = j.count("r:update") + j.count("s:update");
  w.step(1.0f / 60);
  EXPECT_EQ(j.count("r:update") + j.count("s:update"), updates);
}

// Handles are checked instead of the raw pointers, because the cleanup destroys "Menu" and its
// pointer must not be used afterwards.
TEST(CoreLifecycle, KeptObjectsSurviveSceneCleanup) {
  World w;
  Object* kept = w.create_object("GameState");
  kept->keep_across_loads();
  Object* scene_obj = w.create_object("Menu");
  ObjectRef k = kept, s = scene_obj;
  w.destroy_scene_objects(w.current_scene());
  EXPECT_NE(k.get(), nullptr);
  EXPECT_EQ(s.get(), nullptr);
}

TEST(CoreMath, EulerRoundTripAndShortestDelta) {
  struct Case {
    Vec3 euler;
  };
  for (Vec3 e : {Vec3{0, 0, 40}, Vec3{0, 0, 350}, Vec3{10, 20, 30}, Vec3{0, 0, 180}}) {
    Vec3 back = Quat::euler(e).euler_angles();
    // Compares the rotations, not the angles: different triples can mean the same turn, as 350 and
    // -10 degrees about z do.
    EXPECT_LT(angle_between(Quat::euler(back), Quat::euler(e)), 0.05f);
  }
  // The difference is wrapped to the shorter way round: 10 - 350 = -340 becomes 20, and 350 - 10 =
  // 340 becomes -20. From 0 to 180 both ways are equally long, and the positive one is expected.
  EXPECT_FLOAT_EQ(delta_angle(350, 10), 20);
  EXPECT_FLOAT_EQ(delta_angle(10, 350), -20);
  EXPECT_FLOAT_EQ(delta_angle(0, 180), 180);
}

}  // namespace
}  // namespace engine
