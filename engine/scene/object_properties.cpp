/*
 * Applies authored JSON to one object, property by property: each present key is decoded, then
 * handed to the object's setter only if decoding succeeded, so one bad value doesn't stop the
 * others. The work runs in a fixed order (tag, active flag, rectangle, position, rotation, scale),
 * whatever the order in the document.
 */
#include "engine/scene/object_properties.h"

#include <array>

namespace engine {

namespace {

using Json = nlohmann::json;

// Decodes into a copy, so a load that fails halfway leaves `out` untouched. The copy starts from
// the caller's value, and parts the codec doesn't set keep it.
template <class T>
bool read(T& out, const Json& j, FieldContext& ctx, const std::string& field, const PropertyReport& report) {
  std::string err;
  T value = out;
  if (!FieldCodec<T>::load(value, j, ctx, err)) {
    report(field, err);
    return false;
  }
  out = value;
  return true;
}

void apply_rect(Object& o, const Json& r, FieldContext& ctx, const PropertyReport& report) {
  if (!r.is_object()) {
    report("rect", "expected an object with anchor_min, anchor_max, pivot, anchored_position, size, z");
    return;
  }
  // Comes before any key is read, so an empty "rect" object still gives the object a rectangle.
  o.add_rect();
  // The JSON library hands out keys sorted by name, not in file order: both anchors, then
  // anchored_position, pivot, size and z.
  for (auto& [key, value] : r.items()) {
    const std::string field = "rect." + key;
    Vec2 v2;
    if (key == "anchor_min") {
      v2 = o.anchor_min();
      // The setter takes both corners, so the other one is passed back as it stands.
      if (read(v2, value, ctx, field, report)) o.set_anchors(v2, o.anchor_max());
    } else if (key == "anchor_max") {
      v2 = o.anchor_max();
      if (read(v2, value, ctx, field, report)) o.set_anchors(o.anchor_min(), v2);
    } else if (key == "pivot") {
      v2 = o.pivot();
      if (read(v2, value, ctx, field, report)) o.set_pivot(v2);
    } else if (key == "anchored_position") {
      v2 = o.anchored_position();
      if (read(v2, value, ctx, field, report)) o.set_anchored_position(v2);
    } else if (key == "size") {
      v2 = o.size_delta();
      if (read(v2, value, ctx, field, report)) o.set_size_delta(v2);
    } else if (key == "z") {
      float z = o.anchored_position_3d().z;
      if (read(z, value, ctx, field, report)) o.set_anchored_position_3d(Vec3(o.anchored_position(), z));
    } else {
      report(field, "unknown rectangle property");
    }
  }
}

}  // namespace

// Matches exactly, case included. A key handled below must be listed here too.
bool is_object_property(const std::string& key) {
  static const std::array<const char*, 6> keys = {"tag", "active", "rect", "position", "rotation", "scale"};
  for (const char* k : keys)
    if (key == k) return true;
  return false;
}

void apply_object_properties(Object& o, const Json& j, FieldContext& ctx, const PropertyReport& report) {
  if (auto it = j.find("tag"); it != j.end()) {
    std::string tag = o.tag();
    if (read(tag, *it, ctx, "tag", report)) o.set_tag(tag);
  }
  if (auto it = j.find("active"); it != j.end()) {
    bool on = o.active_self();
    if (read(on, *it, ctx, "active", report)) o.set_active(on);
  }
  // The rectangle first: a position is placed relative to its anchors.
  if (auto it = j.find("rect"); it != j.end()) apply_rect(o, *it, ctx, report);
  if (auto it = j.find("position"); it != j.end()) {
    Vec3 p = o.local_position();
    if (read(p, *it, ctx, "position", report)) o.set_local_position(p);
  }
  if (auto it = j.find("rotation"); it != j.end()) {
    // Starts from zero, unlike the other properties, which start from the object's present value.
    Vec3 e{};
    if (read(e, *it, ctx, "rotation", report)) o.set_local_euler(e);
  }
  if (auto it = j.find("scale"); it != j.end()) {
    Vec3 s = o.local_scale();
    if (read(s, *it, ctx, "scale", report)) o.set_local_scale(s);
  }
}

}  // namespace engine
