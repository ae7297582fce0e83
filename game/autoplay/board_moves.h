#pragma once
// What a child's hand needs to know to play the boards: when each set of
// pieces can be picked up, and which piece goes onto which place. Read from
// the boards' own fields, so the scripted play and the end-to-end tests
// play the same way. Nothing here steps the engine or sends input.
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {
class BoxCollider;
class World;
}  // namespace engine

namespace game {

class LetterBoard;
class LetterButton;
class PictureBoard;

namespace autoplay {

// Generous bounds, in seconds of game time: an opening is an instruction and
// a 2 s walk, a close a few clips and tweens. Waits end as soon as the thing
// waited for is ready.
inline constexpr float kOpening = 20;
inline constexpr float kClose = 40;
// Pointer moves between the press and the release of a drag.
inline constexpr int kDragSteps = 6;

// A piece and the place it belongs on (either may have gone since).
struct Move {
  engine::ObjectRef piece, place;
};

// Every collider is there, enabled and shown: the pieces can be picked up.
bool all_enabled(const std::vector<engine::Ref<engine::BoxCollider>>& colliders);

// Puzzle 1: each piece of the letter onto its own slot, in board order.
bool letter_pieces_ready(const LetterBoard& board);
std::vector<Move> letter_piece_moves(const LetterBoard& board);
// The letter choice: the candidates that have a slot (only the right one should).
bool choice_ready(const LetterBoard& board);
std::vector<Move> choice_moves(const LetterBoard& board);
// Puzzle 2: the animal's pieces, one per crab; each one's slot shows once
// the piece before it has landed.
std::vector<engine::ObjectRef> animal_pieces(const LetterBoard& board);
bool animal_pieces_ready(const std::vector<engine::ObjectRef>& pieces);
// The piece still out whose slot shows; an empty move when there is none.
Move next_animal_move(const std::vector<engine::ObjectRef>& pieces);

// Puzzle 3: the crabs' pictures, each onto its place.
bool crab_pictures_ready(const PictureBoard& board);
std::vector<Move> crab_picture_moves(const PictureBoard& board);
// Puzzle 4: the pictures lie in the front water layer's second child, shown
// once the water has moved aside. Null when the board has none.
engine::Object* water_pictures(const PictureBoard& board);
std::vector<Move> water_picture_moves(engine::Object& pictures);

// The selection screen's button of letter `ordinal`, whatever its path.
LetterButton* letter_button(engine::World& world, int ordinal);
// The strip shows a button whose centre is this near the middle.
bool on_screen(const engine::Object& button);
// Pages of the strip (its left arrow) it takes at most to bring any letter on.
inline constexpr int kStripPages = 4;

// Says when the strip has snapped into place: still for a few frames in a row.
class StripSettling {
 public:
  explicit StripSettling(float x) : last_(x) {}
  bool settled(float x);

 private:
  float last_;
  int still_ = 0;
};

}  // namespace autoplay
}  // namespace game
