/*
 * Adds factor times step length to the horizontal texture offset of two images, mountains first.
 */
#include "game/characters/background_scroller.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace game {

void BackgroundScroller::describe(engine::TypeBuilder<BackgroundScroller>& t) {
  t.field("Mountains2", &BackgroundScroller::mountains_2)
      .field("Forest2", &BackgroundScroller::forest_2)
      .field("MountainsFactor", &BackgroundScroller::mountains_factor)
      .field("ForestFactor", &BackgroundScroller::forest_factor);
}

void BackgroundScroller::fixed_update() {
  // In a fixed step the frame time is the fixed step length.
  const float step = world().time().frame_delta();
  engine::Image* mountains = mountains_2.get();
  // Without the mountains image the step ends here, so the forest stands still too.
  if (!mountains) return;
  // A factor of 0.1 with a 0.02 s step adds 0.002 of a texture width.
  mountains->uv_offset += engine::Vec2{mountains_factor * step, 0};
  engine::Image* forest = forest_2.get();
  if (!forest) return;
  forest->uv_offset += engine::Vec2{forest_factor * step, 0};
}

}  // namespace game
