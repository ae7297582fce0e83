#pragma once
// A sprite as the UI knows it: where its picture is and how big it is.
// Pixels are decoded by the renderer backends, never here, so headless runs
// and tests need no image files.
#include <string>

#include "engine/core/asset.h"
#include "engine/core/math.h"

namespace engine {

class Sprite : public Asset {
 public:
  std::string file;           // relative to the asset store's root, as the catalogue gives it
  int width = 0, height = 0;  // native size in pixels

  // One pixel is one canvas unit on the 1920x1080 reference canvas.
  Vec2 native_size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
  // The file joined to the asset store's root.
  std::string full_path() const;
};

// Registers the loader of catalogue kind "sprite": it copies the entry only.
void register_sprite_loader();

}  // namespace engine
