/*
 * Builds one letter's board as a tree of content JSON: three stages in one root object, first the
 * letter put together from pieces, then the choice of the right letter, then the animal. The
 * builder refuses unfit art, then turns canvas crops into board rectangles for the slots and
 * reuses the same crops for the pieces the crabs carry. Objects refer to each other by path
 * strings that start at the root, so the names given where an object is made and where it is
 * pointed to have to agree. FullPiece is the only stage object that starts active; the crab
 * holders start hidden.
 */
#include "tools/cooker/boards/letter_board.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "tools/cooker/animal_rewards.h"
#include "tools/cooker/cook_context.h"

namespace cooker::boards {

namespace {

// The letter is built from three pieces: the board's first stage completes at three.
constexpr std::size_t kLetterPieces = 3;
// Candidates of the letter choice: two decoys, then the right letter.
constexpr int kCandidates = 3;
constexpr int kRightCandidate = 2;

// Written as each Drag's "stage", to tell which of the three stages a carried piece belongs to.
constexpr int kLetterBuilding = 1;
constexpr int kLetterChoice = 2;
constexpr int kAnimal = 3;

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
// Scales each axis on its own, since an art canvas need not be square.
Point scaled(Point p, double sx, double sy) { return {p.x * sx, p.y * sy}; }
double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

std::string sprite_of(const std::string& folder, int n, const std::string& name) {
  return folder + "/" + std::to_string(n) + "/" + name;
}

// A thing a crab carries: the crop of its sprite at a size that fits the claws.
Point carry_size(Point crop_size, double board_scale, double carry_max) {
  // The larger side decides: 200 x 100 with a carry_max of 150 gives 0.75, so 150 x 75. A 100 x 50
  // piece would give 1.5, but the cap at board_scale keeps it from being enlarged. Callers pass
  // sizes already in board units, hence a board_scale of 1.
  const double fit = carry_max / std::max(crop_size.x, crop_size.y);
  const double s = std::min(board_scale, fit);
  return {crop_size.x * s, crop_size.y * s};
}

// Holds references to the input and its layout, so both must outlive the builder. Apart from the
// constructor only build() is public; the other methods each return one part of the tree and
// change no member.
class LetterBoardBuilder {
 public:
  explicit LetterBoardBuilder(const LetterBoardInput& in)
      : in_(in), l_(in.layout), n_(in.row.ordinal), root_("AlphabetPiecepanal" + std::to_string(n_)) {}

  Obj build() {
    // Has to come first: the methods below index the pieces and divide by the canvas sizes without
    // checking again.
    check_art();
    Obj children = Obj::array();
    children.push_back(
        object("Frame", centred_rect(l_.frame.centre, l_.frame.size), Obj::array({image(l_.frame.sprite)})));
    children.push_back(full_piece());
    children.push_back(coloured_letter("ColoredPiece", l_.letter_centre, l_.letter_size, "outline"));
    children.push_back(small_letter());
    children.push_back(coloured_letter("AlphabetWithColor", l_.choice_centre, l_.choice_size, "outline_small"));
    children.push_back(animal_piece());
    // board_fields() makes the same test, so its path to AnimalAnim is written only when the
    // object exists.
    if (has_animated_animal()) children.push_back(animal_anim());
    // The vowelled word is preferred; without one the table's plain Arabic word is shown, and a
    // letter without a colour gets the fixed dark blue. The label starts inactive.
    children.push_back(
        object("Lattername", centred_rect(l_.label_centre, l_.label_size),
               Obj::array({text(in_.animal_word.empty() ? in_.row.animal.arabic : in_.animal_word, l_.label_font,
                                l_.label_font_size, in_.letter.colour.empty() ? "#1f4e79" : in_.letter.colour)}),
               {}, false));
    children.push_back(letter_crabs());
    children.push_back(choice_crabs());
    children.push_back(animal_crabs());
    // Last, so a held piece is drawn over everything else on the board.
    children.push_back(object("DragLayer", stretched_rect()));
    // Has the same centre and size as AnimalPiece, because a dragged piece's anchored position is
    // compared with its slot's. With the animal at (400, 0), a slot at (50, 20) inside AnimalPiece
    // would be (450, 20) in DragLayer's frame, and the two would not match.
    children.push_back(object("AnimalDragLayer", centred_rect(l_.animal_centre, {l_.animal_size, l_.animal_size})));

    Obj board =
        object(root_, centred_rect({0, 0}, l_.board_size),
               Obj::array({{{"type", "AlphabetPiecesScritps"}, {"fields", board_fields()}}}), std::move(children));
    return {{"objects", Obj::array({std::move(board)})}};
  }

