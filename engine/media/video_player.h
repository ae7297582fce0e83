#pragma once
// A video on a scene object. Headless it only keeps time: it plays for the
// video's length in real (unscaled) seconds, like the sound would.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/media/video_clip.h"

namespace engine {

template <class T>
class TypeBuilder;

class VideoPlayer : public Component {
 public:
  static void describe(TypeBuilder<VideoPlayer>& t);

  // The video's length in seconds: the asset's when it resolves, else the
  // authored "length" (a stand-in while there is no video file).
  double length() const;
  const VideoClip* video() const { return video_.get(); }
  void set_video(AssetRef<VideoClip> video);
  void set_length(double seconds) { length_ = seconds; }

  void play();  // from the start
  void stop();
  bool is_playing() const { return playing_; }
  double time() const { return time_; }  // seconds into the video
  bool loop() const { return loop_; }
  void set_loop(bool loop) { loop_ = loop; }

  void on_enable() override;
  void on_disable() override;
  void update() override;

 private:
  AssetRef<VideoClip> video_;
  double length_ = 0;
  bool loop_ = false;
  bool play_on_awake_ = true;
  bool playing_ = false;
  double time_ = 0;
};

}  // namespace engine
