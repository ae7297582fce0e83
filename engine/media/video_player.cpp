/*
 * Keeps a video's playback clock. Enabling the component may start it, each update adds unscaled
 * time, and the end either wraps or stops it. Disabling it or changing the video rewinds to zero.
 */
#include "engine/media/video_player.h"

#include <cmath>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

void VideoPlayer::describe(TypeBuilder<VideoPlayer>& t) {
  t.field("video", &VideoPlayer::video_)
      .field("length", &VideoPlayer::length_)
      .field("loop", &VideoPlayer::loop_)
      .field("play_on_awake", &VideoPlayer::play_on_awake_)
      .operation("Play", &VideoPlayer::play)
      .operation("Stop", &VideoPlayer::stop);
}

double VideoPlayer::length() const {
  if (const VideoClip* v = video_.get()) return v->length();
  return length_ > 0 ? length_ : 0.0;
}

void VideoPlayer::set_video(AssetRef<VideoClip> video) {
  video_ = std::move(video);
  stop();
}

void VideoPlayer::play() {
  time_ = 0;
  // With no length there is nothing to time, so the player stays stopped.
  playing_ = length() > 0;
}

void VideoPlayer::stop() {
  playing_ = false;
  time_ = 0;
}

void VideoPlayer::on_enable() {
  if (play_on_awake_) play();
}

void VideoPlayer::on_disable() { stop(); }

void VideoPlayer::update() {
  if (!playing_) return;
  time_ += world().time().unscaled_delta;
  const double len = length();
  if (time_ + 1e-6 < len) return;
  if (loop_ && len > 0) {
    // Keeps the overshoot so loops do not drift: 10.25 in a 10 second video becomes 0.25.
    time_ = std::fmod(time_, len);
  } else {
    time_ = len;
    playing_ = false;
  }
}

}  // namespace engine
