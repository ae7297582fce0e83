#pragma once
// Drag handler of a picture of puzzles 3 and 4: the picture follows the
// pointer while held, grows to its place's size, and on release is either
// handed to the board to fly onto its place or sent back where it was
// picked up a moment later.
#include <cstdint>
#include <optional>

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

class PictureDrag : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PictureDrag>& t);

  // Set in the board's template.
  engine::ObjectRef slot;              // the picture's place
  engine::ObjectRef dark_pieces;       // shown at the place until the picture lands
  std::int32_t stage = 0;              // 1 puzzle 3 (carried by a crab), 2 puzzle 4
  float piece_distance = 0;            // canvas units between anchored positions
  engine::ObjectRef mouse_down_child;  // carry and flight layer
  engine::Ref<engine::Image> transparent_circle_image;
  engine::Ref<CrabExpressions> crab_expressions;

  // Set at the press.
  engine::Vec2 drag_up_size{};
  engine::ObjectRef exited_child;
  engine::Vec3 offset{};

  // Drag state; back to rest at every release.
  float timer = 0;
  bool is_down_called = false;

  // Raised at the press, each drag step and the release; nothing in the
  // game subscribes.
  Notifications action_down_event;
  Notifications action_move_event;
  Notifications action_up_event;

  // Stages a picture can belong to.
  static constexpr int kCrabStage = 1;   // puzzle 3: carried in by a crab
  static constexpr int kWaterStage = 2;  // puzzle 4: lies in the water layer

  // How long a drag of a crab's picture lasts before the crab reacts.
  static constexpr float kCrabReactAfter = 0.2f;
  // Pause before a missed picture goes back.
  static constexpr float kReturnDelay = 0.15f;
  // Size of a held picture that has no place to take the size of: 1.4 times.
  static constexpr float kEnlargeDivisor = 2.5f;

  void on_pointer_down(const engine::PointerEvent& e) override;
  void on_pointer_drag(const engine::PointerEvent& e) override;
  void on_pointer_up(const engine::PointerEvent& e) override;

  // Scheduled as "back_to_position" after a missed release.
  void back_to_position();

 private:
  // The pointer on the camera's own plane; nullopt without a main camera.
  std::optional<engine::Vec3> pointer_world(const engine::PointerEvent& e) const;
  void accept(engine::Object& place);
  void miss();
  // Moves the picture into the layer it is dragged in; false without one.
  bool into_drag_layer();

  // Whether the pointer that is down pressed this picture (not taken
  // without a camera to place the pointer).
  bool held_ = false;
};

}  // namespace game
