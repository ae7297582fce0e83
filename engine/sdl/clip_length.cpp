/*
 * Measures a sound by decoding the whole file with SDL_mixer and taking the length of the
 * resulting chunk.
 */
#include "engine/sdl/clip_length.h"

#include "engine/platform/log.h"
#include "engine/sdl/asset_file.h"
#include "engine/sdl/mixer_device.h"

namespace engine {

double clip_length_seconds(const std::string& path) {
  MixerDevice device;  // decoding needs an open mixer; shares one already open
  if (!device.open()) return 0;
  SDL_RWops* rw = open_read_only(path);
  // The 1 hands rw over to SDL_mixer, which closes it even when decoding fails.
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    log().warning("audio: cannot decode " + path + ": " + Mix_GetError());
    return 0;
  }
  double seconds = chunk_seconds(chunk);
  Mix_FreeChunk(chunk);
  return seconds;
}

}  // namespace engine
