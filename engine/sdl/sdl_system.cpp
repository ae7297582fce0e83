/*
 * Wraps the SDL calls around a program's start and end, copying the strings SDL allocates into
 * std::string and freeing the originals.
 */
#include "engine/sdl/sdl_system.h"

#include <SDL.h>

#include <cstring>

namespace engine {

bool sdl_real_display() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool real = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
                    std::strcmp(driver, "evdev") != 0;
  // Balances the init above, after the driver's name has been compared; SDL counts users, so video
  // started elsewhere keeps running.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

std::string sdl_user_folder(const char* maker, const char* app) {
  char* path = SDL_GetPrefPath(maker, app);
  if (!path) return {};
  std::string out = path;
  SDL_free(path);
  return out;
}

std::string sdl_program_folder() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::string out = base;
  SDL_free(base);
  return out;
}

void sdl_shut_down() { SDL_Quit(); }

}  // namespace engine
