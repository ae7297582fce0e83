/*
 * Simulates playback with a list of channels and a clock. An id is an index into channels_, and
 * the calls that take one go through find(), so an id that is out of range or closed does nothing.
 * Only advance() moves time: it moves each playing channel on and ends or wraps its clip, and
 * play() notes the clock in the start list.
 */
#include "engine/media/headless_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/media/audio_clip.h"

namespace engine {

namespace {
// Frame lengths are floats: a clip must not outlive its length by a frame.
constexpr double kEndSlack = 1e-6;
}  // namespace

int HeadlessAudio::open_channel() {
  // The lowest closed slot is used again, reset to defaults: with 0, 1 and 2 open, closing 1 makes
  // 1 the next id.
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    if (!channels_[i].open) {
      channels_[i] = Channel{};
      channels_[i].open = true;
      return static_cast<int>(i);
    }
  }
  channels_.push_back(Channel{});
  channels_.back().open = true;
  return static_cast<int>(channels_.size() - 1);
}

void HeadlessAudio::close_channel(int id) {
  if (Channel* c = find(id)) *c = Channel{};
}

HeadlessAudio::Channel* HeadlessAudio::find(int id) {
  if (id < 0 || id >= static_cast<int>(channels_.size()) || !channels_[id].open) return nullptr;
  return &channels_[id];
}

const HeadlessAudio::Channel* HeadlessAudio::channel(int id) const {
  // The cast lets both lookups share one check; find() itself changes nothing.
  return const_cast<HeadlessAudio*>(this)->find(id);
}

int HeadlessAudio::open_count() const {
  return static_cast<int>(std::count_if(channels_.begin(), channels_.end(), [](const Channel& c) { return c.open; }));
}

void HeadlessAudio::play(int id, const AudioClip& clip, bool loop) {
  Channel* c = find(id);
  if (!c) return;
  c->clip_id = clip.id();
  c->length = clip.length();
  c->position = 0;
  c->loop = loop;
  c->playing = clip.length() > 0;  // nothing to hear in an empty clip
  ++c->starts;
  started_.push_back({clip.id(), clock_});
}

void HeadlessAudio::stop(int id) {
  if (Channel* c = find(id)) {
    c->playing = false;
    c->position = 0;
  }
}

void HeadlessAudio::set_volume(int id, float volume) {
  if (Channel* c = find(id)) c->volume = std::clamp(volume, 0.0f, 1.0f);
}

void HeadlessAudio::set_loop(int id, bool loop) {
  if (Channel* c = find(id)) c->loop = loop;
}

bool HeadlessAudio::is_playing(int id) const {
  const Channel* c = channel(id);
  return c && c->playing;
}

void HeadlessAudio::advance(float seconds) {
  if (paused_ || seconds <= 0) return;
  clock_ += seconds;
  for (Channel& c : channels_) {
    if (!c.open || !c.playing) continue;
    c.position += seconds;
    if (c.position + kEndSlack < c.length) continue;
    if (c.loop) {
      // Keeps the overshoot, so a 2-second loop that reaches 2.1 goes on from 0.1, and a step
      // longer than the clip wraps as well. The length is above 0 here because play() does not
      // mark an empty clip as playing.
      c.position = std::fmod(c.position, c.length);
    } else {
      c.playing = false;
      c.position = c.length;
    }
  }
}

}  // namespace engine
