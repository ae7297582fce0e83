/*
 * Maps each supported field type to a FieldCodec with three static functions: kind names the type,
 * load reads JSON into a field, and save writes it back. The codec is picked at compile time, and
 * those for lists and references build on other codecs or on helpers shared across types. A load
 * returns false and fills err when the JSON does not fit; the FieldContext supplies the lookups
 * that need the file being loaded. The last function applies similar typed conversion to the
 * arguments of operations called by name.
 */
#pragma once
// How each kind of component field is read from and written to content JSON.
// References are written as object paths (inside the same file) and asset ids.
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

// What a field codec may ask of the loader while reading a file.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // The object at a path inside the file being loaded; nullptr when none.
  virtual Object* find_object(std::string_view path) = 0;
  // Whether an asset id names something the game has.
  virtual bool asset_known(std::string_view id) = 0;
  // The path under which an object is written back.
  virtual std::string path_of(const Object* object) = 0;
};

// Declared but not defined, so a field of an unsupported type fails to compile. The second
// parameter gives the partial specializations below a place for their enable_if conditions.
template <class T, class = void>
struct FieldCodec;

namespace detail {
// Integers count as numbers too, so 3 is accepted where a float is wanted.
inline bool number(const nlohmann::json& j, double& out) {
  if (!j.is_number()) return false;
  out = j.get<double>();
  return true;
}
// Accepts an array of exactly n numbers or an object with named axes. Elements are written as they
// are read, so a failure half way leaves out partly changed; callers pass a local copy and store
// it only on success.
inline bool floats(const nlohmann::json& j, float* out, int n, std::string& err) {
  if (j.is_array() && static_cast<int>(j.size()) == n) {
    for (int i = 0; i < n; ++i) {
      if (!j[i].is_number()) {
        err = "expected a number at index " + std::to_string(i);
        return false;
      }
      out[i] = j[i].get<float>();
    }
    return true;
  }
  // Four names, so n must not exceed 4 for the object form.
  static const char* keys[] = {"x", "y", "z", "w"};
  if (j.is_object()) {
    for (int i = 0; i < n; ++i) {
      auto it = j.find(keys[i]);
      if (it == j.end()) continue;  // missing axes keep their value
      if (!it->is_number()) {
        err = std::string("expected a number for ") + keys[i];
        return false;
      }
      out[i] = it->get<float>();
    }
    return true;
  }
  err = "expected an array of " + std::to_string(n) + " numbers";
  return false;
}
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static const char* kind() { return "bool"; }
  static bool load(bool& v, const nlohmann::json& j, FieldContext&, std::string& err) {
    if (j.is_boolean()) {
      v = j.get<bool>();
      return true;
    }
    // Content may write flags as 0 and 1; a nonzero integer reads as true.
    if (j.is_number_integer()) {
      v = j.get<int>() != 0;
      return true;
    }
    err = "expected true or false";
    return false;
  }
  static nlohmann::json save(const bool& v, FieldContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static const char* kind() { return "int"; }
  static bool load(T& v, const nlohmann::json& j, FieldContext&, std::string& err) {
    if (j.is_number_integer()) {
      v = j.get<T>();
      return true;
    }
    if (j.is_number_float()) {
      // 3.0 is a whole number; 3.5, NaN and values out of the field's range are not.
      double d = j.get<double>();
      // For an int field 3.0 gives 3, while 3000000000.0 is above 2147483647 and is refused. The
      // range has to be tested before the cast, since converting a double that does not fit is
      // undefined.
      if (d == std::floor(d) && d >= static_cast<double>(std::numeric_limits<T>::min()) &&
          d <= static_cast<double>(std::numeric_limits<T>::max())) {
        v = static_cast<T>(d);
        return true;
      }
    }
    err = "expected a whole number";
    return false;
  }
  static nlohmann::json save(const T& v, FieldContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static const char* kind() { return "float"; }
  static bool load(T& v, const nlohmann::json& j, FieldContext&, std::string& err) {
    double d;
    if (detail::number(j, d)) {
      v = static_cast<T>(d);
      return true;
    }
    err = "expected a number";
    return false;
  }
  static nlohmann::json save(const T& v, FieldContext&) { return v; }
};

// Enums are stored by number, not by name, so renumbering or reordering enumerators changes what
// existing content means.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static const char* kind() { return "enum"; }
  static bool load(T& v, const nlohmann::json& j, FieldContext&, std::string& err) {
    if (j.is_number_integer()) {
      v = static_cast<T>(j.get<int>());
      return true;
    }
    err = "expected a whole number";
    return false;
  }
  static nlohmann::json save(const T& v, FieldContext&) { return static_cast<int>(v); }
};

template <>
struct FieldCodec<std::string> {
  static const char* kind() { return "string"; }
  static bool load(std::string& v, const nlohmann::json& j, FieldContext&, std::string& err) {
    if (j.is_string()) {
      v = j.get<std::string>();
      return true;
    }
    err = "expected a string";
    return false;
  }
  static nlohmann::json save(const std::string& v, FieldContext&) { return v; }
};

template <>
struct FieldCodec<Vec2> {
  static const char* kind() { return "vec2"; }
  static bool load(Vec2& v, const nlohmann::json& j, FieldContext&, std::string& err) {
    // Starts from the current value so that axes missing from an object survive: (1, 2) loaded
    // with {"y": 5} becomes (1, 5).
    float f[2] = {v.x, v.y};
    if (!detail::floats(j, f, 2, err)) return false;
    v = {f[0], f[1]};
    return true;
  }
  // A braced list of numbers becomes a JSON array, the form load reads back.
  static nlohmann::json save(const Vec2& v, FieldContext&) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Vec3> {
  static const char* kind() { return "vec3"; }
  static bool load(Vec3& v, const nlohmann::json& j, FieldContext&, std::string& err) {
    float f[3] = {v.x, v.y, v.z};
    // Two numbers set x and y and keep z: (0, 0, 9) loaded with [3, 4] becomes (3, 4, 9). Other
    // array lengths go to the three-number check and fail there unless they have exactly three.
    if (j.is_array() && j.size() == 2) {
      if (!detail::floats(j, f, 2, err)) return false;
    } else if (!detail::floats(j, f, 3, err)) {
      return false;
    }
    v = {f[0], f[1], f[2]};
    return true;
  }
  static nlohmann::json save(const Vec3& v, FieldContext&) { return {v.x, v.y, v.z}; }
};

// Colours as [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
bool parse_color(const nlohmann::json& j, Color& out, std::string& err);

template <>
struct FieldCodec<Color> {
  static const char* kind() { return "color"; }
  static bool load(Color& v, const nlohmann::json& j, FieldContext&, std::string& err) {
    return parse_color(j, v, err);
  }
  static nlohmann::json save(const Color& v, FieldContext&) { return {v.r, v.g, v.b, v.a}; }
};

template <>
struct FieldCodec<ObjectRef> {
  static const char* kind() { return "object"; }
  static bool load(ObjectRef& v, const nlohmann::json& j, FieldContext& ctx, std::string& err);
  static nlohmann::json save(const ObjectRef& v, FieldContext& ctx);
};

// A component reference is written as the path of the object that carries it.
bool load_component_ref(const nlohmann::json& j, FieldContext& ctx, std::string& err,
                        const std::function<bool(Object&)>& take);
// Takes the base class, so one function serves every Ref<T>.
nlohmann::json save_component_ref(const Component* c, FieldContext& ctx);

template <class T>
struct FieldCodec<Ref<T>> {
  static const char* kind() { return "component"; }
  // Null empties the reference and succeeds. A path without an object fails and leaves v alone; an
  // object without a T fails too, but v has been emptied by then.
  static bool load(Ref<T>& v, const nlohmann::json& j, FieldContext& ctx, std::string& err) {
    if (j.is_null()) {
      v = Ref<T>();
      return true;
    }
    return load_component_ref(j, ctx, err, [&](Object& o) {
      T* t = o.get_component<T>();
      // Runs inside load_component_ref, once the object has been found. A null t makes an empty
      // reference, and returning false turns it into the error message.
      v = Ref<T>(t);
      return t != nullptr;
    });
  }
  static nlohmann::json save(const Ref<T>& v, FieldContext& ctx) { return save_component_ref(v.get(), ctx); }
};

template <class T>
struct FieldCodec<AssetRef<T>> {
  static const char* kind() { return "asset"; }
  static bool load(AssetRef<T>& v, const nlohmann::json& j, FieldContext& ctx, std::string& err) {
    if (j.is_null()) {
      v = AssetRef<T>();
      return true;
    }
    if (!j.is_string()) {
      err = "expected an asset id";
      return false;
    }
    std::string id = j.get<std::string>();
    // An empty id means the same as null, no asset, and is not looked up.
    if (id.empty()) {
      v = AssetRef<T>();
      return true;
    }
    // Only the id is checked here; the asset itself is loaded when the reference is first used. An
    // unknown id leaves the field unchanged.
    if (!ctx.asset_known(id)) {
      err = "no asset \"" + id + "\"";
      return false;
    }
    v = AssetRef<T>(id);
    return true;
  }
  static nlohmann::json save(const AssetRef<T>& v, FieldContext&) {
    return v.empty() ? nlohmann::json() : nlohmann::json(v.id());
  }
};

// Lists: a wrong entry is reported and left empty; the rest still load.
template <class T>
struct FieldCodec<std::vector<T>> {
  // Built from the element's own kind, so nested lists read as "list of list of int".
  static std::string kind_name() { return std::string("list of ") + FieldCodec<T>::kind(); }
  static const char* kind() {
    // The static string keeps the returned pointer valid after the call; it is built once for each
    // element type.
    static const std::string k = kind_name();
    return k.c_str();
  }
  static bool load(std::vector<T>& v, const nlohmann::json& j, FieldContext& ctx, std::string& err) {
    if (!j.is_array()) {
      err = "expected a list";
      return false;
    }
    // Reached only for a real list, so JSON of another type leaves the old contents in place. A
    // list replaces them entirely and is never appended.
    v.clear();
    v.resize(j.size());
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
      std::string e;
      if (!FieldCodec<T>::load(v[i], j[i], ctx, e)) {
        // Only the first wrong entry is reported, with its index counted from 0, as in "entry 2:
        // expected a number". Later ones are still reset below.
        if (ok) err = "entry " + std::to_string(i) + ": " + e;
        ok = false;
        // A failed load may have kept or changed the element, so it is put back to its default.
        // The index of the other entries does not shift.
        v[i] = T{};
      }
    }
    // False does not mean an empty list: the entries that loaded are in v.
    return ok;
  }
  static nlohmann::json save(const std::vector<T>& v, FieldContext& ctx) {
    // Made an array explicitly, so that an empty list is saved as [] and not as null, which load
    // would refuse.
    nlohmann::json out = nlohmann::json::array();
    for (const auto& e : v) out.push_back(FieldCodec<T>::save(e, ctx));
    return out;
  }
};

// Converting an operation's argument to the parameter type of the handler.
template <class A>
bool op_arg_to(const OpArg& a, A& out) {
  // The branch is chosen at compile time from the parameter type. Bool has to come first because
  // it also counts as an integral type. In each branch a false result leaves out untouched, and an
  // operation called without an argument holds monostate, which matches none of them.
  if constexpr (std::is_same_v<A, bool>) {
    if (auto* b = std::get_if<bool>(&a)) {
      out = *b;
      return true;
    }
    if (auto* i = std::get_if<int>(&a)) {
      out = *i != 0;
      return true;
    }
    return false;
  } else if constexpr (std::is_integral_v<A>) {
    // Bool arguments are not turned into numbers, although the branch above turns an int into a
    // bool.
    if (auto* i = std::get_if<int>(&a)) {
      out = static_cast<A>(*i);
      return true;
    }
    if (auto* f = std::get_if<float>(&a)) {
      // The cast drops the fraction: 2.9 becomes 2 and -2.9 becomes -2.
      out = static_cast<A>(*f);
      return true;
    }
    return false;
  } else if constexpr (std::is_floating_point_v<A>) {
    if (auto* f = std::get_if<float>(&a)) {
      out = *f;
      return true;
    }
    if (auto* i = std::get_if<int>(&a)) {
      out = static_cast<A>(*i);
      return true;
    }
    return false;
  } else if constexpr (std::is_same_v<A, std::string>) {
    if (auto* s = std::get_if<std::string>(&a)) {
      out = *s;
      return true;
    }
    return false;
  } else if constexpr (std::is_same_v<A, ObjectRef>) {
    if (auto* o = std::get_if<ObjectRef>(&a)) {
      out = *o;
      return true;
    }
    return false;
  } else {
    // Other parameter types still compile, but no argument converts to them.
    return false;
  }
}

}  // namespace engine
