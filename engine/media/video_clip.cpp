/*
 * Makes a VideoClip from a catalogue entry's file name and length without opening the file;
 * negative lengths become 0.
 */
#include "engine/media/video_clip.h"

namespace engine {

std::unique_ptr<Asset> load_video_asset(const AssetEntry& entry) {
  if (entry.file.empty()) return nullptr;
  return std::make_unique<VideoClip>(entry.file, entry.length > 0 ? entry.length : 0);
}

void register_video_loader() { AssetStore::instance().set_loader("video", load_video_asset); }

}  // namespace engine