 private:
  // Paths start at the root's name, as in "AlphabetPiecepanal5/FullPiece/Slot1".
  std::string path(const std::string& relative) const { return root_ + "/" + relative; }
  // Indices count from 0 but names from 1: crab 0 is "Crab1".
  static std::string crab_name(std::size_t i) { return "Crab" + std::to_string(i + 1); }

  void check_art() const {
    // More pieces are refused as well as fewer, since the loops run to kLetterPieces and would
    // leave a fourth out.
    if (in_.letter.pieces.size() != kLetterPieces)
      throw CookError{"layout/letters/" + std::to_string(n_) + ".json", 0,
                      "a letter board needs " + std::to_string(kLetterPieces) + " pieces, the art has " +
                          std::to_string(in_.letter.pieces.size())};
    if (in_.animal.pieces.empty())
      throw CookError{"layout/animals/" + std::to_string(n_) + ".json", 0, "the animal has no pieces"};
    // Animal crab k stands at positions[k], so the layout needs at least as many places as the
    // animal has pieces.
    if (in_.animal.pieces.size() > l_.crabs.positions.size())
      throw CookError{l_.file.string(), 0,
                      "\"crabs.positions\": the animal of letter " + std::to_string(n_) + " has " +
                          std::to_string(in_.animal.pieces.size()) + " pieces, one crab each, but only " +
                          std::to_string(l_.crabs.positions.size()) + " places"};
    // These sizes are divisors, both in the scales below and in crop_of().
    if (in_.letter.canvas_width <= 0 || in_.letter.canvas_height <= 0 || in_.animal.canvas_width <= 0 ||
        in_.animal.canvas_height <= 0)
      throw CookError{"layout/letters/" + std::to_string(n_) + ".json", 0, "the art's canvas has no size"};
  }

  // Board units per canvas pixel: a letter_size of 1024 on a 512 pixel canvas gives 2. The outline
  // is drawn letter_size on both sides whatever the canvas shape, so slots line up with it only if
  // x and y are scaled separately.
  double letter_sx() const { return l_.letter_size / in_.letter.canvas_width; }
  double letter_sy() const { return l_.letter_size / in_.letter.canvas_height; }
  double animal_sx() const { return l_.animal_size / in_.animal.canvas_width; }
  double animal_sy() const { return l_.animal_size / in_.animal.canvas_height; }

  // The hint, the slot and the carried piece all use this crop, so they show the same part of the
  // canvas. A box from 100 to 200 with a margin of 8 on a 512 pixel canvas spans 92 to 208: 116
  // wide, centred at 150 - 256 = -106. At the canvas edge the margin is cut off, which moves the
  // centre too.
  Crop letter_crop(std::size_t k) const {
    return crop_of(in_.letter.pieces[k].box, in_.letter.canvas_width, in_.letter.canvas_height, l_.letter_crop_margin);
  }
  Crop animal_crop(std::size_t k) const {
    return crop_of(in_.animal.pieces[k].box, in_.animal.canvas_width, in_.animal.canvas_height, l_.animal_crop_margin);
  }
  // Where slot k of the letter lies on the board, and its size.
  Point slot_centre(std::size_t k) const {
    // A crop centre of -106 at scale 2 lies -212 from the letter's centre; with that centre at x =
    // 300, the slot is at x = 88 on the board.
    return l_.letter_centre + scaled(letter_crop(k).centre, letter_sx(), letter_sy());
  }
  Point slot_size(std::size_t k) const { return scaled(letter_crop(k).size, letter_sx(), letter_sy()); }

