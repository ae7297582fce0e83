/*
 * Builds, combines and interpolates quaternions, wraps angles and composes affine transforms.
 * Products act right to left, so the right-hand operand is applied first, for Quat and Affine
 * alike. The Euler conversions rely on that order, and trs expects a unit rotation because rotate
 * does not normalise.
 */
#include "engine/core/math.h"

namespace engine {

Quat Quat::axis_angle(Vec3 axis, float degrees) {
  Vec3 a = normalized(axis);
  // The quaternion holds half the angle: 90 degrees about z gives sin and cos of 45, so (0, 0,
  // 0.707, 0.707).
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

Quat Quat::euler(Vec3 d) {
  Quat qx = axis_angle({1, 0, 0}, d.x);
  Quat qy = axis_angle({0, 1, 0}, d.y);
  Quat qz = axis_angle({0, 0, 1}, d.z);
  return qy * qx * qz;
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::rotate(Vec3 v) const {
  Vec3 u{x, y, z};
  // Expands q * v * inverse(q) into two cross products, which holds only for a unit quaternion.
  Vec3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}

Vec3 Quat::euler_angles() const {
  // Inverse of euler(): q = qy * qx * qz.
  float sinx = 2.0f * (w * x - y * z);
  // Rounding can push the sine just past 1, where asin returns NaN.
  sinx = std::clamp(sinx, -1.0f, 1.0f);
  float ax = std::asin(sinx);
  float ay, az;
  if (std::fabs(sinx) < 0.9999f) {
    ay = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    az = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
  } else {
    // With x near 90 or -90 degrees, y and z turn about the same line, so only their combination
    // can be recovered. It all goes to y: euler({90, 30, 10}) reads back as about (90, 20, 0).
    ay = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    az = 0;
  }
  return {wrap_degrees(ax * kRadToDeg), wrap_degrees(ay * kRadToDeg), wrap_degrees(az * kRadToDeg)};
}

Quat normalized(Quat q) {
  float l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (l < 1e-12f) return {};
  return {q.x / l, q.y / l, q.z / l, q.w / l};
}

Quat slerp(Quat a, Quat b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation, so flipping b makes the blend take the shorter arc.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // sin(th) nears zero here and would spoil the division below, so blend straight and normalise.
  if (d > 0.9995f) {
    return normalized({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float angle_between(Quat a, Quat b) {
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

float wrap_degrees(float a) {
  float r = std::fmod(a, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative such as -1e-6 plus 360 rounds to exactly 360, which must become 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

float delta_angle(float from, float to) {
  float d = wrap_degrees(to - from);
  // From 10 to 350 wraps to 340 and returns -20.
  return d > 180.0f ? d - 360.0f : d;
}

Affine Affine::trs(Vec3 pos, Quat rot, Vec3 scale) {
  Affine a;
  // Each column is where a scaled axis lands after rotation, so scale acts first, then rotation,
  // then translation.
  Vec3 cx = rot.rotate({scale.x, 0, 0});
  Vec3 cy = rot.rotate({0, scale.y, 0});
  Vec3 cz = rot.rotate({0, 0, scale.z});
  a.m[0][0] = cx.x;
  a.m[1][0] = cx.y;
  a.m[2][0] = cx.z;
  a.m[0][1] = cy.x;
  a.m[1][1] = cy.y;
  a.m[2][1] = cy.z;
  a.m[0][2] = cz.x;
  a.m[1][2] = cz.y;
  a.m[2][2] = cz.z;
  a.t = pos;
  return a;
}

Vec3 Affine::apply_vector(Vec3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Vec3 Affine::apply(Vec3 p) const { return apply_vector(p) + t; }

Affine Affine::operator*(const Affine& o) const {
  Affine r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
  r.t = apply(o.t);
  return r;
}

Affine Affine::inverse() const {
  const auto& a = m;
  float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
              a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  Affine r;
  if (std::fabs(det) < 1e-20f) {
    // A zero scale collapses the space; keep the translation so points still map somewhere sane.
    r.t = -t;
    return r;
  }
  float inv = 1.0f / det;
  r.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * inv;
  r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
  r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
  r.m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * inv;
  r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
  r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
  r.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * inv;
  r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
  r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
  // Undoing p = M * v + t gives v = inverse(M) * p - inverse(M) * t.
  r.t = -r.apply_vector(t);
  return r;
}

}  // namespace engine
