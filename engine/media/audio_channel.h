#pragma once
// One audio source on a scene object: its clip, volume, loop and mute, and
// whether it is playing. A muted channel plays on at volume 0, so its state
// and its clip's length stay true for whoever waits on it.
#include <cstdint>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/media/audio_clip.h"

namespace engine {

template <class T>
class TypeBuilder;
class AudioBackend;

class AudioChannel : public Component {
 public:
  static void describe(TypeBuilder<AudioChannel>& t);

  // Starts the clip from its beginning, replacing what played. Without a
  // clip the channel just stops.
  void play();
  void stop();
  bool is_playing() const;

  const AudioClip* clip() const { return clip_.get(); }
  const AssetRef<AudioClip>& clip_ref() const { return clip_; }
  // A new clip stops the old one; play() starts it.
  void set_clip(AssetRef<AudioClip> clip);
  float volume() const { return volume_; }
  void set_volume(float volume);  // clamped to 0..1
  bool loop() const { return loop_; }
  void set_loop(bool loop);
  bool mute() const { return mute_; }
  void set_mute(bool mute);
  bool play_on_awake() const { return play_on_awake_; }
  void set_play_on_awake(bool on) { play_on_awake_ = on; }
  // What the backend is told: volume, or 0 when muted.
  float audible_volume() const;
  // The backend's id of this channel; -1 before it first played.
  int backend_channel() const { return channel_; }

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  // The current system's backend when this channel is open on it.
  AudioBackend* backend() const;
  AudioBackend* open_backend();
  double now() const;

  AssetRef<AudioClip> clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  bool play_on_awake_ = false;

  int channel_ = -1;
  std::uint64_t system_serial_ = 0;
  // Kept by the channel itself, so it answers truly even with no backend.
  bool playing_ = false;
  double started_at_ = 0;  // unscaled seconds
  double length_ = 0;
};

}  // namespace engine
