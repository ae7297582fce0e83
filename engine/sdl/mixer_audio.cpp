/*
 * Plays clips on numbered channels, each backed by a mixer channel, by the one music stream, or by
 * the clock alone when nothing can sound. play() picks the way: long clips are streamed, decoded
 * ones start at once, and the rest go to the worker, after which advance() starts them. advance()
 * must therefore be called regularly; it also ends and restarts passes. The chunk map is shared
 * with the worker and loading threads under chunks_mutex_, while channels and streams have no lock
 * and belong to a single thread.
 */
#include "engine/sdl/mixer_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/asset.h"
#include "engine/media/audio_clip.h"
#include "engine/media/output_limiter.h"
#include "engine/platform/log.h"
#include "engine/sdl/asset_file.h"

namespace engine {

namespace {
// Every channel and the music stream leave the mix its headroom.
int mixer_volume(float volume) { return static_cast<int>(std::lround(volume * kMixHeadroom * MIX_MAX_VOLUME)); }
}  // namespace

MixerAudio::MixerAudio() : device_(std::make_unique<MixerDevice>()) {}

MixerAudio::~MixerAudio() {
  if (device_->open()) {
    Mix_HaltChannel(-1);  // no chunk may be playing when it is freed
    Mix_HaltMusic();
  }
  // The device closes after this body, when device_ is destroyed, so chunks and music are freed
  // while the mixer is still open.
  std::lock_guard lock(chunks_mutex_);
  for (auto& [file, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  for (auto& [file, music] : streams_)
    if (music) Mix_FreeMusic(music);
  chunks_.clear();
  streams_.clear();
}

// The pointer goes stale when open_channel() grows the vector. Callers treat nullptr, for an index
// out of range, as nothing to do.
MixerAudio::Channel* MixerAudio::find(int channel) {
  return channel >= 0 && channel < static_cast<int>(channels_.size()) ? &channels_[channel] : nullptr;
}
const MixerAudio::Channel* MixerAudio::find(int channel) const {
  return channel >= 0 && channel < static_cast<int>(channels_.size()) ? &channels_[channel] : nullptr;
}

// The clock stands still during a pause, so elapsed times and stop times do too.
Uint64 MixerAudio::now_ms() const { return paused_ ? paused_at_ms_ : SDL_GetTicks64(); }

double MixerAudio::elapsed(const Channel& c) const { return static_cast<double>(now_ms() - c.started_ms) / 1000.0; }

int MixerAudio::open_channel() {
  int index = static_cast<int>(channels_.size());
  channels_.emplace_back();
  // With -1 the call just reports the count. The channel with index 8 needs nine mixer channels,
  // so the mixer grows when it has fewer.
  if (device_->open() && Mix_AllocateChannels(-1) < index + 1) Mix_AllocateChannels(index + 1);
  if (device_->open()) Mix_Volume(index, mixer_volume(1.0f));
  return index;
}

void MixerAudio::preload(const std::string& file) {
  if (!device_->open() || file.empty()) return;
  {
    std::lock_guard lock(chunks_mutex_);
    // Failed files have an entry too, so they are not read again.
    if (chunks_.count(file)) return;
  }
  // Decoded unlocked: the main thread keeps playing what is ready meanwhile.
  SDL_RWops* rw = open_asset_file(file);
  // The 1 hands the file to the mixer, which closes it even when loading fails.
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) log().warning("audio: cannot read " + asset_file_path(file) + ": " + Mix_GetError());
  std::lock_guard lock(chunks_mutex_);
  // The lock was let go during the decode, so the entry is checked again here. A failure is stored
  // as nullptr, which lets decode_finished() report it and a waiting channel stop waiting.
  auto [it, added] = chunks_.try_emplace(file, chunk);
  if (!added && chunk) Mix_FreeChunk(chunk);  // another thread was quicker
}

std::function<void(const std::string&)> MixerAudio::preload_hook() {
  return [this](const std::string& asset_id) {
    const AssetEntry* entry = AssetStore::instance().entry(asset_id);
    // A clip of 1.5 seconds is decoded ahead; one of 3 seconds is left to the worker at its first
    // play.
    if (entry && entry->kind == "clip" && entry->length > 0 && entry->length <= kPreloadSeconds) preload(entry->file);
  };
}

// nullptr can mean not decoded yet or unreadable; decode_finished() tells the two apart.
Mix_Chunk* MixerAudio::decoded(const std::string& file) const {
  std::lock_guard lock(chunks_mutex_);
  auto it = chunks_.find(file);
  return it == chunks_.end() ? nullptr : it->second;
}

bool MixerAudio::decode_finished(const std::string& file) const {
  std::lock_guard lock(chunks_mutex_);
  return chunks_.count(file) != 0;
}

// Failed decodes are counted as well, since they leave an entry.
std::size_t MixerAudio::decoded_count() const {
  std::lock_guard lock(chunks_mutex_);
  return chunks_.size();
}

void MixerAudio::play(int channel, const AudioClip& clip, bool loop) {
  Channel* c = find(channel);
  if (!c) return;
  if (owns_stream(channel)) {
    Mix_HaltMusic();
    stream_owner_ = -1;
  }
  if (c->chunk) Mix_HaltChannel(channel);
  c->chunk = nullptr;
  c->waiting_for.clear();
  c->music = nullptr;
  c->length = clip.length();
  c->loop = loop;
  c->restart_as_loop = false;
  c->stop_at_ms = 0;
  c->playing = true;
  // Timing is set before the device is checked, so a silent channel still ends when its clip
  // would.
  c->started_ms = now_ms();
  if (!device_->open() || clip.file().empty()) return;
  if (streams(clip)) {
    play_stream(channel, *c, clip.file());
    return;
  }
  if (decode_finished(clip.file())) {
    c->chunk = decoded(clip.file());
    // The decoded sound's own length replaces the one the clip states.
    if (c->chunk) c->length = chunk_seconds(c->chunk);
    start_chunk(channel, *c);
    return;
  }
  // Not decoded yet: the worker decodes it and advance() starts it.
  c->waiting_for = clip.file();
  worker_.push(clip.file());
}

void MixerAudio::play_stream(int channel, Channel& c, const std::string& file) {
  auto it = streams_.find(file);
  if (it == streams_.end()) {
    // Opening a stream reads its headers only; the mixer decodes as it plays.
    SDL_RWops* rw = open_asset_file(file);
    Mix_Music* music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music) log().warning("audio: cannot stream " + asset_file_path(file) + ": " + Mix_GetError());
    // A failed stream is remembered as nullptr, so the warning comes once per file.
    it = streams_.emplace(file, music).first;
  }
  c.music = it->second;
  if (!c.music) return;  // silent, timing kept
  // One stream at a time: a channel that held it goes on silently.
  stream_owner_ = channel;
  // The mixer has one music volume, so it must be set to the new owner's each time the stream
  // changes hands.
  Mix_VolumeMusic(mixer_volume(c.volume));
  if (Mix_PlayMusic(c.music, c.loop ? -1 : 1) < 0) {
    log().warning("audio: cannot play " + file + ": " + Mix_GetError());
    // Without the stream the channel is timed by the clock, and a later stop() will not halt music
    // it does not own.
    stream_owner_ = -1;
    return;
  }
  if (paused_) Mix_PauseMusic();
}

void MixerAudio::start_chunk(int channel, Channel& c) {
  if (!c.chunk) return;
  // Mix_PlayChannel counts repeats, so 0 is a single pass; Mix_PlayMusic counts passes and takes 1
  // for the same.
  if (Mix_PlayChannel(channel, c.chunk, c.loop ? -1 : 0) < 0) {
    log().warning(std::string("audio: cannot play a sound: ") + Mix_GetError());
    c.chunk = nullptr;  // keep the timing silently
    return;
  }
  if (paused_) Mix_Pause(channel);  // a sound started in the background waits like the others
}

void MixerAudio::stop(int channel) {
  Channel* c = find(channel);
  if (!c) return;
  if (c->chunk) Mix_HaltChannel(channel);
  if (owns_stream(channel)) {
    Mix_HaltMusic();
    stream_owner_ = -1;
  }
  // Forgetting the file keeps advance() from starting the sound when its decode finishes after the
  // stop.
  c->waiting_for.clear();
  c->playing = false;
  c->restart_as_loop = false;
  c->stop_at_ms = 0;
}

void MixerAudio::set_volume(int channel, float volume) {
  Channel* c = find(channel);
  if (!c) return;
  // A volume of 1.5 becomes 1; NaN and infinities become 0. The value is kept even without a
  // device.
  c->volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (!device_->open()) return;
  Mix_Volume(channel, mixer_volume(c->volume));
  if (owns_stream(channel)) Mix_VolumeMusic(mixer_volume(c->volume));
}

void MixerAudio::set_loop(int channel, bool loop) {
  Channel* c = find(channel);
  if (!c || c->loop == loop) return;
  // Asked before the flag changes, because a silent channel's answer depends on it.
  bool sounding = is_playing(channel);
  c->loop = loop;
  if (!sounding) return;
  const bool audible = c->chunk || owns_stream(channel);
  if (!loop) {
    c->restart_as_loop = false;
    if (audible && c->length > 0) {
      // Five seconds into a loop of two-second passes, into_pass is 1 and left is 1: the start
      // moves to one second ago and the sound ends in one second. Mix_ExpireChannel does not reach
      // the music stream, so a streamed pass gets a stop time that advance() watches.
      double into_pass = std::fmod(elapsed(*c), c->length);
      const double left = c->length - into_pass;
      // Re-base the start so the silent timing also ends with this pass.
      c->started_ms = now_ms() - static_cast<Uint64>(into_pass * 1000.0);
      if (c->chunk)
        Mix_ExpireChannel(channel, std::max(1, static_cast<int>(std::lround(left * 1000.0))));
      else
        c->stop_at_ms = now_ms() + static_cast<Uint64>(std::lround(left * 1000.0));
    }
  } else if (audible) {
    c->stop_at_ms = 0;
    c->restart_as_loop = true;
  }
}

bool MixerAudio::is_playing(int channel) const {
  const Channel* c = find(channel);
  if (!c || !c->playing) return false;
  if (c->restart_as_loop) return true;             // between passes, until advance() restarts it
  if (c->chunk) return Mix_Playing(channel) != 0;  // a paused channel still counts
  if (owns_stream(channel)) return Mix_PlayingMusic() != 0;
  // Channels that are silent or still waiting for their decode go by the clock.
  return c->loop || elapsed(*c) < c->length;
}

void MixerAudio::pause_all(bool paused) {
  if (paused == paused_) return;
  Uint64 now = SDL_GetTicks64();
  if (paused) {
    paused_at_ms_ = now;
  } else {
    for (Channel& c : channels_) {
      // Started at 1000, paused at 3000 and resumed at 10000, a sound gets a start of 8000 and is
      // still two seconds in. One started during the pause begins at the moment of resuming.
      c.started_ms += now - paused_at_ms_;  // time away does not count
      if (c.stop_at_ms) c.stop_at_ms += now - paused_at_ms_;
    }
  }
  paused_ = paused;
  if (!device_->open()) return;
  // The mixer stamps a pause with SDL's millisecond clock and reads 0 as "not
  // paused", so a pause in SDL's first millisecond would be lost.
  if (paused && SDL_GetTicks64() == 0) SDL_Delay(1);
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

void MixerAudio::advance(float) {
  for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
    Channel& c = channels_[i];
    if (!c.playing) continue;
    if (!c.waiting_for.empty() && decode_finished(c.waiting_for)) {
      // Decoded by the worker: it sounds from its start, unless its time is already over.
      c.chunk = decoded(c.waiting_for);
      c.waiting_for.clear();
      if (c.loop || elapsed(c) < c.length)
        start_chunk(i, c);
      else
        c.chunk = nullptr;
      continue;
    }
    if (owns_stream(i)) {
      if (c.stop_at_ms && now_ms() >= c.stop_at_ms) {
        Mix_HaltMusic();
        stream_owner_ = -1;
        c.playing = false;
        c.stop_at_ms = 0;
      } else if (c.restart_as_loop && !Mix_PlayingMusic()) {
        c.restart_as_loop = false;
        c.started_ms = now_ms();
        if (Mix_PlayMusic(c.music, -1) < 0)
          c.playing = false;
        else if (paused_)
          Mix_PauseMusic();
      }
      continue;
    }
    // Restarting while the mixer channel still plays would cut off the end of the current pass.
    if (!c.restart_as_loop || !c.chunk || Mix_Playing(i)) continue;
    c.restart_as_loop = false;
    c.started_ms = now_ms();
    if (Mix_PlayChannel(i, c.chunk, -1) < 0)
      c.playing = false;
    else if (paused_)
      Mix_Pause(i);
  }
}

}  // namespace engine
