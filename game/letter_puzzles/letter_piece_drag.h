#pragma once
// The drag handler of a letter-board piece: the piece follows the pointer
// while held (enlarged, on the drag layer), and on release it is either
// accepted onto its slot, sent back to where it was picked up, or - for a
// decoy letter pulled off the crabs - dropped to fall out of sight. Every
// outcome is reported to the live board.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "game/characters/crab_expressions.h"
#include "game/letter_puzzles/notifications.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class LetterPieceDrag : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<LetterPieceDrag>& t);

  // Stages of the letter board a piece can belong to.
  static constexpr int kLetterBuilding = 1;
  static constexpr int kLetterChoice = 2;
  static constexpr int kAnimal = 3;

  // A drag this long makes the carrying crab react, once per drag.
  static constexpr float kLiftReactionAfter = 0.2f;
  // A refused piece waits this long where it was released before going back.
  static constexpr float kBackDelay = 0.15f;
  // A decoy released at or above this anchored height is dropped; below it
  // (pulled down toward the crabs) it goes back.
  static constexpr float kDecoyDropHeight = -100.0f;
  // The decoy's fall: tilt, where it falls to, and when it is gone.
  static constexpr float kDropDelay = 0.1f;
  static constexpr float kTiltDegrees = 40.0f;
  static constexpr float kTiltSeconds = 0.1f;
  static constexpr float kFallToY = -260.0f;
  static constexpr float kFallSeconds = 0.7f;
  static constexpr float kDisableAfter = 0.5f;
  // Size of a held piece that has no slot to take the size of.
  static constexpr float kEnlargeDivisor = 2.5f;

  Notifications action_down_event;
  Notifications action_move_event;
  Notifications action_up_event;

  engine::ObjectRef slot;              // target slot (a rectangle); empty for a decoy letter
  engine::ObjectRef next_piece;        // animal stage: what the board shows next
  engine::Vec2 drag_up_size{};         // size at the last press
  engine::ObjectRef mouse_down_child;  // the drag layer
  std::int32_t stage = 0;
  float piece_distance = 0;
  engine::Ref<engine::Image> transparent_circle_image;
  engine::Ref<CrabExpressions> crab_expressions;
  std::int32_t letter_sound_index = 0;
  std::int32_t drag_match_index = 0;

  // Scheduled calls only.
  void back_to_position();
  void drop_piece();
  void disable_object();

  void on_pointer_down(const engine::PointerEvent& e) override;
  void on_pointer_drag(const engine::PointerEvent& e) override;
  void on_pointer_up(const engine::PointerEvent& e) override;

 private:
  // What a release comes to.
  enum class Outcome { None, DistanceTest, WrongDrop, DecoyDrop };
  Outcome release_outcome() const;
  bool within_reach() const;
  void accept();
  void wrong_drop();
  void decoy_drop();
  void disable_collider();
  engine::Vec3 pointer_world(engine::Vec2 screen) const;

  engine::Vec3 screen_point{0, 0, 0};  // depth 0: the camera's own plane
  engine::Vec3 offset{};
  engine::ObjectRef exited_child;
  float timer = 0;
  bool is_down_called = false;
};

}  // namespace game
