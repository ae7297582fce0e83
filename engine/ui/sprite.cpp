/*
 * Resolves sprite files against the asset root and builds sprites from catalogue entries; an entry
 * without a file gives none.
 */
#include "engine/ui/sprite.h"

#include <memory>

namespace engine {

std::string Sprite::full_path() const {
  const std::string& root = AssetStore::instance().root();
  // A path starting with a slash is kept as it is, as is any path when no root is set.
  if (root.empty() || file.empty() || file.front() == '/') return file;
  return root.back() == '/' ? root + file : root + "/" + file;
}

void register_sprite_loader() {
  AssetStore::instance().set_loader("sprite", [](const AssetEntry& e) -> std::unique_ptr<Asset> {
    if (e.file.empty()) return nullptr;
    auto s = std::make_unique<Sprite>();
    s->file = e.file;
    s->width = e.width;
    s->height = e.height;
    return s;
  });
}

}  // namespace engine
