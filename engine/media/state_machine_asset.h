#pragma once
// A state machine shared by many characters (every crab of a board), as an
// asset of kind "state_machine" read from a JSON file.
#include <memory>

#include "engine/core/asset.h"
#include "engine/media/state_machine_desc.h"

namespace engine {

class StateMachineAsset : public Asset {
 public:
  StateMachineAsset() = default;
  explicit StateMachineAsset(StateMachineDesc d) : desc(std::move(d)) {}
  StateMachineDesc desc;
};

// Reads the entry's file; nothing (and a warning in the log) when it cannot.
// Safe off the main thread.
std::unique_ptr<Asset> load_state_machine_asset(const AssetEntry& entry);
void register_state_machine_loader();

}  // namespace engine
