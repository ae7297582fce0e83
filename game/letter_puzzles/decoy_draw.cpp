/*
 * Picks distinct wrong letters by drawing at random and rejecting unusable draws.
 */
#include "game/letter_puzzles/decoy_draw.h"

#include <algorithm>

#include "engine/platform/random.h"

namespace game {

std::vector<std::int32_t> draw_decoys(int pool, int chosen, int count, engine::Random& random) {
  // A pool of count + 1 still holds count letters besides the chosen one, so the loop can finish.
  if (count < 0 || pool < count + 1 || chosen < 0 || chosen >= pool) return {};
  std::vector<std::int32_t> drawn;
  drawn.reserve(static_cast<std::size_t>(count));
  while (static_cast<int>(drawn.size()) < count) {
    const int letter = random.range_int(0, pool);
    if (letter == chosen || std::find(drawn.begin(), drawn.end(), letter) != drawn.end()) continue;
    drawn.push_back(letter);
  }
  return drawn;
}

}  // namespace game
