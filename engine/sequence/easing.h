#pragma once
// Easing curves as pure functions of t in [0, 1].
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// What a tween uses when it names no easing.
constexpr Ease kDefaultEase = Ease::OutQuad;

float ease(Ease e, float t);
// Content names: "linear", "out_quad", "in_out_back", ...
std::optional<Ease> ease_from_name(std::string_view name);
std::string_view ease_name(Ease e);

}  // namespace engine
