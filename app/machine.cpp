#include "app/machine.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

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
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  bool real = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
              std::strcmp(driver, "evdev") != 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

std::string user_data_folder() {
  char* path = SDL_GetPrefPath("LemonDropGarden", "LemonDropGarden");
  if (!path) return {};
  std::string out = path;
  SDL_free(path);
  return out;
}

std::string find_catalogue() {
  std::string exe_dir;
  if (char* base = SDL_GetBasePath()) {
    exe_dir = base;
    SDL_free(base);
  }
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
