/*
 * Holds the field codecs that need no template: colours, object references and the shared part of
 * component references. Loaders report failure by returning false with a message in err, and
 * references are resolved through the FieldContext, which maps paths to objects and back.
 */
#include "engine/core/field_codec.h"

#include <cstdio>

namespace engine {

// Writes out only on success. "#ffcc00" reads as 255, 204, 0 with alpha left at 255, giving (1,
// 0.8, 0, 1).
bool parse_color(const nlohmann::json& j, Color& out, std::string& err) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    if (s.size() == 7 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%02x%02x%02x", &r, &g, &b) == 3) {
    } else if (s.size() == 9 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%02x%02x%02x%02x", &r, &g, &b, &a) == 4) {
    } else {
      err = "expected a colour like \"#ffcc00\"";
      return false;
    }
    out = {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
           static_cast<float>(a) / 255.0f};
    return true;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Alpha starts at 1, so three components make an opaque colour. Array values are taken as they
    // are, without clamping to 0..1.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) {
        err = "expected colour components as numbers";
        return false;
      }
      c[i] = j[i].get<float>();
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  err = "expected a colour";
  return false;
}

// Null is a valid way to write no reference. A path that leads nowhere clears the field and fails,
// while a value of the wrong type leaves it as it was.
bool FieldCodec<ObjectRef>::load(ObjectRef& v, const nlohmann::json& j, FieldContext& ctx, std::string& err) {
  if (j.is_null()) {
    v = ObjectRef();
    return true;
  }
  if (!j.is_string()) {
    err = "expected an object path";
    return false;
  }
  Object* o = ctx.find_object(j.get<std::string>());
  if (!o) {
    err = "no object at \"" + j.get<std::string>() + "\"";
    v = ObjectRef();
    return false;
  }
  v = ObjectRef(o);
  return true;
}

// A reference that no longer resolves is written as null, which load accepts.
nlohmann::json FieldCodec<ObjectRef>::save(const ObjectRef& v, FieldContext& ctx) {
  Object* o = v.get();
  return o ? nlohmann::json(ctx.path_of(o)) : nlohmann::json();
}

bool load_component_ref(const nlohmann::json& j, FieldContext& ctx, std::string& err,
                        const std::function<bool(Object&)>& take) {
  if (!j.is_string()) {
    err = "expected an object path";
    return false;
  }
  Object* o = ctx.find_object(j.get<std::string>());
  if (!o) {
    err = "no object at \"" + j.get<std::string>() + "\"";
    return false;
  }
  // The callback knows the component type, looks for it on the object and stores the reference, so
  // this function can stay outside the template.
  if (!take(*o)) {
    err = "object \"" + j.get<std::string>() + "\" has no component of the wanted type";
    return false;
  }
  return true;
}

nlohmann::json save_component_ref(const Component* c, FieldContext& ctx) {
  return c ? nlohmann::json(ctx.path_of(&c->object())) : nlohmann::json();
}

}  // namespace engine
