/*
 * Ties UI component classes to string names in the shared type registry, then has the sprite
 * loader register itself separately. The names are matched against content, so a changed spelling
 * leaves existing content unresolved.
 */
#include "engine/ui/ui_types.h"

#include "engine/core/type_registry.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace engine {

void register_ui_types() {
  TypeRegistry& r = TypeRegistry::instance();
  r.add<Canvas>("Canvas");
  r.add<Camera>("Camera");
  r.add<Image>("Image");
  r.add<Text>("Text");
  r.add<Button>("Button");
  r.add<ScrollView>("ScrollView");
  r.add<BoxCollider>("BoxCollider");
  register_sprite_loader();
}

}  // namespace engine
