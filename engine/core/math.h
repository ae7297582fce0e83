/*
 * Supplies the vector, quaternion, colour and affine arithmetic that transforms are built from.
 * The types are plain values with no shared state. A Quat turns directions, and Affine::trs folds
 * position, rotation and scale into one matrix that can be multiplied, applied or inverted.
 * Degrees become radians only inside the functions that call trigonometry.
 */
#pragma once
// Small value types for positions, rotations and colours. Rotations are unit
// quaternions; angles given to and taken from the API are in degrees.
#include <algorithm>
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  // Skips the square root; enough for comparing lengths, as long as the limit is squared too.
  constexpr float sqr_length() const { return x * x + y * y; }
};
constexpr Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
inline float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
// t is not clamped: 0 to 10 with t = 1.5 gives 15.
constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Explicit, so a Vec2 does not turn into a Vec3 unnoticed.
  constexpr explicit Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqr_length() const { return x * x + y * y + z * z; }
};
constexpr Vec3 mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// x cross y gives +z, and swapping the operands flips the sign.
constexpr Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Vec3 normalized(Vec3 v) {
  float l = v.length();
  // A zero or nearly zero vector has no usable direction and comes back as zero, avoiding a
  // division by zero.
  return l > 1e-12f ? v / l : Vec3{};
}

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  // Compares components, so q and -q differ here though they are the same rotation; angle_between
  // gives about 0 for them.
  constexpr bool operator==(const Quat&) const = default;
  static Quat identity() { return {}; }
  static Quat axis_angle(Vec3 axis, float degrees);
  // Applied in the order z, then x, then y (the usual order for 2D-first games).
  static Quat euler(Vec3 degrees);
  Quat operator*(const Quat& o) const;
  Vec3 rotate(Vec3 v) const;
  // The conjugate, which is the inverse only while the quaternion has unit length.
  Quat inverse() const { return {-x, -y, -z, w}; }
  // Angles in degrees, each in [0, 360).
  Vec3 euler_angles() const;
};
Quat normalized(Quat q);
Quat slerp(Quat a, Quat b, float t);
float angle_between(Quat a, Quat b);  // degrees

// 0..360 wrapped; delta_angle gives the shortest signed difference in (-180, 180].
float wrap_degrees(float a);
float delta_angle(float from, float to);

struct Color {
  // Opaque white unless set.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
};

// An affine transform: rotation-scale in the upper 3x3, translation in t.
struct Affine {
  // Indexed [row][column], with column j the image of axis j.
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 t{};
  static Affine trs(Vec3 pos, Quat rot, Vec3 scale);
  Vec3 apply(Vec3 p) const;
  // Leaves out t, for directions and offsets that should not move with the origin.
  Vec3 apply_vector(Vec3 v) const;
  Affine operator*(const Affine& o) const;
  Affine inverse() const;
};

// The tolerance is absolute. Near 1e6 adjacent floats are 0.0625 apart, so with the default only
// equal values pass.
inline bool nearly_equal(float a, float b, float eps = 1e-4f) { return std::fabs(a - b) <= eps; }

}  // namespace engine
