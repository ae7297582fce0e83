/*
 * Hands hand-built SDL events to an InputMapper and checks both places its results go: the Input
 * it updates and the EventEffects it returns. Pointer, key and wheel tests read the Input; quit,
 * background, resize and full-screen requests come back in the effects. Held state and pointer
 * position last across frames, while presses, releases and axis movement belong to one frame, so
 * several tests call begin_frame() between steps.
 */
#include "engine/sdl/input_mapper.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A `which` of 0 is an ordinary mouse; SDL_TOUCH_MOUSEID marks a copy SDL makes of a touch.
// Coordinates are window units with y running down.
SDL_Event mouse_motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event mouse_button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 with y running down, so they must
// be multiplied by a size.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

SDL_Event window_event(Uint8 which) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = which;
  return e;
}

// GoogleTest builds a new fixture for each test, so an active finger or held button cannot leak
// from one test into the next.
class SdlInputMapping : public ::testing::Test {
 protected:
  // Window units and pixels match here, so the scale is 1 and just the y flip remains: 480 - 80 =
  // 400.
  void SetUp() override { mapper_.set_sizes({640, 480}, {640, 480}); }
  EventEffects send(const SDL_Event& e) { return mapper_.handle(e, input_); }
  InputMapper mapper_;
  Input input_;
};

TEST_F(SdlInputMapping, MouseDrivesThePointerWithYUpFromTheBottom) {
  send(mouse_motion(100, 80));
  EXPECT_EQ(input_.pointer_position, (Vec2{100, 400}));
  send(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 110, 90));
  EXPECT_EQ(input_.pointer_position, (Vec2{110, 390}));
  EXPECT_TRUE(input_.pointer_held);
  EXPECT_TRUE(input_.pointer_pressed_this_frame());
  // Starts a new frame so the axes measure just the move from (110, 90) to (130, 70).
  input_.begin_frame();
  send(mouse_motion(130, 70));
  EXPECT_FLOAT_EQ(input_.axis("Mouse X"), 2.0f);  // 20 px x 0.1
  EXPECT_FLOAT_EQ(input_.axis("Mouse Y"), 2.0f);  // 20 px up
  send(mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 130, 70));
  EXPECT_FALSE(input_.pointer_held);
  EXPECT_TRUE(input_.pointer_released_this_frame());
}

TEST_F(SdlInputMapping, OtherButtonsDoNotPressThePrimaryPointer) {
  send(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10));
  EXPECT_FALSE(input_.pointer_held);
  EXPECT_TRUE(input_.pointer_button(1));
  send(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 10, 10));  // ignored
  send(mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, 10));
  EXPECT_FALSE(input_.pointer_button(1));
}

TEST_F(SdlInputMapping, HighDensityScreensScaleWindowUnitsToPixels) {
  // Two pixels per window unit: mouse (100, 80) becomes (100 x 2, 960 - 80 x 2) = (200, 800).
  // Finger fractions apply to the pixel size: 0.5 x 1280 = 640 and 960 - 0.25 x 960 = 720.
  mapper_.set_sizes({640, 480}, {1280, 960});
  send(mouse_motion(100, 80));
  EXPECT_EQ(input_.pointer_position, (Vec2{200, 800}));
  send(finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f));
  EXPECT_EQ(input_.pointer_position, (Vec2{640, 720}));
}

