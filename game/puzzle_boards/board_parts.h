#pragma once
// What the letter board and the picture board share: finding their scene's
// controller, saying a stage's opening line, and what they do alike with the
// crabs that carry their pieces: open their holder and mix their places,
// walk them in and out with the walking sounds, and wake the carriers on
// arrival so that their pieces can be taken.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/audio_clip.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/camera.h"
#include "game/state/single_instance.h"

namespace game {

class CrabExpressions;

namespace board_parts {

using Crab = engine::Ref<CrabExpressions>;
using Collider = engine::Ref<engine::BoxCollider>;
using Clip = engine::AssetRef<engine::AudioClip>;

// The controller of the board's scene, on the object tagged as the main
// camera; null without one.
template <class Scene>
Scene* scene_of(engine::World& world) {
  engine::Object* camera = world.find_by_tag(engine::kMainCameraTag);
  return camera ? camera->get_component<Scene>() : nullptr;
}

// Plays a stage's opening line in the language the puzzles speak, out of its
// English and Arabic clips, and gives the clip played; nothing, and nothing
// played, without the sound manager.
std::optional<Clip> say(const Clip& english, const Clip& arabic);

// The same with the two clips of the board's scene; nothing without the scene.
template <class Scene>
std::optional<Clip> say(const engine::Ref<Scene>& scene, Clip Scene::*english, Clip Scene::*arabic) {
  const Scene* controller = scene.get();
  if (!controller) return std::nullopt;
  return say(controller->*english, controller->*arabic);
}

// Where a holder of crabs walks to, where it leaves to, and how long each takes.
inline constexpr engine::Vec2 kInPosition{0, -245};
inline constexpr engine::Vec2 kOutPosition{2470, -245};
inline constexpr float kWalkSeconds = 2;

// Gives the holder's crabs their own places in a random order; `places` is
// the board's working list.
void shuffle_places(engine::Object& holder, std::vector<engine::Vec2>& places);

// Shows the holder and mixes its crabs' places; false, with `places`
// emptied, when the holder is gone.
bool open_holder(const engine::ObjectRef& holder, std::vector<engine::Vec2>& places);

// Every crab starts its walk, the walking sound plays and the holder moves in
// (or out); `done` runs once it is there. False, and the rest left undone, at
// the first crab missing, without the sound manager, or without the holder.
bool walk_in(const std::vector<Crab>& crabs, const engine::ObjectRef& holder, std::function<void()> done);
bool walk_out(const std::vector<Crab>& crabs, const engine::ObjectRef& holder, std::function<void()> done);

// The crabs look up and each one's piece (entry i with crab i) can be taken;
// it stops at the first crab or piece missing.
void wake_carriers(const std::vector<Crab>& crabs, const std::vector<Collider>& pieces);

// The crabs have walked in: their walking sound stops and the carriers wake;
// nothing without the sound manager.
void carriers_arrived(const std::vector<Crab>& crabs, const std::vector<Collider>& pieces);

// A call of `board`'s `then` for as long as the board lives; nothing when `then` is null.
template <class Board>
std::function<void()> later(Board& board, void (Board::*then)()) {
  return [self = engine::Ref<Board>(&board), then] {
    Board* live = self.get();
    if (live && then) (live->*then)();
  };
}

}  // namespace board_parts

// The base of both boards: the one live board of its kind, the names of the
// types their parts have, the crabs' walk and the speed of an accepted
// piece's flight.
template <class Board>
class PuzzleBoard : public engine::Component {
 public:
  // The live board of the scene; empty until one is created. A second board
  // of the kind removes itself as it wakes.
  inline static engine::Ref<Board> instance;
  void awake() override { claim_single_instance(instance, static_cast<Board*>(this)); }

  using Clip = engine::AssetRef<engine::AudioClip>;
  using Crab = board_parts::Crab;
  using Collider = board_parts::Collider;

  // Crab holders: where they walk to, where they leave to, and how long each takes.
  static constexpr engine::Vec2 kCrabsInPosition = board_parts::kInPosition;
  static constexpr engine::Vec2 kCrabsOutPosition = board_parts::kOutPosition;
  static constexpr float kCrabWalkSeconds = board_parts::kWalkSeconds;
  // Canvas units per second of an accepted piece, for position and size.
  static constexpr float kFlightSpeed = 2500;
};

}  // namespace game
