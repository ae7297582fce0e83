#pragma once
// The letter choice's wrong candidates: distinct letters other than the
// chosen one, drawn from the generator it is given, so a seed gives the same
// choice every time.
#include <cstdint>
#include <vector>

namespace engine {
class Random;
}  // namespace engine

namespace game {

// `count` letters (indices into a pool of `pool`), none of them `chosen` and
// no two alike, in the order drawn. Empty when the pool cannot give that
// many: fewer than count + 1 letters, or `chosen` outside it.
std::vector<std::int32_t> draw_decoys(int pool, int chosen, int count, engine::Random& random);

}  // namespace game
