// The second springing toy: the sand tool is let off its vertical bounds
// while dragged, by its name alone.
#include "game/characters/top_free_drag.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/game/characters/drag_rig.h"

namespace game::characters_testing {
namespace {

using engine::Vec2;
using engine::Vec3;

using SandTool = DragRig;

TEST_F(SandTool, OnlyTheExactNameSwitchesTheVerticalBoundsOffWhenEnabled) {
  struct Case {
    const char* name;
    bool authored;
    bool expected;
  };
  const Case cases[] = {
      {"toolSandnew", false, true},   {"toolSandnew", true, true},   {"toolSandNew", false, false},
      {"toolSandnew2", false, false}, {"toolsandnew", false, false}, {"Spade", true, true},
      {"Spade", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.authored ? " authored on" : " authored off"));
    auto* t = toy<TopFreeDrag>("Drag_Generic2", c.name, {0, 0, 0}, Bounds{}, {{"isTopOver", c.authored}});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->is_top_over, c.expected);
    engine.world().destroy(&t->object());
  }
}

TEST_F(SandTool, TheNameIsCheckedAgainEachTimeItIsEnabledAndNeverSwitchesBack) {
  auto* t = toy<TopFreeDrag>("Drag_Generic2", "Rake", {0, 0, 0});
  ASSERT_NE(t, nullptr);
  t->object().set_name("toolSandnew");
  EXPECT_FALSE(t->is_top_over);  // renamed, not yet enabled again
  t->set_enabled(false);
  t->set_enabled(true);
  EXPECT_TRUE(t->is_top_over);
  t->object().set_name("Rake");
  t->object().set_active(false);
  t->object().set_active(true);
  EXPECT_TRUE(t->is_top_over);  // nothing sets it back

  t->object().set_name("toolSandnew");
  t->is_top_over = false;
  t->object().set_active(false);
  t->object().set_active(true);
  EXPECT_TRUE(t->is_top_over);
}

TEST_F(SandTool, DraggedPastTheTopAndBottomButBackInsideOnRelease) {
  auto* t = toy<TopFreeDrag>("Drag_Generic2", "toolSandnew", {30, 10, 0});
  ASSERT_NE(t, nullptr);
  h.press(on_shelf({30, 10}));
  h.move(on_shelf({60, 180}));
  EXPECT_NEAR(t->object().local_position().y, 180, 1e-3f);  // above max_y 50
  h.move(on_shelf({250, -170}));
  EXPECT_NEAR(t->object().local_position().y, -170, 1e-3f);  // below min_y -50
  EXPECT_NEAR(t->object().local_position().x, 100, 1e-3f);   // x is still bounded
  h.release();
  EXPECT_NEAR(t->object().local_position().x, 30, 1e-3f);
  EXPECT_NEAR(t->object().local_position().y, 10, 1e-3f);

  // Pressed from outside its vertical bounds (where only a drag could have
  // put it), the release springs back there and the vertical bounds apply.
  t->object().set_local_position({30, 120, 0});
  h.press(on_shelf({30, 120}));
  h.move(on_shelf({30, 300}));
  EXPECT_NEAR(t->object().local_position().y, 300, 1e-3f);
  h.release();
  EXPECT_NEAR(t->object().local_position().y, 50, 1e-3f);
}

}  // namespace
}  // namespace game::characters_testing