  // Stage 1: faint hints of the empty slots, the slots (their images off until
  // a piece lands), and the hollow outline over them, so its stroke sits on
  // the filled pieces' edges.
  Obj full_piece() const {
    Obj children = Obj::array();
    // Hints get a loop of their own so that all of them lie under all the slots; in a single loop
    // a later hint could be drawn over a neighbour's filled slot.
    for (std::size_t k = 0; k < kLetterPieces; ++k)
      children.push_back(object("Hint" + std::to_string(k + 1), centred_rect(slot_centre(k), slot_size(k)),
                                Obj::array({image(sprite_of("letters", n_, "slot_" + std::to_string(k + 1) + "_hint"),
                                                  cropped(letter_crop(k)))})));
    for (std::size_t k = 0; k < kLetterPieces; ++k) {
      // The crop is set even though the image is off, so enabling the image is enough to show the
      // right part.
      ImageLook off = cropped(letter_crop(k));
      off.enabled = false;
      children.push_back(object("Slot" + std::to_string(k + 1), centred_rect(slot_centre(k), slot_size(k)),
                                Obj::array({image(sprite_of("letters", n_, "slot_" + std::to_string(k + 1)), off)})));
    }
    children.push_back(object("Outline", centred_rect(l_.letter_centre, {l_.letter_size, l_.letter_size}),
                              Obj::array({image(sprite_of("letters", n_, "outline"))})));
    // Stretched over the board like DragLayer, so slot positions and dragged positions share one
    // frame.
    return object("FullPiece", stretched_rect(), Obj::array(), std::move(children));
  }

  // The whole letter in colour where a stage built it, under the same
  // outline the built letter had, so the swap does not jump.
  Obj coloured_letter(const std::string& name, Point centre, double size, const std::string& outline) const {
    // Starts inactive. The outline is a stretched child, so it takes whatever size the letter is
    // given.
    return object(
        name, centred_rect(centre, {size, size}), Obj::array({image(sprite_of("letters", n_, "colored"))}),
        Obj::array({object("Outline", stretched_rect(), Obj::array({image(sprite_of("letters", n_, outline))}))}),
        false);
  }

  // Stage 2: the right letter's slot (its image off until it lands) under the small outline.
  Obj small_letter() const {
    ImageLook off;
    off.enabled = false;
    const Point size{l_.choice_size, l_.choice_size};
    Obj children = Obj::array({
        object("ChoiceSlot", centred_rect(l_.choice_centre, size),
               Obj::array({image(sprite_of("letters", n_, "colored"), off)})),
        object("OutlineSmall", centred_rect(l_.choice_centre, size),
               Obj::array({image(sprite_of("letters", n_, "outline_small"))})),
    });
    // Stretched for the same reason as FullPiece: ChoiceSlot's position has to be comparable with
    // that of a letter on DragLayer.
    return object("SmallLatter", stretched_rect(), Obj::array(), std::move(children), false);
  }

