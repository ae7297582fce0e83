#pragma once
// The game's single instances: the first component of a kind becomes the
// live one; a later copy destroys its own object at once.
#include "engine/core/handle.h"
#include "engine/core/world.h"

namespace game {

// True when `self` is (now) the live instance; false when it destroyed itself.
template <class T>
bool claim_single_instance(engine::Ref<T>& instance, T* self) {
  T* live = instance.get();
  if (live && live != self) {
    self->world().destroy(&self->object());
    return false;
  }
  instance = self;
  return true;
}

}  // namespace game
