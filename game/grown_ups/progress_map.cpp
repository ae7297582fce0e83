/*
 * Turns saved progress into a grid of done puzzles and paints it on the child images.
 * progress_grid only reads, and the list of letters to practise is built from the same grid;
 * Refresh reads it anew on each call and swaps sprites.
 */
#include "game/grown_ups/progress_map.h"

#include <string>

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "engine/platform/preferences.h"
#include "engine/ui/image.h"
#include "game/state/progress.h"

namespace game {

ProgressGrid progress_grid(const engine::Preferences& prefs) {
  ProgressGrid grid{};
  for (int n = 1; n <= kLetterCount; ++n)
    for (int p = 1; p <= kPuzzleCount; ++p) grid[n - 1][p - 1] = prefs.get_int(progress_key(p, n)) == p;
  return grid;
}

void ProgressMap::describe(engine::TypeBuilder<ProgressMap>& t) {
  t.field("lit", &ProgressMap::lit).field("unlit", &ProgressMap::unlit);
  t.operation("Refresh", &ProgressMap::Refresh);
}

void ProgressMap::Refresh() {
  engine::Engine* e = engine::Engine::current();
  if (!e) return;
  const ProgressGrid grid = progress_grid(e->prefs());
  for (int n = 1; n <= kLetterCount; ++n) {
    for (int p = 1; p <= kPuzzleCount; ++p) {
      engine::Object* mark = object().find("Letter" + std::to_string(n) + "/Mark" + std::to_string(p));
      engine::Image* image = mark ? mark->get_component<engine::Image>() : nullptr;
      if (!image) continue;
      const auto& sprites = grid[n - 1][p - 1] ? lit : unlit;
      const std::size_t k = static_cast<std::size_t>(p - 1);
      // A sprite list shorter than the puzzles leaves the image with the sprite it had: with three
      // in `lit`, mark 4 is not changed when done.
      if (k < sprites.size()) image->sprite = sprites[k];
    }
  }
}

}  // namespace game