  // Stage 3: the contour, and one slot per piece named by its number; only
  // the first is shown, each landing shows the next (the pieces' next_piece).
  Obj animal_piece() const {
    Obj slots = Obj::array();
    for (std::size_t k = 0; k < in_.animal.pieces.size(); ++k) {
      const Crop c = animal_crop(k);
      // This image stays enabled; the piece is hidden by its object being inactive, unlike the
      // letter's slots, where the image itself is off.
      ImageLook hidden_piece = cropped(c);
      Obj placed = object("Piece", stretched_rect(),
                          Obj::array({image(sprite_of("animals", n_, "piece_" + std::to_string(k + 1)), hidden_piece)}),
                          {}, false);
      // Unlike slot_centre(), this adds no centre: the slots are children of AnimalPiece, which
      // already sits at animal_centre.
      slots.push_back(
          object(std::to_string(k + 1),
                 centred_rect(scaled(c.centre, animal_sx(), animal_sy()), scaled(c.size, animal_sx(), animal_sy())),
                 Obj::array({image(sprite_of("animals", n_, "slot_" + std::to_string(k + 1)), cropped(c))}),
                 Obj::array({std::move(placed)}), k == 0));
    }
    return object("AnimalPiece", centred_rect(l_.animal_centre, {l_.animal_size, l_.animal_size}),
                  Obj::array({image(sprite_of("animals", n_, "outline"))}), std::move(slots), false);
  }

  bool has_animated_animal() const { return !in_.row.animal_motion.empty(); }

  // The built animal, whole, celebrating: shown in the contour's place when
  // the last piece lands (its machine switched on then), replayed on the
  // scene's replay button. The motion moves "Body" about its feet, so the
  // object itself stays where the board put it.
  Obj animal_anim() const {
    const double side = l_.animal_size;
    // Anchor and pivot are both at the bottom middle, so scaling or turning Body keeps its feet in
    // place. At this size it covers its parent exactly.
    Obj body_rect = {{"anchor_min", {0.5, 0}},
                     {"anchor_max", {0.5, 0}},
                     {"pivot", {0.5, 0}},
                     {"anchored_position", {0, 0}},
                     {"size", {side, side}}};
    Obj body = object("Body", std::move(body_rect), Obj::array({image(sprite_of("animals", n_, "whole"))}));
    // A graph of one state, named after the motion and also the initial one, so enabling the
    // machine is enough to start the motion.
    Obj machine = {
        {"type", "AnimationStateMachine"},
        {"enabled", false},
        {"fields",
         {{"graph",
           {{"initial", in_.row.animal_motion},
            {"states",
             Obj::array({{{"name", in_.row.animal_motion}, {"clip", motion_clip(in_.row.animal_motion)}}})}}}}}};
    return object("AnimalAnim", centred_rect(l_.animal_centre, {side, side}), Obj::array({std::move(machine)}),
                  Obj::array({std::move(body)}), false);
  }

  // A square around the carried thing: 120 x 80 at a scale of 1.5 gives a side of 180. Callers
  // pass the same height as carried() uses, which keeps the two concentric.
  Obj glow(Point carried, double height) const {
    const double side = std::max(carried.x, carried.y) * l_.crabs.glow.scale;
    ImageLook look;
    look.color = l_.crabs.glow.colour;
    return object("Glow", in_.crabs.carried_rect({side, side}, height),
                  Obj::array({image(l_.crabs.glow.sprite, look)}));
  }

  // A draggable piece in a crab's claws, with its drag handler.
  Obj carried(const std::string& name, const std::string& sprite, const ImageLook& look, Point size,
              Obj drag_fields) const {
    // carried_rect() takes the height of the centre, so half the size less the sink puts the lower
    // edge carry_sink below the pincers' tips: a piece 120 high with a sink of 15 has its centre
    // 45 above them and its edge 15 below. The collider starts disabled.
    return object(
        name, in_.crabs.carried_rect(size, size.y / 2 - l_.crabs.carry_sink),
        Obj::array(
            {image(sprite, look), box_collider(false, size), {{"type", "Drag"}, {"fields", std::move(drag_fields)}}}));
  }

