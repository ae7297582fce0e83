#pragma once
// What the app asks of the system through SDL before and after it runs: a
// real display, the per-user and the program's folders, the final shutdown.
#include <string>

namespace engine {

// SDL's video starts on a driver that shows something (not one of its
// stand-ins: offscreen, dummy, evdev).
bool sdl_real_display();
// SDL's per-user folder for `app` of `maker`; "" when SDL cannot give one.
std::string sdl_user_folder(const char* maker, const char* app);
// The folder of the running program; "" when SDL cannot tell.
std::string sdl_program_folder();
// Ends what SDL still runs; last thing before the program exits.
void sdl_shut_down();

}  // namespace engine
