/*
 * Holds one source's settings and play state and passes them on to the current audio system's
 * backend. A channel id is opened by the first play() that finds a system and counts only together
 * with that system's serial; backend() checks both, so after a change of system the setters touch
 * just the fields until play() opens a new id. With no backend to ask, is_playing() works from the
 * recorded start and length.
 */
#include "engine/media/audio_channel.h"

#include <algorithm>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/media/audio_system.h"

namespace engine {

void AudioChannel::describe(TypeBuilder<AudioChannel>& t) {
  t.field("clip", &AudioChannel::clip_)
      .field("volume", &AudioChannel::volume_)
      .field("loop", &AudioChannel::loop_)
      .field("mute", &AudioChannel::mute_)
      .field("play_on_awake", &AudioChannel::play_on_awake_)
      .operation("Play", &AudioChannel::play)
      .operation("Stop", &AudioChannel::stop)
      .operation("SetMute", &AudioChannel::set_mute)
      .operation("SetVolume", &AudioChannel::set_volume);
}

AudioBackend* AudioChannel::backend() const {
  AudioSystem* system = AudioSystem::current();
  if (!system || channel_ < 0 || system->serial() != system_serial_) return nullptr;
  return &system->backend();
}

AudioBackend* AudioChannel::open_backend() {
  if (AudioBackend* b = backend()) return b;
  AudioSystem* system = AudioSystem::current();
  if (!system) return nullptr;
  channel_ = system->backend().open_channel();
  system_serial_ = system->serial();
  return channel_ < 0 ? nullptr : &system->backend();
}

// Unscaled time, to match the audio system, which advances its backend by the unscaled frame
// length.
double AudioChannel::now() const { return world().time().unscaled_time; }

float AudioChannel::audible_volume() const { return mute_ ? 0.0f : std::clamp(volume_, 0.0f, 1.0f); }

void AudioChannel::play() {
  const AudioClip* c = clip_.get();
  if (!c) {
    stop();
    return;
  }
  // Recorded whether or not a backend is found, so is_playing() can answer without one: a 2-second
  // clip started at 10 reads as playing until about 12.
  playing_ = c->length() > 0;
  started_at_ = now();
  length_ = c->length();
  if (AudioBackend* b = open_backend()) {
    // A channel opened just now has not heard the volume yet, because set_volume() and set_mute()
    // reach only a channel that is already open.
    b->set_volume(channel_, audible_volume());
    b->play(channel_, *c, loop_);
  }
}

void AudioChannel::stop() {
  playing_ = false;
  if (AudioBackend* b = backend()) b->stop(channel_);
}

bool AudioChannel::is_playing() const {
  if (AudioBackend* b = backend()) return b->is_playing(channel_);
  if (!playing_) return false;
  return loop_ || now() - started_at_ + 1e-6 < length_;
}

void AudioChannel::set_clip(AssetRef<AudioClip> clip) {
  // Setting the clip it already has must not cut off the sound.
  if (clip == clip_) return;
  stop();
  clip_ = std::move(clip);
}

void AudioChannel::set_volume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (AudioBackend* b = backend()) b->set_volume(channel_, audible_volume());
}

void AudioChannel::set_loop(bool loop) {
  loop_ = loop;
  if (AudioBackend* b = backend()) b->set_loop(channel_, loop);
}

void AudioChannel::set_mute(bool mute) {
  mute_ = mute;
  if (AudioBackend* b = backend()) b->set_volume(channel_, audible_volume());
}

void AudioChannel::on_enable() {
  if (play_on_awake_) play();
}

// A disabled or hidden source falls silent, as a speaker that is switched off.
void AudioChannel::on_disable() { stop(); }

void AudioChannel::on_destroy() {
  if (AudioBackend* b = backend()) b->close_channel(channel_);
  // From here backend() returns nullptr, so a later stop() cannot reach an id that the backend may
  // have given to another source.
  channel_ = -1;
  playing_ = false;
}

}  // namespace engine
