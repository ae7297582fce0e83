#pragma once
// Audio channels through SDL_mixer: one mixer channel per audio channel.
// Effects and voices are decoded whole into chunks, never on the main
// thread: a scene's loading thread decodes its short sounds ahead (preload),
// and a sound first played before it is decoded starts once a worker has
// decoded it, a frame or two later. Music and long loops are streamed from
// their files through the mixer's one music stream, never decoded whole.
// Without a device it keeps every channel's state and timing so the game
// behaves the same, only silent.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include "engine/media/audio_backend.h"
#include "engine/media/audio_clip.h"
#include "engine/sdl/decode_queue.h"
#include "engine/sdl/mixer_device.h"

namespace engine {

class MixerAudio : public AudioBackend {
 public:
  // Clips at least this long are streamed.
  static constexpr double kStreamSeconds = 8.0;
  // Clips a scene names that are at most this long are decoded by its loading thread.
  static constexpr double kPreloadSeconds = 1.5;

  MixerAudio();
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // False when no device at all could be opened (silent).
  bool has_device() const { return device_->open(); }
  // SDL's audio driver in use ("pulseaudio", "alsa", "dummy"...), empty when silent.
  const std::string& driver() const { return device_->driver(); }

  int open_channel() override;
  void play(int channel, const AudioClip& clip, bool loop) override;
  void stop(int channel) override;
  void set_volume(int channel, float volume) override;
  // Turning looping off lets the current pass finish. Turning it on while a
  // single pass plays restarts the sound when that pass ends (at the next
  // advance()), as the mixer cannot change a playing sound's loop count.
  void set_loop(int channel, bool loop) override;
  bool is_playing(int channel) const override;
  void pause_all(bool paused) override;
  // Starts sounds whose decoding has finished, restarts passes, ends streamed passes.
  void advance(float seconds) override;

  static bool streams(const AudioClip& clip) { return clip.length() >= kStreamSeconds; }

  // Decodes the clip file's chunk now, on the calling thread (any thread),
  // unless it is decoded already; its result is kept until this backend dies.
  void preload(const std::string& file);
  // For SceneList::add_preload_hook: decodes each short clip a scene names
  // on its loading thread. Keep this backend alive while loads run.
  std::function<void(const std::string&)> preload_hook() override;
  // The decoded chunk of a clip file, nullptr when it is not decoded (yet) or unreadable.
  Mix_Chunk* decoded(const std::string& file) const;
  // Blocks until the worker has decoded what play() asked of it (tests).
  void wait_for_decodes() const { worker_.wait_idle(); }
  // Whole-file decodes done so far (streamed clips never count).
  std::size_t decoded_count() const;

 private:
  struct Channel {
    Mix_Chunk* chunk = nullptr;  // nullptr: silent (no device, unreadable file, or not decoded yet)
    std::string waiting_for;     // the file whose chunk the worker is decoding
    Mix_Music* music = nullptr;  // what it streams
    double length = 0;           // seconds of one pass
    bool loop = false;
    bool playing = false;
    bool restart_as_loop = false;
    Uint64 stop_at_ms = 0;  // a streamed pass told to end: when it ends
    float volume = 1;
    Uint64 started_ms = 0;  // when the current play began, pauses excluded
  };
  Channel* find(int channel);
  const Channel* find(int channel) const;
  Uint64 now_ms() const;
  double elapsed(const Channel& c) const;
  bool owns_stream(int channel) const { return stream_owner_ == channel && channel >= 0; }
  void play_stream(int channel, Channel& c, const std::string& file);
  void start_chunk(int channel, Channel& c);
  // true when the file's decode has finished (well or not).
  bool decode_finished(const std::string& file) const;

  std::unique_ptr<MixerDevice> device_;
  std::vector<Channel> channels_;
  mutable std::mutex chunks_mutex_;
  std::map<std::string, Mix_Chunk*> chunks_;   // nullptr: failed
  std::map<std::string, Mix_Music*> streams_;  // nullptr: failed
  int stream_owner_ = -1;
  bool paused_ = false;
  Uint64 paused_at_ms_ = 0;
  DecodeQueue worker_{[this](const std::string& file) { preload(file); }};
};

}  // namespace engine
