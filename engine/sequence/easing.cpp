/*
 * Turns linear progress into eased progress, and converts between Ease values and their content
 * names through one table. ease() clamps its input and then evaluates a single formula per curve,
 * with no stored state. Each curve runs from 0 to 1, up to rounding, but the back and elastic ones
 * leave that range on the way, so callers must accept values below 0 or above 1.
 */
#include "engine/sequence/easing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/math.h"

namespace engine {

namespace {

// Four parabolas with the same steepness, each moved to its own centre and raised by its own
// amount. They meet at 1: at t = 1/2.75 the first gives 7.5625 / 7.5625 = 1, and the second gives
// 0.25 + 0.75 = 1. Changing one constant alone would open a jump between arcs.
float out_bounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Sets how far the back curves overshoot; with this value InBack dips to about -0.1 near t = 0.42.
constexpr float kBack = 1.70158f;

struct Named {
  Ease e;
  std::string_view name;
};
// Both lookups search by value, so the order of rows is free. A new Ease needs a row here and a
// larger array size, or its name will not be found.
constexpr std::array<Named, 31> kNames{{
    {Ease::Linear, "linear"},
    {Ease::InSine, "in_sine"},
    {Ease::OutSine, "out_sine"},
    {Ease::InOutSine, "in_out_sine"},
    {Ease::InQuad, "in_quad"},
    {Ease::OutQuad, "out_quad"},
    {Ease::InOutQuad, "in_out_quad"},
    {Ease::InCubic, "in_cubic"},
    {Ease::OutCubic, "out_cubic"},
    {Ease::InOutCubic, "in_out_cubic"},
    {Ease::InQuart, "in_quart"},
    {Ease::OutQuart, "out_quart"},
    {Ease::InOutQuart, "in_out_quart"},
    {Ease::InQuint, "in_quint"},
    {Ease::OutQuint, "out_quint"},
    {Ease::InOutQuint, "in_out_quint"},
    {Ease::InExpo, "in_expo"},
    {Ease::OutExpo, "out_expo"},
    {Ease::InOutExpo, "in_out_expo"},
    {Ease::InCirc, "in_circ"},
    {Ease::OutCirc, "out_circ"},
    {Ease::InOutCirc, "in_out_circ"},
    {Ease::InBack, "in_back"},
    {Ease::OutBack, "out_back"},
    {Ease::InOutBack, "in_out_back"},
    {Ease::InElastic, "in_elastic"},
    {Ease::OutElastic, "out_elastic"},
    {Ease::InOutElastic, "in_out_elastic"},
    {Ease::InBounce, "in_bounce"},
    {Ease::OutBounce, "out_bounce"},
    {Ease::InOutBounce, "in_out_bounce"},
}};

}  // namespace

float ease(Ease e, float t) {
  // Besides limiting the range, this keeps the square roots of the circ curves from getting a
  // negative argument.
  t = std::clamp(t, 0.0f, 1.0f);
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      // The InOut curves join a half-size In curve to its mirror image: here t = 0.25 gives 0.125
      // and t = 0.75 gives 0.875.
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart:
      return t < 0.5f ? 8 * std::pow(t, 4.0f) : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InQuint:
      return std::pow(t, 5.0f);
    case Ease::OutQuint:
      return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint:
      return t < 0.5f ? 16 * std::pow(t, 5.0f) : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    case Ease::InExpo:
      // The power alone would give 2^-10, about 0.001, at t = 0, so a tween would begin with a
      // small jump.
      return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
      // Likewise the formula stops at about 0.999, so the end is returned exactly.
      return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t == 0 || t == 1) return t;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack:
      return 1 + (kBack + 1) * std::pow(t - 1, 3.0f) + kBack * std::pow(t - 1, 2.0f);
    case Ease::InOutBack: {
      // Each half is drawn at half height, so the constant is raised to keep the dip at about 0.1.
      const float c = kBack * 1.525f;
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
    }
    case Ease::InElastic:
      // The ends are returned as they are because the formula gives about -0.0005 at t = 0.
      if (t == 0 || t == 1) return t;
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic:
      if (t == 0 || t == 1) return t;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
      if (t == 0 || t == 1) return t;
      const float c = 2 * kPi / 4.5f;
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
    }
    case Ease::InBounce:
      // OutBounce turned round in both time and value.
      return 1 - out_bounce(1 - t);
    case Ease::OutBounce:
      return out_bounce(t);
    case Ease::InOutBounce:
      // At t = 0.25 this is (1 - out_bounce(0.5)) / 2 = (1 - 0.765625) / 2, about 0.117.
      return t < 0.5f ? (1 - out_bounce(1 - 2 * t)) / 2 : (1 + out_bounce(2 * t - 1)) / 2;
  }
  // Reached only by a value that is none of the enumerators; it is treated as linear.
  return t;
}

// The match is exact, including case. An empty result leaves the fallback to the caller.
std::optional<Ease> ease_from_name(std::string_view name) {
  for (auto& n : kNames)
    if (n.name == name) return n.e;
  return std::nullopt;
}

std::string_view ease_name(Ease e) {
  for (auto& n : kNames)
    if (n.e == e) return n.name;
  return "linear";
}

}  // namespace engine