TEST_F(SdlInputMapping, FirstFingerIsThePointerAndOthersAreIgnored) {
  send(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  EXPECT_EQ(input_.pointer_position, (Vec2{320, 360}));
  EXPECT_TRUE(input_.pointer_held);
  send(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger
  send(finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
  EXPECT_EQ(input_.pointer_position, (Vec2{320, 360}));
  // Lifting the ignored finger must not release the pointer that finger 7 still holds.
  send(finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
  EXPECT_TRUE(input_.pointer_held);
  send(finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
  EXPECT_EQ(input_.pointer_position, (Vec2{160, 240}));
  send(finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
  EXPECT_FALSE(input_.pointer_held);
  // The next touch takes over, whichever finger it is.
  send(finger(SDL_FINGERDOWN, 8, 0.0f, 1.0f));
  EXPECT_TRUE(input_.pointer_held);
  EXPECT_EQ(input_.pointer_position, (Vec2{0, 0}));
}

TEST_F(SdlInputMapping, MouseCopiesOfTouchesAreDropped) {
  send(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  send(finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
  // Clears the real touch's press, so a press seen below could come only from the mouse copy.
  input_.begin_frame();
  // SDL sends the same touch again as a mouse: it must not press a second time.
  send(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));
  send(mouse_motion(20, 20, SDL_TOUCH_MOUSEID));
  EXPECT_FALSE(input_.pointer_held);
  EXPECT_FALSE(input_.pointer_pressed_this_frame());
  EXPECT_EQ(input_.pointer_position, (Vec2{320, 240}));
}

TEST_F(SdlInputMapping, KeysArriveByTheGamesNames) {
  struct Case {
    SDL_Keycode sym;
    std::string_view name;
  };
  for (Case c : {Case{SDLK_ESCAPE, kKeyBack}, Case{SDLK_AC_BACK, kKeyBack}, Case{SDLK_LCTRL, kKeyLeftControl},
                 Case{SDLK_LALT, kKeyLeftAlt}}) {
    // A fresh Input per key matters because Escape and AC_BACK share one name: state left by the
    // first could hide a failure of the second.
    Input input;
    mapper_.handle(key(SDL_KEYDOWN, c.sym), input);
    EXPECT_TRUE(input.key_down(c.name)) << c.name;
    EXPECT_TRUE(input.key(c.name));
    input.begin_frame();
    mapper_.handle(key(SDL_KEYUP, c.sym), input);
    EXPECT_TRUE(input.key_up(c.name));
    EXPECT_FALSE(input.key(c.name));
  }
  // Right-hand modifiers are not the game's keys.
  send(key(SDL_KEYDOWN, SDLK_RCTRL));
  EXPECT_FALSE(input_.key(kKeyLeftControl));
}

TEST_F(SdlInputMapping, F11AsksForFullScreenOncePerPress) {
  EXPECT_TRUE(send(key(SDL_KEYDOWN, SDLK_F11)).toggle_fullscreen);
  EXPECT_FALSE(send(key(SDL_KEYDOWN, SDLK_F11, true)).toggle_fullscreen);  // held: repeats
  EXPECT_FALSE(send(key(SDL_KEYUP, SDLK_F11)).toggle_fullscreen);
}

TEST_F(SdlInputMapping, WheelStepsBecomeTheScrollAxis) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 2;
  e.wheel.preciseY = 2;
  send(e);
  EXPECT_FLOAT_EQ(input_.axis("Mouse ScrollWheel"), 0.2f);
  input_.begin_frame();
  // A flipped wheel reports reversed values, so the sign is turned back: one step of 0.1 gives
  // -0.1.
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  e.wheel.y = 1;
  e.wheel.preciseY = 1;
  send(e);
  EXPECT_FLOAT_EQ(input_.axis("Mouse ScrollWheel"), -0.1f);
}

TEST_F(SdlInputMapping, AppEventsReportQuitBackgroundAndSize) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_TRUE(send(quit).quit);
  struct Case {
    Uint32 type;
    Uint8 window;
    // Empty means the event says nothing about the background, unlike false, which reports a
    // return to the foreground.
    std::optional<bool> background;
  };
  const Case cases[] = {
      {SDL_APP_WILLENTERBACKGROUND, 0, true},
      {SDL_APP_DIDENTERFOREGROUND, 0, false},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, true},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, false},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MOVED, std::nullopt},
  };
  for (const Case& c : cases) {
    SDL_Event e = c.type == SDL_WINDOWEVENT ? window_event(c.window) : SDL_Event{};
    if (c.type != SDL_WINDOWEVENT) e.type = c.type;
    EventEffects fx = send(e);
    EXPECT_EQ(fx.background, c.background) << c.type << "/" << int(c.window);
    EXPECT_FALSE(fx.quit);
  }
  EXPECT_TRUE(send(window_event(SDL_WINDOWEVENT_SIZE_CHANGED)).resized);
}

}  // namespace
}  // namespace engine
