#pragma once
// What this machine offers the app: a display, the per-user folder, a
// cooked catalogue nearby.
#include "app/options.h"

namespace app {

// DISPLAY or WAYLAND_DISPLAY set, or SDL's video starts on a real driver.
bool display_available();
// SDL's per-user folder for the game; "" when SDL cannot give one.
std::string user_data_folder();
// content/catalogue.json beside the executable, one folder up, or under the
// working folder; "" when there is none.
std::string find_catalogue();
// The system's folder for temporary files; "" when there is none.
std::string temp_folder();

MachineProbe machine_probe();

}  // namespace app
