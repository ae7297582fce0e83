/*
 * Makes a sound clip from a catalogue entry's file name and length without opening the file; a
 * negative length becomes 0.
 */
#include "engine/media/clip_loader.h"

#include "engine/media/audio_clip.h"

namespace engine {

std::unique_ptr<Asset> load_clip_asset(const AssetEntry& entry) {
  if (entry.file.empty()) return nullptr;
  return std::make_unique<AudioClip>(entry.file, entry.length > 0 ? entry.length : 0);
}

void register_clip_loader() { AssetStore::instance().set_loader("clip", load_clip_asset); }

}  // namespace engine
