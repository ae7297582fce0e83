#pragma once
// Answers the grown-ups' gate of the scene by pointer, as a grown-up would:
// reads its two numbers, taps the product's digits and the answer key.
#include <string>

#include "engine/harness/harness.h"
#include "game/grown_ups/gate.h"

namespace game::testing {

inline constexpr const char* kGatePath = "Canvas/Gate";

// Taps each digit's key; false when a key is not there.
inline bool type_on_gate(engine::Harness& h, const std::string& digits) {
  for (char d : digits)
    if (!h.tap(std::string(kGatePath) + "/Keys/Key" + d)) return false;
  return true;
}

// False when no gate is shown or a key is missing.
inline bool answer_gate(engine::Harness& h) {
  engine::Object* o = h.find(kGatePath);
  Gate* gate = o ? o->get_component<Gate>() : nullptr;
  if (!gate || !o->active_in_hierarchy()) return false;
  return type_on_gate(h, std::to_string(gate->first * gate->second)) && h.tap(std::string(kGatePath) + "/Keys/Answer");
}

}  // namespace game::testing
