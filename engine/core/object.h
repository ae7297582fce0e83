#pragma once
// A scene object: a node of the scene tree with a transform, an optional UI
// rectangle and a list of components. The parent owns its children, the
// object owns its components; everyone else holds handles.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class World;
class Component;
struct TypeInfo;

// The rectangle of a UI object, placed inside its parent's rectangle.
struct RectState {
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchored_position{};
  float anchored_z = 0;
  Vec2 size_delta{100, 100};
};

// A rectangle in some object's local space.
struct LocalRect {
  Vec2 min{}, size{};
  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
};

class Object {
 public:
  Object(World& world, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  World& world() const { return *world_; }
  HandleId handle_id() const { return id_; }
  ObjectRef ref() const { return ObjectRef(this); }
  bool destroyed() const { return destroyed_; }

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  // Scene the object belongs to; kept objects survive scene loads.
  int scene() const;
  void keep_across_loads();
  bool kept_across_loads() const;

  // Active flags: the object's own, and whether it and all its parents are on.
  bool active_self() const { return active_; }
  bool active_in_hierarchy() const;
  void set_active(bool on);

  // Hierarchy.
  Object* parent() const { return parent_; }
  Object* root();
  std::size_t child_count() const { return children_.size(); }
  Object* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  std::vector<Object*> children() const;  // a snapshot, safe to walk while changing the tree
  int sibling_index() const;
  void set_sibling_index(int index);
  // Moves the object under `parent` (nullptr: a root of its scene), as last child.
  // With keep_world the world position, rotation and scale stay where they were.
  void set_parent(Object* parent, bool keep_world = true);
  bool is_descendant_of(const Object* other) const;
  // Finds a descendant by a path of names separated by '/'.
  Object* find(std::string_view path) const;
  // Path of names from the root, "Canvas/Board/Piece".
  std::string path() const;

  // Transform, local to the parent.
  Vec3 local_position() const;
  void set_local_position(Vec3 p);
  Quat local_rotation() const { return rotation_; }
  void set_local_rotation(Quat q) { rotation_ = normalized(q); }
  Vec3 local_euler() const { return rotation_.euler_angles(); }
  void set_local_euler(Vec3 degrees) { rotation_ = Quat::euler(degrees); }
  Vec3 local_scale() const { return scale_; }
  void set_local_scale(Vec3 s) { scale_ = s; }
  // Transform in world space.
  Vec3 position() const;
  void set_position(Vec3 p);
  Quat rotation() const;
  void set_rotation(Quat q);
  Vec3 euler() const { return rotation().euler_angles(); }
  void set_euler(Vec3 degrees) { set_rotation(Quat::euler(degrees)); }
  Vec3 lossy_scale() const;
  Affine local_to_parent() const;
  Affine local_to_world() const;
  Affine world_to_local() const { return local_to_world().inverse(); }

  // UI rectangle. Objects without one act as a zero-size rectangle at their origin.
  bool has_rect() const { return rect_ != nullptr; }
  void add_rect();
  const RectState* rect_state() const { return rect_.get(); }
  Vec2 anchored_position() const;
  void set_anchored_position(Vec2 p);
  Vec3 anchored_position_3d() const;
  void set_anchored_position_3d(Vec3 p);
  Vec2 size_delta() const;
  void set_size_delta(Vec2 s);
  void set_anchors(Vec2 min, Vec2 max);
  void set_pivot(Vec2 p);
  Vec2 anchor_min() const;
  Vec2 anchor_max() const;
  Vec2 pivot() const;
  // The rectangle in this object's own space; its size is the drawn size.
  LocalRect rect() const;
  Vec2 rect_size() const { return rect().size; }
  // The four corners of the rectangle in world space (bottom-left first, counter-clockwise).
  void world_corners(Vec3 out[4]) const;

  // Components.
  template <class T, class... Args>
  T* add_component(Args&&... args);
  Component* add_component(const TypeInfo& type);
  template <class T>
  T* get_component() const;
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> get_components_in_children(bool include_inactive = false) const;
  template <class T>
  T* get_component_in_parent() const;
  std::vector<Component*> components() const;

 private:
  friend class World;
  friend class Component;
  Component* attach(std::unique_ptr<Component> c);
  void remove_component_storage(Component* c);
  std::unique_ptr<Object> detach_from_parent();
  LocalRect parent_rect() const;
  Vec2 anchor_reference() const;
  void set_active_flag_changed(bool was_active);

  World* world_;
  HandleId id_;
  std::string name_;
  std::string tag_;
  bool active_ = true;
  bool destroyed_ = false;
  int scene_ = 0;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 position_{};  // local position for objects without a rectangle
  Quat rotation_{};
  Vec3 scale_{1, 1, 1};
  std::unique_ptr<RectState> rect_;
};

}  // namespace engine

#include "engine/core/component.h"

namespace engine {

template <class T, class... Args>
T* Object::add_component(Args&&... args) {
  return static_cast<T*>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* Object::get_component() const {
  for (auto& c : components_)
    if (!c->destroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
T* Object::get_component_in_children(bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy()) return nullptr;
  if (auto* t = get_component<T>()) return t;
  for (auto& ch : children_)
    if (auto* t = ch->get_component_in_children<T>(include_inactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::get_components_in_children(bool include_inactive) const {
  std::vector<T*> out;
  if (!include_inactive && !active_in_hierarchy()) return out;
  for (auto& c : components_)
    if (!c->destroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (auto& ch : children_) {
    auto sub = ch->get_components_in_children<T>(include_inactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

template <class T>
T* Object::get_component_in_parent() const {
  for (const Object* o = this; o; o = o->parent_)
    if (auto* t = o->get_component<T>()) return t;
  return nullptr;
}

}  // namespace engine
