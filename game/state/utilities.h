#pragma once
// Small static helpers shared by every subsystem: flags in the preferences
// store, the in-place reordering of a list, and the common step that starts
// a sound on a channel.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <utility>

#include "engine/core/asset.h"
#include "engine/core/handle.h"
#include "engine/media/audio_channel.h"
#include "engine/media/audio_clip.h"
#include "engine/platform/random.h"

namespace game {

class Utilities {
 public:
  // Writes 1 under `name` when the flag is true, else 0.
  static void set_bool(const std::string& name, bool booleanValue);
  // True exactly when the value under `name` is 1 (absent, 0, 2... give false).
  static bool get_bool(const std::string& name);

  // Sets loop, volume and clip on `source` and starts it from the beginning,
  // replacing what it played; its mute is left alone. Nothing when the
  // channel is gone. (Defined with the sound manager.)
  static void play_effects(engine::Ref<engine::AudioChannel> source, engine::AssetRef<engine::AudioClip> clip,
                           float volume, bool loop);

  // Reorders `list` in place with operating-system bytes and the engine's
  // shared generator. The first element never moves (see the second pass).
  template <class List>
  static void shuffle(List& list) {
    shuffle(
        list, [](std::span<std::uint8_t> out) { engine::os_random_bytes(out); }, engine::random());
  }

  // The same with given sources: `fill_bytes(std::span<std::uint8_t>)` fills
  // the buffer with uniform bytes, `generator` draws the second pass.
  template <class List, class ByteSource>
  static void shuffle(List& list, ByteSource&& fill_bytes, engine::Random& generator) {
    // Byte pass: only long lists (52 and more) reach it, and it only touches
    // positions 0..count-51. A byte bound needs n <= 255 (above that no byte
    // could ever be accepted), so n is capped there.
    int n = count_of(list) - 50;
    if (n > kMaxBytePassN) n = kMaxBytePassN;
    while (n > 1) {
      std::uint8_t box[1] = {0};
      const int bound = n * (255 / n);
      do {
        fill_bytes(std::span<std::uint8_t>(box, 1));
      } while (!(box[0] < bound));
      const int k = box[0] % n;
      --n;
      exchange(list, k, n);
    }

    // Range pass: every position from 1 trades places with one drawn from
    // 1..count-1, so position 0 is never read or written.
    for (int i = 1; i < count_of(list); ++i) {
      const int j = generator.range_int(1, count_of(list));
      exchange(list, i, j);
    }
  }

 private:
  static constexpr int kMaxBytePassN = 255;

  template <class List>
  static int count_of(const List& list) {
    return static_cast<int>(std::size(list));
  }

  // Remember a, write b to a, write the remembered one to b; elements are
  // moved, never copied.
  template <class List>
  static void exchange(List& list, int a, int b) {
    if (a == b) return;
    auto held = std::move(list[static_cast<std::size_t>(a)]);
    list[static_cast<std::size_t>(a)] = std::move(list[static_cast<std::size_t>(b)]);
    list[static_cast<std::size_t>(b)] = std::move(held);
  }
};

}  // namespace game
