/*
 * Stores flags as the integers 1 and 0 in the running engine's preferences; without an engine a
 * write is dropped and a read gives false.
 */
#include "game/state/utilities.h"

#include "engine/engine.h"
#include "engine/platform/preferences.h"

namespace game {

void Utilities::set_bool(const std::string& name, bool booleanValue) {
  engine::Engine* e = engine::Engine::current();
  if (!e) return;
  e->prefs().set_int(name, booleanValue ? 1 : 0);
}

bool Utilities::get_bool(const std::string& name) {
  engine::Engine* e = engine::Engine::current();
  if (!e) return false;
  return e->prefs().get_int(name) == 1;
}

}  // namespace game
