#pragma once
// The sticker of each finished letter, kept under its own key ("Sticker"
// followed by the ordinal, holding 1). Erasing progress leaves them alone.
#include <string>

namespace engine {
class Preferences;
}

namespace game {

inline constexpr const char* kStickerFamily = "Sticker";

// "Sticker7" for letter 7; empty outside 1..28.
std::string sticker_key(int ordinal);
// Only the value the game writes counts: an absent key or any other value is no sticker.
bool has_sticker(const engine::Preferences& prefs, int ordinal);
// Writes the sticker once; true when it was new.
bool give_sticker(engine::Preferences& prefs, int ordinal);

}  // namespace game
