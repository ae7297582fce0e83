/*
 * Finds the sprites a world's images use and gets them decoded before they have to be drawn.
 * decode_first_screen needs only the world and can run early; prepare_sprites takes over its
 * result, decodes what is still missing and hooks into the scene list so that later loads wait for
 * their pictures.
 */
#include "app/first_frame.h"

#include <set>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/scene/scene_list.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sprite_textures.h"
#include "engine/ui/image.h"

namespace app {

namespace {
// A load waits this many frames at most for its uploads, whatever happens.
constexpr int kMostFramesHeldForUploads = 60;
}  // namespace

// The set only filters out repeats; the vector keeps the ids in the order they were first met.
// Images without a sprite are skipped.
std::vector<std::string> sprites_on_screen(const engine::World& world, bool hidden_too) {
  std::set<std::string> seen;
  std::vector<std::string> ids;
  for (engine::Object* root : world.roots()) {
    if (!hidden_too && !root->active_in_hierarchy()) continue;
    for (engine::Image* image : root->get_components_in_children<engine::Image>(hidden_too)) {
      const std::string& id = image->sprite.id();
      if (!id.empty() && seen.insert(id).second) ids.push_back(id);
    }
  }
  return ids;
}

void decode_first_screen(const engine::World& world, engine::DecodedSprites& into, int output_w, int output_h) {
  into.set_shown_scale(engine::DecodedSprites::scale_for(output_w, output_h, kCookedScreenWidth, kCookedScreenHeight));
  into.decode_all(sprites_on_screen(world));
}

void prepare_sprites(engine::World& world, engine::SceneList& scenes, engine::SpriteTextures& sprites,
                     engine::DecodedSprites* early) {
  // Pictures decoded for another scale are not taken; decode_now below then covers those sprites
  // at the current one.
  if (early && early->shown_scale() == sprites.shown_scale()) sprites.take_decoded(*early);
  sprites.set_decode_on_draw(false);
  scenes.add_preload_hook(sprites.preload_hook());
  // The count of held frames lives in the lambda between calls. While uploads are waiting the
  // first 60 calls hold the load back and the 61st lets it through, then the count restarts for
  // the next load. The gate and the activation hook refer to the sprites by reference, so these
  // must outlive their use by the scene list.
  scenes.set_activation_gate([&sprites, held = 0]() mutable {
    const bool ready = sprites.waiting_count() == 0 || ++held > kMostFramesHeldForUploads;
    if (ready) held = 0;
    return ready;
  });
  scenes.set_activation_hook([&sprites](const std::vector<std::string>& ids) { sprites.keep_for_scene(ids); });
  const std::vector<std::string> all = sprites_on_screen(world, true);
  sprites.keep_for_scene(all);
  // Whatever `early` held is waiting already and is not read again.
  sprites.decode_now(sprites_on_screen(world));
  // The first scene's hidden panels: decoded behind the first frames.
  sprites.decode_soon(all);
}

void prepare_window_drawing(engine::SdlRenderer& renderer) {
  renderer.warm_up();
  renderer.labels().set_new_label_budget_ms(engine::TextTextures::kNewLabelBudgetMs);
  // decode_first_screen scales by this same cooked size. If the two differed, prepare_sprites
  // could find the scales unequal and drop the early pictures.
  renderer.sprites().set_cooked_screen(kCookedScreenWidth, kCookedScreenHeight);
}

}  // namespace app
