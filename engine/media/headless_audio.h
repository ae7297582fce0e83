#pragma once
// An audio backend that makes no sound but keeps every channel's state and
// lets a clip play for its true length in simulated time, so timed sequences
// and "is it still playing?" behave as they would with a speaker.
#include <string>
#include <vector>

#include "engine/media/audio_backend.h"

namespace engine {

class HeadlessAudio : public AudioBackend {
 public:
  struct Channel {
    bool open = false;
    bool playing = false;
    bool loop = false;
    float volume = 1;
    double length = 0;    // of the clip last played
    double position = 0;  // seconds into it
    std::string clip_id;
    int starts = 0;  // how often play() was called on it
  };

  int open_channel() override;
  void close_channel(int channel) override;
  void play(int channel, const AudioClip& clip, bool loop) override;
  void stop(int channel) override;
  void set_volume(int channel, float volume) override;
  void set_loop(int channel, bool loop) override;
  bool is_playing(int channel) const override;
  void pause_all(bool paused) override { paused_ = paused; }
  // While paused the clock stands still and playing channels stay playing.
  void advance(float seconds) override;

  bool paused() const { return paused_; }
  // Every clip started since the backend was made, in order, with the
  // backend's own clock (unpaused seconds advanced) at its start.
  struct Start {
    std::string clip_id;
    double at = 0;
  };
  const std::vector<Start>& started() const { return started_; }
  double clock() const { return clock_; }
  // What a channel is doing; nullptr for an id never opened.
  const Channel* channel(int id) const;
  int open_count() const;

 private:
  Channel* find(int id);
  std::vector<Channel> channels_;
  bool paused_ = false;
  double clock_ = 0;
  std::vector<Start> started_;
};

}  // namespace engine
