/*
 * Implements what a component does through its world: looking up its registered operations by
 * name, scheduling them in game time and handing over sequences. Names are resolved through the
 * type registry, from the component's own type up through its bases. Scheduled calls and sequences
 * are filed under the component's handle id rather than its pointer. Most of these methods go
 * through the owning object to reach the world, so object_ must be set before they are used.
 */
#include "engine/core/component.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/sequence/scheduler.h"
#include "engine/sequence/sequence_runner.h"

namespace engine {
namespace {

// The search starts at the most derived type, so an operation registered there hides one of the
// same name in a base. An unregistered type has no TypeInfo and yields nullptr.
const Operation* find_operation(const Component& c, std::string_view operation) {
  for (const TypeInfo* t = c.type_info(); t; t = t->base)
    if (const Operation* op = t->operation(operation)) return op;
  return nullptr;
}

// Said where the name is used: at the call, nobody would know who asked.
void report_unknown_operation(const Component& c, std::string_view operation, std::string_view what) {
  log().warning("content: " + c.object().path() + " [" + c.type_name() + "]: no operation \"" + std::string(operation) +
                "\" to " + std::string(what));
}

}  // namespace

Component::~Component() { HandleTable::instance().remove(id_); }

World& Component::world() const { return object_->world(); }

// typeid on the dereferenced this gives the dynamic type, so a derived component finds its own
// entry, not Component's.
const TypeInfo* Component::type_info() const { return TypeRegistry::instance().find(std::type_index(typeid(*this))); }

std::string Component::type_name() const {
  const TypeInfo* t = type_info();
  return t ? t->name : std::string(typeid(*this).name());
}

void Component::set_enabled(bool on) {
  // Returning on an unchanged value keeps the world from being told of a change that did not
  // happen.
  if (enabled_ == on || destroyed_) return;
  enabled_ = on;
  world().on_enabled_changed(this);
}

bool Component::active_and_enabled() const { return !destroyed_ && enabled_ && object_->active_in_hierarchy(); }

void Component::invoke(std::string_view operation, float delay) {
  if (destroyed_) return;
  // The name is checked now, not when the call falls due, so the warning comes while the caller is
  // still known.
  if (!find_operation(*this, operation)) return report_unknown_operation(*this, operation, "schedule");
  World& w = world();
  // A negative delay counts as none: at game time 12.5 a delay of -1 is scheduled for 12.5, not
  // 11.5.
  w.scheduler().add(id_, operation, w.time().time + std::max(0.0f, delay));
}

void Component::cancel_invoke(std::string_view operation) { world().scheduler().cancel(id_, operation); }

void Component::cancel_all_invokes() { world().scheduler().cancel_all(id_); }

bool Component::is_invoking(std::string_view operation) const { return world().scheduler().pending(id_, operation); }

bool Component::call(std::string_view operation, const OpArg& arg) {
  const Operation* op = find_operation(*this, operation);
  // Silent on an unknown name; the caller decides from the result whether that is an error.
  if (!op) return false;
  (*op)(*this, arg);
  return true;
}

void Component::start_sequence(Sequence sequence) {
  // A sequence ends with its owner, and a hidden object runs none.
  if (destroyed_ || !object_->active_in_hierarchy()) return;
  World& w = world();
  w.sequences().adopt(id_, std::move(sequence), w.time().time);
}

bool Component::start_sequence(std::string_view operation) {
  // True means that the operation exists and was called. Whether it started a sequence is up to
  // the operation itself.
  if (call(operation)) return true;
  report_unknown_operation(*this, operation, "start");
  return false;
}

void Component::stop_all_sequences() { world().sequences().stop_all(id_); }

}  // namespace engine
