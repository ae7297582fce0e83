#pragma once
// The run state: the selected letter, the crossed-out puzzles, the volumes
// and the shared press position of the drag handlers. One instance lives for
// the whole run; nothing here is saved.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class GameState : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<GameState>& t);

  // The one live game state; empty until the first one is created.
  inline static engine::Ref<GameState> instance;

  // Where the object being dragged was when pressed; the latest press wins.
  engine::Vec3 is_old_position{0, 0, 0};
  // Volumes, set in content: 0 silences, 1 is full volume.
  float effects_sound_level = 1.0f;
  float music_sound_level = 1.0f;
  // Letter ordinal of the selected letter (1..28); 0 until one is chosen.
  std::int32_t selected_letter = 0;
  // How many puzzles are crossed out (0..3), and which.
  std::int32_t cross_count = 0;
  bool is_first_puzzle_cross = false;
  bool is_second_puzzle_cross = false;
  bool is_third_puzzle_cross = false;
  bool is_fourth_puzzle_cross = false;

  void awake() override;
};

}  // namespace game
