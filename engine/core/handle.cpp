/*
 * Hands out numbered slots from one process-wide table and turns them back into pointers, taking
 * freed slots before the table grows and checking the generation on each lookup.
 */
#include "engine/core/handle.h"

#include <cassert>

#include "engine/core/object.h"

namespace engine {

HandleTable& HandleTable::instance() {
  static HandleTable table;
  return table;
}

HandleId HandleTable::add(void* target) {
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[slot].target = target;
  return {slot, slots_[slot].generation};
}

void HandleTable::remove(HandleId id) {
  if (!id || id.slot >= slots_.size()) return;
  Slot& s = slots_[id.slot];
  // A second remove of the same handle stops here, so its slot cannot enter free_ twice.
  if (s.generation != id.generation) return;
  s.target = nullptr;
  ++s.generation;
  // Skips zero on wrap-around, keeping generations nonzero.
  if (s.generation == 0) s.generation = 1;
  free_.push_back(id.slot);
}

void* HandleTable::find(HandleId id) const {
  if (!id || id.slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.slot];
  return s.generation == id.generation ? s.target : nullptr;
}

ObjectRef::ObjectRef(const Object* o) : id_(o ? o->handle_id() : HandleId{}) {}

Object* ObjectRef::get() const { return static_cast<Object*>(HandleTable::instance().find(id_)); }

}  // namespace engine
