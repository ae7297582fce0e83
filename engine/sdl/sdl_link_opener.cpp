/*
 * Hands a URL to SDL only once screen_link accepts it; a refusal by either returns false.
 */
#include "engine/sdl/sdl_link_opener.h"

#include <SDL.h>

#include "engine/platform/log.h"

namespace engine {

bool SdlLinkOpener::open(const std::string& url) {
  if (!screen_link(url, *log_)) return false;
  if (SDL_OpenURL(url.c_str()) != 0) {
    log_->warning(std::string("could not open a link: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
