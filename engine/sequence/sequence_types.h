#pragma once
namespace engine {

// Registers the component types of timed motion (authored tweens).
void register_sequence_types();

}  // namespace engine
