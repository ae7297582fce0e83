#pragma once
// Small steps the letter board repeats in its openings, flights and closes.
// Each one resolves its handles where it is used and says whether it could
// act, so the calling operation can end at the step that found nothing.
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/media/audio_clip.h"
#include "engine/platform/random.h"

namespace game::letter_board {

using Clip = engine::AssetRef<engine::AudioClip>;

// Shows or hides the object; false when it is gone or was never set.
inline bool show(const engine::ObjectRef& ref, bool on) {
  engine::Object* o = ref.get();
  if (!o) return false;
  o->set_active(on);
  return true;
}

// The clip's length in seconds; nothing when the clip is missing.
inline std::optional<float> seconds_of(const Clip& clip) {
  const engine::AudioClip* c = clip.get();
  if (!c) return std::nullopt;
  return static_cast<float>(c->length());
}

// One clip of a pool, drawn uniformly; an empty reference for an empty pool.
inline Clip draw_from(const std::vector<Clip>& pool) {
  if (pool.empty()) return {};
  return pool[static_cast<std::size_t>(engine::random().range_int(0, static_cast<int>(pool.size())))];
}

// The entry of a per-letter table; an empty reference outside the table.
inline Clip entry_of(const std::vector<Clip>& table, int index) {
  if (index < 0 || index >= static_cast<int>(table.size())) return {};
  return table[static_cast<std::size_t>(index)];
}

// One step from `from` toward `to` of at most `max_step`, landing exactly on
// `to` when it is closer than that.
inline engine::Vec2 move_towards(engine::Vec2 from, engine::Vec2 to, float max_step) {
  const engine::Vec2 d = to - from;
  const float length = d.length();
  if (length <= max_step || length == 0) return to;
  return from + d * (max_step / length);
}

}  // namespace game::letter_board
