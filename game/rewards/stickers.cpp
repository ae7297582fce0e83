/*
 * Maps a letter's ordinal to a preference key and reads or writes the sticker under it, with
 * sticker_key() as the one range check that the other two functions rely on.
 */
#include "game/rewards/stickers.h"

#include "engine/platform/preferences.h"
#include "game/state/progress.h"

namespace game {
namespace {

constexpr int kEarned = 1;

}  // namespace

std::string sticker_key(int ordinal) {
  if (ordinal < 1 || ordinal > kLetterCount) return {};
  return kStickerFamily + std::to_string(ordinal);
}

bool has_sticker(const engine::Preferences& prefs, int ordinal) {
  const std::string key = sticker_key(ordinal);
  return !key.empty() && prefs.get_int(key) == kEarned;
}

bool give_sticker(engine::Preferences& prefs, int ordinal) {
  const std::string key = sticker_key(ordinal);
  // An empty key means the ordinal is out of range; nothing may be written under it.
  if (key.empty() || has_sticker(prefs, ordinal)) return false;
  prefs.set_int(key, kEarned);
  return true;
}

}  // namespace game
