#pragma once
// A component: behaviour attached to a scene object, called by the engine
// through the lifecycle and pointer hooks below.
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class Object;
class World;
class Sequence;
struct TypeInfo;

// The optional argument of an operation bound in content or called by name.
using OpArg = std::variant<std::monostate, bool, int, float, std::string, ObjectRef>;

// The primary pointer over a collider. Screen points are in pixels from the
// bottom-left corner of the screen.
struct PointerEvent {
  Vec2 screen_position{};
  Vec2 press_screen_position{};
  Vec2 delta{};
  int button = 0;
};

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& object() const { return *object_; }
  World& world() const;
  HandleId handle_id() const { return id_; }
  const TypeInfo* type_info() const;
  std::string type_name() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  bool active_and_enabled() const;
  bool destroyed() const { return destroyed_; }
  bool started() const { return started_; }

  // Lifecycle hooks.
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixed_update() {}
  virtual void late_update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}

  // The primary pointer pressed over, dragged with and released from this
  // object's collider.
  virtual void on_pointer_down(const PointerEvent&) {}
  virtual void on_pointer_drag(const PointerEvent&) {}
  virtual void on_pointer_up(const PointerEvent&) {}

  // Scheduled calls of this component's registered operations, in game time.
  // A name the type does not register is a content error, logged here.
  void invoke(std::string_view operation, float delay);
  void cancel_invoke(std::string_view operation);
  void cancel_all_invokes();
  bool is_invoking(std::string_view operation) const;
  // Calls a registered operation at once; false when the type has none of that name.
  bool call(std::string_view operation, const OpArg& arg = {});

  // Timed sequences owned by this component; they end when it is destroyed.
  void start_sequence(Sequence sequence);
  // False, with a content error logged, when the type has no such operation.
  bool start_sequence(std::string_view operation);
  void stop_all_sequences();

 private:
  friend class Object;
  friend class World;
  Object* object_ = nullptr;
  HandleId id_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabled_called_ = false;  // on_enable ran and on_disable has not
  bool destroyed_ = false;
};

template <class T>
Ref<T>::Ref(const T* c) : id_(c ? static_cast<const Component*>(c)->handle_id() : HandleId{}) {}

template <class T>
T* Ref<T>::get() const {
  auto* c = static_cast<Component*>(HandleTable::instance().find(id_));
  return c ? dynamic_cast<T*>(c) : nullptr;
}

}  // namespace engine
