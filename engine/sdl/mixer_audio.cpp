#include "engine/sdl/mixer_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/media/audio_clip.h"
#include "engine/platform/log.h"
#include "engine/sdl/asset_file.h"

namespace engine {

MixerAudio::MixerAudio() : device_(std::make_unique<MixerDevice>()) {}

MixerAudio::~MixerAudio() {
  if (device_->open()) Mix_HaltChannel(-1);  // no chunk may be playing when it is freed
  for (auto& [file, chunk] : chunks_) {
    if (chunk) Mix_FreeChunk(chunk);
  }
  chunks_.clear();
  device_.reset();
}

MixerAudio::Channel* MixerAudio::find(int channel) {
  return channel >= 0 && channel < static_cast<int>(channels_.size()) ? &channels_[channel] : nullptr;
}
const MixerAudio::Channel* MixerAudio::find(int channel) const {
  return channel >= 0 && channel < static_cast<int>(channels_.size()) ? &channels_[channel] : nullptr;
}

Uint64 MixerAudio::now_ms() const { return paused_ ? paused_at_ms_ : SDL_GetTicks64(); }

double MixerAudio::elapsed(const Channel& c) const { return static_cast<double>(now_ms() - c.started_ms) / 1000.0; }

int MixerAudio::open_channel() {
  int index = static_cast<int>(channels_.size());
  channels_.emplace_back();
  if (device_->open() && Mix_AllocateChannels(-1) < index + 1) Mix_AllocateChannels(index + 1);
  if (device_->open()) Mix_Volume(index, MIX_MAX_VOLUME);
  return index;
}

Mix_Chunk* MixerAudio::chunk(const std::string& file) {
  if (!device_->open() || file.empty()) return nullptr;
  if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
  SDL_RWops* rw = open_asset_file(file);
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) log().warning("audio: cannot read " + asset_file_path(file) + ": " + Mix_GetError());
  chunks_[file] = chunk;
  return chunk;
}

void MixerAudio::play(int channel, const AudioClip& clip, bool loop) {
  Channel* c = find(channel);
  if (!c) return;
  c->chunk = chunk(clip.file());
  c->length = c->chunk ? chunk_seconds(c->chunk) : clip.length();
  c->loop = loop;
  c->restart_as_loop = false;
  c->playing = true;
  c->started_ms = now_ms();
  if (!c->chunk) return;
  if (Mix_PlayChannel(channel, c->chunk, loop ? -1 : 0) < 0) {
    log().warning("audio: cannot play " + clip.file() + ": " + Mix_GetError());
    c->chunk = nullptr;  // keep the timing silently
    return;
  }
  if (paused_) Mix_Pause(channel);  // a sound started in the background waits like the others
}

void MixerAudio::stop(int channel) {
  Channel* c = find(channel);
  if (!c) return;
  if (c->chunk) Mix_HaltChannel(channel);
  c->playing = false;
  c->restart_as_loop = false;
}

void MixerAudio::set_volume(int channel, float volume) {
  Channel* c = find(channel);
  if (!c) return;
  c->volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (device_->open()) Mix_Volume(channel, static_cast<int>(std::lround(c->volume * MIX_MAX_VOLUME)));
}

void MixerAudio::set_loop(int channel, bool loop) {
  Channel* c = find(channel);
  if (!c || c->loop == loop) return;
  bool sounding = is_playing(channel);
  c->loop = loop;
  if (!sounding) return;
  if (!loop) {
    c->restart_as_loop = false;
    if (c->chunk && c->length > 0) {
      double into_pass = std::fmod(elapsed(*c), c->length);
      // Re-base the start so the silent timing also ends with this pass.
      c->started_ms = now_ms() - static_cast<Uint64>(into_pass * 1000.0);
      Mix_ExpireChannel(channel, std::max(1, static_cast<int>(std::lround((c->length - into_pass) * 1000.0))));
    }
  } else if (c->chunk) {
    c->restart_as_loop = true;
  }
}

bool MixerAudio::is_playing(int channel) const {
  const Channel* c = find(channel);
  if (!c || !c->playing) return false;
  if (c->restart_as_loop) return true;  // between passes, until advance() restarts it
  if (c->chunk) return Mix_Playing(channel) != 0;  // a paused channel still counts
  return c->loop || elapsed(*c) < c->length;
}

void MixerAudio::pause_all(bool paused) {
  if (paused == paused_) return;
  Uint64 now = SDL_GetTicks64();
  if (paused) {
    paused_at_ms_ = now;
  } else {
    for (Channel& c : channels_) c.started_ms += now - paused_at_ms_;  // time away does not count
  }
  paused_ = paused;
  if (!device_->open()) return;
  // The mixer stamps a pause with SDL's millisecond clock and reads 0 as "not
  // paused", so a pause in SDL's first millisecond would be lost.
  if (paused && SDL_GetTicks64() == 0) SDL_Delay(1);
  if (paused) Mix_Pause(-1);
  else Mix_Resume(-1);
}

void MixerAudio::advance(float) {
  for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
    Channel& c = channels_[i];
    if (!c.restart_as_loop || !c.chunk || Mix_Playing(i)) continue;
    c.restart_as_loop = false;
    c.started_ms = now_ms();
    if (Mix_PlayChannel(i, c.chunk, -1) < 0) c.playing = false;
    else if (paused_) Mix_Pause(i);
  }
}

}  // namespace engine
