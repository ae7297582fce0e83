#pragma once
// Generational handles. Every scene object and component gets a slot in one
// table; a handle is (slot, generation) passed by value, zero is null, and it
// resolves to nothing once its target is destroyed: the slot's generation moves
// on when it is freed, so a stale handle never finds the next occupant.
#include <cstdint>
#include <vector>

namespace engine {

class Object;
class Component;

struct HandleId {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
  constexpr explicit operator bool() const { return slot != 0; }
  constexpr bool operator==(const HandleId&) const = default;
};

// Main-thread only, like everything that touches scene objects.
class HandleTable {
 public:
  static HandleTable& instance();
  HandleId add(void* target);
  void remove(HandleId id);
  void* find(HandleId id) const;

 private:
  struct Slot {
    void* target = nullptr;
    std::uint32_t generation = 1;
  };
  std::vector<Slot> slots_{Slot{}};  // slot 0 stays null
  std::vector<std::uint32_t> free_;
};

// A handle to a scene object.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(const Object* o);  // NOLINT: handles are made from pointers everywhere
  Object* get() const;
  explicit operator bool() const { return get() != nullptr; }
  HandleId id() const { return id_; }
  bool operator==(const ObjectRef& o) const { return id_ == o.id_; }

 private:
  HandleId id_;
};

// Typed handle to a component. Resolves to nothing when the component is gone
// or is not a T.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(const T* c);  // NOLINT
  T* get() const;
  explicit operator bool() const { return get() != nullptr; }
  HandleId id() const { return id_; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  void reset() { id_ = {}; }

 private:
  HandleId id_;
};

}  // namespace engine
