#include "app/first_frame.h"

#include <set>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/scene/scene_list.h"
#include "engine/sdl/sprite_textures.h"
#include "engine/ui/image.h"

namespace engine {

std::vector<std::string> sprites_on_screen(const World& world) {
  std::set<std::string> seen;
  std::vector<std::string> ids;
  for (Object* root : world.roots()) {
    if (!root->active_in_hierarchy()) continue;
    for (Image* image : root->get_components_in_children<Image>()) {
      const std::string& id = image->sprite.id();
      if (!id.empty() && seen.insert(id).second) ids.push_back(id);
    }
  }
  return ids;
}

void prepare_sprites(World& world, SceneList& scenes, SpriteTextures& sprites) {
  scenes.set_preload_hook(sprites.preload_hook());
  sprites.decode_now(sprites_on_screen(world));
}

}  // namespace engine
