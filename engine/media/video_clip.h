#pragma once
// A video from the catalogue (kind "video"): its file and its true length.
// Frames are not decoded here; the start-up video may later be drawn as a
// short sequence of sprites.
#include <memory>
#include <string>

#include "engine/core/asset.h"

namespace engine {

class VideoClip : public Asset {
 public:
  VideoClip() = default;
  VideoClip(std::string file, double length_seconds) : file_(std::move(file)), length_(length_seconds) {}
  const std::string& file() const { return file_; }
  double length() const { return length_; }  // seconds

 private:
  std::string file_;
  double length_ = 0;
};

// A video for an entry of kind "video"; nothing when the entry has no file.
std::unique_ptr<Asset> load_video_asset(const AssetEntry& entry);
void register_video_loader();

}  // namespace engine
