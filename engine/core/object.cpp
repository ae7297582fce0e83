/*
 * Keeps a tree of objects whose active state, scene and world transform are worked out by walking
 * parent links at each call, so there is no cache to refresh after a change. Ownership sits in a
 * parent's children_ or, for roots, in the world's roots_, and reparenting moves the unique_ptr
 * between those lists. Local position has two stores: position_ for plain objects, and the
 * anchored fields for objects with a rectangle. Changes of effective activity and new components
 * are reported to the world.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <cassert>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

// Registers a handle but joins no list; until the object is placed in roots_ or a parent's
// children_, set_parent does nothing and sibling_index returns -1.
Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {
  id_ = HandleTable::instance().add(this);
  scene_ = world.current_scene();
}

Object::~Object() {
  // Goes first, so destructors run by the clears below already find this object's handle dead.
  HandleTable::instance().remove(id_);
  // Children and components go with the object; their handles die with them.
  components_.clear();
  children_.clear();
}

int Object::scene() const {
  const Object* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

void Object::keep_across_loads() {
  // Only whole trees survive a load, as the parent owns its children.
  root()->scene_ = kKeptScene;
}

bool Object::kept_across_loads() const { return scene() == kKeptScene; }

bool Object::active_in_hierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_ || o->destroyed_) return false;
  return true;
}

void Object::set_active(bool on) {
  if (active_ == on || destroyed_) return;
  bool was = active_in_hierarchy();
  active_ = on;
  bool now = active_in_hierarchy();
  // Switching on a child under an inactive parent stores the flag but reports nothing, because its
  // effective state did not change.
  if (was != now) world_->on_active_changed(this, now);
}

Object* Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

std::vector<Object*> Object::children() const {
  std::vector<Object*> out;
  out.reserve(children_.size());
  for (auto& c : children_) out.push_back(c.get());
  return out;
}

int Object::sibling_index() const {
  const auto& list = parent_ ? parent_->children_ : world_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void Object::set_sibling_index(int index) {
  auto& list = parent_ ? parent_->children_ : world_->roots_;
  int cur = sibling_index();
  if (cur < 0) return;
  // Erasing before inserting makes index the final place: moving A to 2 in A, B, C gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  auto self = std::move(list[cur]);
  list.erase(list.begin() + cur);
  list.insert(list.begin() + index, std::move(self));
}

// Hands ownership to the caller and leaves parent_ unchanged; dropping the result deletes the
// object.
std::unique_ptr<Object> Object::detach_from_parent() {
  auto& list = parent_ ? parent_->children_ : world_->roots_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == this) {
      auto self = std::move(*it);
      list.erase(it);
      return self;
    }
  }
  return nullptr;
}

bool Object::is_descendant_of(const Object* other) const {
  for (const Object* o = this; o; o = o->parent_)
    if (o == other) return true;
  return false;
}

void Object::set_parent(Object* parent, bool keep_world) {
  if (destroyed_ || parent == parent_) return;
  if (parent && (parent->destroyed_ || parent->is_descendant_of(this))) return;  // no cycles
  // Read before detaching, as all of these walk the old parent chain.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossy_scale();
  bool was_active = active_in_hierarchy();
  int scene = this->scene();
  auto self = detach_from_parent();
  if (!self) return;
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(self));
  } else {
    // A new root must carry the scene it had through its old root, since its own scene_ may be
    // stale.
    scene_ = scene;
    world_->roots_.push_back(std::move(self));
  }
  if (keep_world) {
    set_position(wp);
    set_rotation(wr);
    Vec3 ps = parent ? parent->lossy_scale() : Vec3{1, 1, 1};
    auto safe_div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
    // World scale 2 under a parent of scale 4 becomes 0.5; an axis where the parent is zero keeps
    // the world value.
    scale_ = {safe_div(ws.x, ps.x), safe_div(ws.y, ps.y), safe_div(ws.z, ps.z)};
  }
  bool now_active = active_in_hierarchy();
  if (was_active != now_active) world_->on_active_changed(this, now_active);
}

Object* Object::find(std::string_view path) const {
  const Object* o = this;
  // Empty parts are skipped, so "a//b" equals "a/b" and an empty path returns this object. The
  // first live child with a matching name is taken without backtracking, even if a later namesake
  // holds the rest of the path.
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Object* next = nullptr;
    for (auto& c : o->children_)
      if (!c->destroyed_ && c->name_ == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    o = next;
  }
  return const_cast<Object*>(o);
}

std::string Object::path() const {
  std::string p = name_;
  for (const Object* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

// ---- rectangle ----

void Object::add_rect() {
  if (rect_) return;
  // Read before rect_ exists, because afterwards local_position is computed from the anchors;
  // writing it back keeps the object in place.
  Vec3 lp = position_;
  rect_ = std::make_unique<RectState>();
  set_local_position(lp);
}

LocalRect Object::rect() const {
  if (!rect_) return {};
  LocalRect pr = parent_rect();
  // Anchors 0 to 1 in a parent 400 wide with size_delta -20 give 380; pivot 0.5 then puts min.x at
  // -190.
  Vec2 size = rect_->size_delta + mul(rect_->anchor_max - rect_->anchor_min, pr.size);
  return {{-rect_->pivot.x * size.x, -rect_->pivot.y * size.y}, size};
}

LocalRect Object::parent_rect() const {
  if (parent_ && parent_->rect_) return parent_->rect();
  return {};
}

// Needs rect_, which both callers check first. In a parent spanning -200 to 200, anchors 0.25 to
// 0.75 with pivot 0 give -200 + 400 * 0.25 = -100.
Vec2 Object::anchor_reference() const {
  LocalRect pr = parent_rect();
  Vec2 amin = rect_->anchor_min, amax = rect_->anchor_max;
  Vec2 a = amin + mul(amax - amin, rect_->pivot);
  return pr.min + mul(pr.size, a);
}

Vec3 Object::local_position() const {
  if (!rect_) return position_;
  return Vec3(anchor_reference() + rect_->anchored_position, rect_->anchored_z);
}

void Object::set_local_position(Vec3 p) {
  if (!rect_) {
    position_ = p;
    return;
  }
  rect_->anchored_position = p.xy() - anchor_reference();
  rect_->anchored_z = p.z;
}

Vec2 Object::anchored_position() const { return rect_ ? rect_->anchored_position : position_.xy(); }
void Object::set_anchored_position(Vec2 p) {
  if (rect_)
    rect_->anchored_position = p;
  else
    position_ = {p.x, p.y, position_.z};
}
Vec3 Object::anchored_position_3d() const {
  return rect_ ? Vec3(rect_->anchored_position, rect_->anchored_z) : position_;
}
void Object::set_anchored_position_3d(Vec3 p) {
  if (rect_) {
    rect_->anchored_position = p.xy();
    rect_->anchored_z = p.z;
  } else {
    position_ = p;
  }
}
Vec2 Object::size_delta() const { return rect_ ? rect_->size_delta : Vec2{}; }
void Object::set_size_delta(Vec2 s) {
  if (rect_) rect_->size_delta = s;
}
void Object::set_anchors(Vec2 min, Vec2 max) {
  if (!rect_) return;
  rect_->anchor_min = min;
  rect_->anchor_max = max;
}
void Object::set_pivot(Vec2 p) {
  if (rect_) rect_->pivot = p;
}
Vec2 Object::anchor_min() const { return rect_ ? rect_->anchor_min : Vec2{0.5f, 0.5f}; }
Vec2 Object::anchor_max() const { return rect_ ? rect_->anchor_max : Vec2{0.5f, 0.5f}; }
Vec2 Object::pivot() const { return rect_ ? rect_->pivot : Vec2{0.5f, 0.5f}; }

void Object::world_corners(Vec3 out[4]) const {
  LocalRect r = rect();
  Affine m = local_to_world();
  out[0] = m.apply({r.min.x, r.min.y, 0});
  out[1] = m.apply({r.max().x, r.min.y, 0});
  out[2] = m.apply({r.max().x, r.max().y, 0});
  out[3] = m.apply({r.min.x, r.max().y, 0});
}

// ---- transform ----

Affine Object::local_to_parent() const { return Affine::trs(local_position(), rotation_, scale_); }

Affine Object::local_to_world() const {
  Affine m = local_to_parent();
  for (const Object* o = parent_; o; o = o->parent_) m = o->local_to_parent() * m;
  return m;
}

Vec3 Object::position() const { return local_to_world().t; }

void Object::set_position(Vec3 p) {
  if (!parent_) {
    set_local_position(p);
    return;
  }
  set_local_position(parent_->local_to_world().inverse().apply(p));
}

Quat Object::rotation() const {
  Quat q = rotation_;
  for (const Object* o = parent_; o; o = o->parent_) q = o->rotation_ * q;
  return q;
}

void Object::set_rotation(Quat q) {
  Quat parent_rot = parent_ ? parent_->rotation() : Quat{};
  // Solves parent * local = q for local; normalising keeps rounding errors from building up.
  rotation_ = normalized(parent_rot.inverse() * q);
}

// A per-axis product that ignores rotation, so it cannot express the skew of a rotated child under
// uneven scale.
Vec3 Object::lossy_scale() const {
  Vec3 s = scale_;
  for (const Object* o = parent_; o; o = o->parent_) s = mul(s, o->scale_);
  return s;
}

// ---- components ----

Component* Object::attach(std::unique_ptr<Component> c) {
  // On refusal c is destroyed with the call, so add_component callers must expect null.
  if (!c || destroyed_) return nullptr;
  c->object_ = this;
  c->id_ = HandleTable::instance().add(c.get());
  Component* raw = c.get();
  components_.push_back(std::move(c));
  // Runs last, when object_, id_ and storage are already in place for the world to use.
  world_->on_attached(raw);
  return raw;
}

Component* Object::add_component(const TypeInfo& type) {
  if (!type.create) return nullptr;
  return attach(type.create());
}

std::vector<Component*> Object::components() const {
  std::vector<Component*> out;
  for (auto& c : components_)
    if (!c->destroyed_) out.push_back(c.get());
  return out;
}

void Object::remove_component_storage(Component* c) {
  for (auto it = components_.begin(); it != components_.end(); ++it) {
    if (it->get() == c) {
      // Moved rather than deleted, so raw pointers to the component stay valid while the graveyard
      // holds it.
      world_->component_graveyard_.push_back(std::move(*it));
      components_.erase(it);
      return;
    }
  }
}

}  // namespace engine
