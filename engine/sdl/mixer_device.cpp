#include "engine/sdl/mixer_device.h"

#include "engine/media/output_limiter.h"
#include "engine/platform/log.h"

namespace engine {

bool MixerDevice::try_open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name ? name : "";
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // The limiter works on 16-bit samples, the format asked for; a device that
  // took another plays without it.
  if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && format == AUDIO_S16SYS) {
    Mix_SetPostMix(
        [](void*, Uint8* stream, int len) {
          limit_samples(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(len) / 2);
        },
        nullptr);
  }
  return true;
}

MixerDevice::MixerDevice() {
  static const bool decoders = (Mix_Init(MIX_INIT_OGG), true);
  (void)decoders;
  open_ = try_open();
  if (!open_) {
    std::string why = SDL_GetError();
    // An SDL_AUDIODRIVER in the environment beats a normal hint; this one must win.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    open_ = try_open();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // the next device may find real hardware again
    if (open_) {
      log().warning("audio: no sound device (" + why + "); playing silently on the dummy driver");
    } else {
      log().warning("audio: no sound device and no dummy driver (" + why + "); audio is silent");
    }
  }
}

MixerDevice::~MixerDevice() {
  if (!open_) return;
  Mix_SetPostMix(nullptr, nullptr);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double chunk_seconds(const Mix_Chunk* chunk) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!chunk || Mix_QuerySpec(&frequency, &format, &channels) == 0) return 0;
  int bytes = SDL_AUDIO_BITSIZE(format) / 8;
  if (frequency <= 0 || channels <= 0 || bytes <= 0) return 0;
  return static_cast<double>(chunk->alen) / (static_cast<double>(frequency) * channels * bytes);
}

}  // namespace engine
