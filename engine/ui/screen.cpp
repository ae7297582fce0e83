/*
 * Maps each bound world to its Input by address. The size is read through that pointer on every
 * call, so a resize shows at once, and the Input must outlive its binding.
 */
#include "engine/ui/screen.h"

#include <map>

#include "engine/ui/input.h"

namespace engine {

namespace {
std::map<const World*, const Input*>& bindings() {
  static std::map<const World*, const Input*> m;
  return m;
}
}  // namespace

void bind_screen(const World& world, const Input* input) {
  if (input)
    bindings()[&world] = input;
  else
    bindings().erase(&world);
}

Vec2 ui_screen_size(const World& world) {
  auto it = bindings().find(&world);
  if (it == bindings().end()) return {1920, 1080};
  return it->second->screen_size;
}

}  // namespace engine