  // Target and next may be null: a decoy has no slot, and only animal pieces name a next one. The
  // glow's path relies on glow() naming its object "Glow", and the crab's own path on
  // CrabRig::crab() adding the controller to it. The reach is rounded to tenths, 87.46 to 87.5.
  Obj drag_fields(int stage, const std::string& holder, std::size_t i, Obj target, Obj next, const std::string& layer,
                  double reach, int letter_index, int match) const {
    const std::string crab = path(holder + "/" + crab_name(i));
    return {{"stage", stage},
            {"pecice", std::move(target)},
            {"NextPecie", std::move(next)},
            {"MouseDownChild", path(layer)},
            {"PicecDistance", std::round(reach * 10) / 10},
            {"TransParenCircleImage", crab + "/Glow"},
            {"selfAnimcontroller", crab},
            {"LatterSoundIndux", letter_index},
            {"DragMatchIndux", match}};
  }

  // All three holders start at the same place with the same size, inactive.
  Obj holder(const std::string& name, Obj crabs) const {
    return object(name, centred_rect(l_.crabs.start, l_.crabs.holder_size), Obj::array(), std::move(crabs), false);
  }

  // Far enough to forgive a small hand, never so far that a piece dropped on
  // another piece's slot counts as placed on its own.
  double piece_reach(std::size_t k) const {
    // With three pieces there is always another slot, so this does not stay infinite.
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t j = 0; j < kLetterPieces; ++j)
      if (j != k) nearest = std::min(nearest, distance(slot_centre(k), slot_centre(j)));
    // With a share of 0.45 and limits of 60 and 120, a nearest slot 200 away gives 90, while one
    // 100 away gives 45, raised to 60. std::clamp requires the minimum not to exceed the maximum.
    return std::clamp(nearest * l_.neighbour_share, l_.piece_distance_min, l_.piece_distance_max);
  }

  Obj letter_crabs() const {
    Obj crabs = Obj::array();
    for (std::size_t k = 0; k < kLetterPieces; ++k) {
      const Crop c = letter_crop(k);
      // Starts from the slot's size, so a piece is carried as large as it will lie unless the
      // claws need it smaller.
      const Point size = carry_size(slot_size(k), 1, l_.crabs.carry_max);
      Obj piece = carried("Piece", in_.letter.pieces[k].sprite, cropped(c), size,
                          drag_fields(kLetterBuilding, "CrabHold", k, path("FullPiece/Slot" + std::to_string(k + 1)),
                                      nullptr, "DragLayer", piece_reach(k), n_ - 1, 0));
      crabs.push_back(in_.crabs.crab(crab_name(k), l_.crabs.positions[k], glow(size, size.y / 2 - l_.crabs.carry_sink),
                                     std::move(piece)));
    }
    return holder("CrabHold", std::move(crabs));
  }

  // Until the board draws its decoys, the first two candidates show the
  // letters after this one; the right letter is always the third.
  Obj choice_crabs() const {
    Obj crabs = Obj::array();
    const Point size{l_.candidate_size, l_.candidate_size};
    for (int i = 0; i < kCandidates; ++i) {
      const bool right = i == kRightCandidate;
      // With 28 letters, board 5 shows 6, 7 and then 5; board 28 wraps round to 1, 2 and then 28.
      // The remainder is taken before adding 1 because ordinals start at 1.
      const int shown = right ? n_ : (n_ + i) % in_.letter_count + 1;
      // The whole sprite is shown at candidate_size, without a crop or the carry_max limit. Only
      // the right letter gets a target, and each candidate carries the index of the letter it
      // shows, not the board's.
      Obj letter = carried("Letter", sprite_of("letters", shown, "choice"), {}, size,
                           drag_fields(kLetterChoice, "CrabHoldFull", static_cast<std::size_t>(i),
                                       right ? Obj(path("SmallLatter/ChoiceSlot")) : Obj(nullptr), nullptr, "DragLayer",
                                       l_.choice_distance, shown - 1, 0));
      crabs.push_back(in_.crabs.crab(crab_name(static_cast<std::size_t>(i)),
                                     l_.crabs.positions[static_cast<std::size_t>(i)],
                                     glow(size, size.y / 2 - l_.crabs.carry_sink), std::move(letter)));
    }
    return holder("CrabHoldFull", std::move(crabs));
  }

