/*
 * Drives an Input by hand, one begin_frame per simulated frame, and checks what it reports about
 * keys, pointer and axes. Presses and releases set edges that last until the next begin_frame,
 * while held state carries over until the release. Axis movement adds up within a frame and starts
 * again from zero in the next.
 */
#include <gtest/gtest.h>

#include "engine/ui/input.h"

namespace engine {
namespace {

TEST(UiInput, KeysHaveEdgesForOneFrameAndStayHeld) {
  Input in;
  in.begin_frame();
  in.press_key(kKeyBack);
  EXPECT_TRUE(in.key_down(kKeyBack));
  EXPECT_TRUE(in.key(kKeyBack));
  in.begin_frame();
  EXPECT_FALSE(in.key_down(kKeyBack));
  EXPECT_TRUE(in.key(kKeyBack));
  in.press_key(kKeyBack);  // a repeat from the keyboard is not a new press
  EXPECT_FALSE(in.key_down(kKeyBack));
  in.release_key(kKeyBack);
  EXPECT_TRUE(in.key_up(kKeyBack));
  EXPECT_FALSE(in.key(kKeyBack));
  EXPECT_FALSE(in.key(kKeyLeftControl));
}

TEST(UiInput, PointerEdgesAndMouseAxes) {
  Input in;
  in.begin_frame();
  in.set_pointer({100, 100});
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 0);  // the first position is no movement
  in.press_pointer();
  EXPECT_TRUE(in.pointer_pressed_this_frame());
  EXPECT_TRUE(in.pointer_button_down(0));
  in.begin_frame();
  in.set_pointer({130, 80});
  in.set_pointer({150, 90});
  EXPECT_FALSE(in.pointer_pressed_this_frame());
  EXPECT_TRUE(in.pointer_held);
  // Both moves count, measured from (100, 100): 50 across and -10 along y, reported at a tenth as
  // 5 and -1.
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 5.0f);
  EXPECT_FLOAT_EQ(in.axis("Mouse Y"), -1.0f);
  in.add_axis("Mouse ScrollWheel", 0.1f);
  EXPECT_FLOAT_EQ(in.axis("Mouse ScrollWheel"), 0.1f);
  in.release_pointer();
  EXPECT_TRUE(in.pointer_released_this_frame());
  in.begin_frame();
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 0);
  EXPECT_FLOAT_EQ(in.axis("Mouse ScrollWheel"), 0);
  EXPECT_FALSE(in.pointer_released_this_frame());
}

// Button 1 keeps a held state of its own and leaves pointer_held and the pressed edge alone.
TEST(UiInput, SecondaryButtonsDoNotMoveThePrimaryPointer) {
  Input in;
  in.begin_frame();
  in.press_pointer(1);
  EXPECT_TRUE(in.pointer_button(1));
  EXPECT_FALSE(in.pointer_held);
  EXPECT_FALSE(in.pointer_pressed_this_frame());
  in.release_pointer(1);
  EXPECT_FALSE(in.pointer_button(1));
}

}  // namespace
}  // namespace engine
