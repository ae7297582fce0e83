#include "app/machine.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/sdl/sdl_system.h"

namespace app {

namespace {
bool env_set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}
}  // namespace

bool display_available() {
  if (env_set("DISPLAY") || env_set("WAYLAND_DISPLAY")) return true;
  // A console with a screen (KMS/DRM) has no display variable. SDL's
  // stand-in drivers show nothing, so they do not count.
  return engine::sdl_real_display();
}

std::string user_data_folder() { return engine::sdl_user_folder("LemonDropGarden", "LemonDropGarden"); }

std::string find_catalogue() {
  const std::string exe_dir = engine::sdl_program_folder();
  std::error_code ec;
  std::string cwd = std::filesystem::current_path(ec).string();
  return first_existing_file(catalogue_candidates(exe_dir, ec ? std::string{} : cwd));
}

std::string temp_folder() {
  std::error_code ec;
  auto dir = std::filesystem::temp_directory_path(ec);
  return ec ? std::string{} : dir.string();
}

MachineProbe machine_probe() { return {display_available, user_data_folder, find_catalogue, temp_folder}; }

}  // namespace app