  Obj animal_crabs() const {
    Obj crabs = Obj::array();
    const std::size_t count = in_.animal.pieces.size();
    for (std::size_t k = 0; k < count; ++k) {
      const Crop c = animal_crop(k);
      const Point size = carry_size(scaled(c.size, animal_sx(), animal_sy()), 1, l_.crabs.carry_max);
      // Slot names count from 1, so the slot after piece k is k + 2: piece 0 leads to
      // "AnimalPiece/2". The last piece has none.
      const Obj next = k + 1 < count ? Obj(path("AnimalPiece/" + std::to_string(k + 2))) : Obj(nullptr);
      // The match number is the slot's number, from 1; letter pieces and candidates pass 0.
      Obj piece = carried("Piece", in_.animal.pieces[k].sprite, cropped(c), size,
                          drag_fields(kAnimal, "CrabAnimalHold", k, path("AnimalPiece/" + std::to_string(k + 1)), next,
                                      "AnimalDragLayer", l_.animal_distance, n_ - 1, static_cast<int>(k + 1)));
      crabs.push_back(in_.crabs.crab(crab_name(k), l_.crabs.positions[k], glow(size, size.y / 2 - l_.crabs.carry_sink),
                                     std::move(piece)));
    }
    return holder("CrabAnimalHold", std::move(crabs));
  }

  // An empty child lists the crabs themselves, otherwise the named object inside each. The count
  // and the child name must agree with what the holder's own method built.
  Obj list_of(const std::string& holder, std::size_t count, const std::string& child) const {
    Obj list = Obj::array();
    for (std::size_t i = 0; i < count; ++i)
      list.push_back(path(holder + "/" + crab_name(i) + (child.empty() ? "" : "/" + child)));
    return list;
  }

  // Each path repeats a name given in build() or in a method it calls, so renaming an object means
  // changing it here too.
  Obj board_fields() const {
    return {{"fullPiece", path("FullPiece")},
            {"ColoredPiece", path("ColoredPiece")},
            {"CrabHoldRect", path("CrabHold")},
            {"CrapAnimSelfAnim", list_of("CrabHold", kLetterPieces, "")},
            {"CrapAnimSelfAnim2", list_of("CrabHoldFull", kCandidates, "")},
            {"FirstLatterBoxesCollider", list_of("CrabHold", kLetterPieces, "Piece")},
            {"FullLatterBoxesCollider", list_of("CrabHoldFull", kCandidates, "Letter")},
            {"alphabetSmallLatter", path("SmallLatter")},
            {"AlphabetWithColor", path("AlphabetWithColor")},
            {"CrabHoldRectFullLatter", path("CrabHoldFull")},
            {"AnimalPiece", path("AnimalPiece")},
            {"CrabAnimalHold", path("CrabAnimalHold")},
            // Without a motion the assembled pieces stay on show.
            {"AnimalAnim", has_animated_animal() ? Obj(path("AnimalAnim")) : Obj(nullptr)},
            {"Lattername", path("Lattername")}};
  }

  const LetterBoardInput& in_;
  const LetterBoardLayout& l_;
  // Declared before root_, whose initializer reads it; members are initialized in the order of
  // declaration.
  int n_;
  std::string root_;
};

}  // namespace

// cook_boards() uses this as the asset's id and, between "templates/" and ".json", as its file
// path.
std::string letter_board_id(int ordinal) { return kLetterBoardPrefix + std::to_string(ordinal); }

// The builder lives only for this call, so its references to the input stay valid. A CookError
// from the art check passes to the caller, before any file is written for this board.
Obj make_letter_board(const LetterBoardInput& in) { return LetterBoardBuilder(in).build(); }

}  // namespace cooker::boards
