#pragma once
// The authored shape of an animation state machine: states with their clips
// and speeds, the initial state, and transitions on named triggers or at a
// state's exit time. Content gives it inline (a component field) or as an
// asset of kind "state_machine"; the JSON form is in ANIMATION_FORMAT.md.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/asset.h"
#include "engine/core/field_codec.h"
#include "engine/media/animation_clip.h"

namespace engine {

struct AnimState {
  std::string name;
  AssetRef<AnimationClip> clip;  // none or missing: length 0, moves nothing
  float speed = 1;               // multiplies the machine's speed
};

struct AnimTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index, or any state
  int to = 0;
  std::string trigger;  // empty: fires on exit time alone
  // Fraction of the source state's clip that must have played (1: its end).
  // A transition without a trigger always waits for it.
  bool has_exit_time = false;
  float exit_time = 1;
};

struct StateMachineDesc {
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
  int initial = 0;

  bool empty() const { return states.empty(); }
  int find_state(std::string_view name) const;  // -1 when none
  bool uses_trigger(std::string_view name) const;
};

// Fills `desc` from `j`; wrong states or transitions are skipped and
// described in `problems`. False only when `j` is not a state machine at all.
// `ctx`, when given, checks clip ids (an unknown one is kept but reported).
bool parse_state_machine(const nlohmann::json& j, StateMachineDesc& desc, std::vector<std::string>& problems,
                         FieldContext* ctx = nullptr);
nlohmann::json state_machine_to_json(const StateMachineDesc& desc);

template <>
struct FieldCodec<StateMachineDesc> {
  static const char* kind() { return "state_machine"; }
  static bool load(StateMachineDesc& v, const nlohmann::json& j, FieldContext& ctx, std::string& err);
  static nlohmann::json save(const StateMachineDesc& v, FieldContext&) { return state_machine_to_json(v); }
};

}  // namespace engine
