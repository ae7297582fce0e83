#include "game/characters/background_scroller.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace game {

void BackgroundScroller::describe(engine::TypeBuilder<BackgroundScroller>& t) {
  t.field("Mountains2", &BackgroundScroller::Mountains2)
      .field("Forest2", &BackgroundScroller::Forest2)
      .field("MountainsFactor", &BackgroundScroller::MountainsFactor)
      .field("ForestFactor", &BackgroundScroller::ForestFactor);
}

void BackgroundScroller::fixed_update() {
  // In a fixed step the frame time is the fixed step length.
  const float step = world().time().frame_delta();
  engine::Image* mountains = Mountains2.get();
  if (!mountains) return;
  mountains->uv_offset += engine::Vec2{MountainsFactor * step, 0};
  engine::Image* forest = Forest2.get();
  if (!forest) return;
  forest->uv_offset += engine::Vec2{ForestFactor * step, 0};
}

}  // namespace game
