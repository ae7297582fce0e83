/*
 * Builds the template document of one letter's picture board as a tree of nested objects, with
 * puzzle 3 and puzzle 4 as the two children of the root. Components refer to other objects by path
 * strings that start at the root's name, not by handles. The puzzle methods create the named
 * objects, while the drag components and the board's field list spell the same names again as
 * paths. A renamed or moved object therefore has to change in both places. Children are listed in
 * drawing order, later ones over earlier ones, so the order of the pushes matters.
 */
#include "tools/cooker/boards/picture_board.h"

#include <vector>

namespace cooker::boards {

namespace {

// The loops index the layout's places, positions and pictures up to these counts without a check
// of their own, so the layout must hold at least that many entries. They also match the lengths of
// puzzle3 and puzzle4 in LetterRow.
constexpr std::size_t kPuzzle3Pictures = 3;
constexpr std::size_t kPuzzle4Pictures = 4;
// These numbers are written into the document as the stage of each draggable picture, 1 in puzzle
// 3 and 2 in puzzle 4, so they are part of the data and not free to renumber.
constexpr int kCrabStage = 1;
constexpr int kWaterStage = 2;

Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }

class PictureBoardBuilder {
 public:
  explicit PictureBoardBuilder(const PictureBoardInput& in)
      : in_(in), l_(in.layout), n_(in.row.ordinal), root_("AlphabetPiecepanal" + std::to_string(n_)) {}

  Obj build() {
    Obj children = Obj::array({puzzle3(), puzzle4()});
    Obj board =
        object(root_, centred_rect({0, 0}, l_.board_size),
               Obj::array({{{"type", "AlphabetDragPiecesScritps"}, {"fields", board_fields()}}}), std::move(children));
    return {{"objects", Obj::array({std::move(board)})}};
  }

 private:
  // Puts the root object's name in front: for ordinal 7, "Puzzle3/Places" becomes
  // "AlphabetPiecepanal7/Puzzle3/Places". The root's name has no folder prefix, unlike the board's
  // id.
  std::string path(const std::string& relative) const { return root_ + "/" + relative; }
  // Indices are 0-based in code and 1-based in names: ordinal 7, "p3", k = 0 and "_dark" give
  // "pictures/7/p3_1_dark".
  std::string picture(const std::string& puzzle, std::size_t k, const std::string& suffix = "") const {
    return "pictures/" + std::to_string(n_) + "/" + puzzle + "_" + std::to_string(k + 1) + suffix;
  }
  static std::string numbered(const std::string& name, std::size_t k) { return name + std::to_string(k + 1); }

  // A place: the picture's own image, off until the picture lands, under
  // its dark shape.
  Obj place(const std::string& name, const std::string& puzzle, std::size_t k, Point centre, double size) const {
    ImageLook off;
    off.enabled = false;
    // The drag component finds this child as its target's path plus "/Dark", so the name is fixed
    // by picture_drag.
    Obj dark = object("Dark", stretched_rect(), Obj::array({image(picture(puzzle, k, "_dark"))}));
    return object(name, centred_rect(centre, {size, size}), Obj::array({image(picture(puzzle, k), off)}),
                  Obj::array({std::move(dark)}));
  }

  Obj glow_image(const Glow& g) const {
    ImageLook look;
    look.color = g.colour;
    return image(g.sprite, look);
  }

  // The target, layer and marker come in relative to the root and are completed here, but the crab
  // must already be a full path, or null where no crab carries the picture.
  Obj picture_drag(int stage, const std::string& target, const std::string& layer, double reach,
                   const std::string& marker, Obj crab) const {
    // The keys are data that must match the component's declared fields letter for letter, so
    // spellings such as "pecice" and "PicecDistance" have to stay.
    return {{"type", "DragPuzzle"},
            {"fields",
             {{"stage", stage},
              {"pecice", path(target)},
              {"DarkPieces", path(target + "/Dark")},
              {"PicecDistance", reach},
              {"MouseDownChild", path(layer)},
              {"TransParenCircleImage", path(marker)},
              {"selfAnimcontroller", std::move(crab)}}}};
  }

  Obj puzzle3() const {
    Obj places = Obj::array();
    for (std::size_t k = 0; k < kPuzzle3Pictures; ++k)
      places.push_back(place(numbered("Place", k), "p3", k, l_.places3[k], l_.place3_size));

    const CrabRow& row = l_.crabs3;
    const Point size{l_.carry3_size, l_.carry3_size};
    // Half the picture less the sink: a picture of 200 with a sink of 30 gives 70. The picture and
    // its larger glow both receive this one height, so a change moves them together.
    const double height = size.y / 2 - row.carry_sink;
    const double glow_side = l_.carry3_size * row.glow.scale;
    Obj crabs = Obj::array();
    for (std::size_t k = 0; k < kPuzzle3Pictures; ++k) {
      // Kept relative to the root, because picture_drag completes the marker path itself; only the
      // crab argument goes through path() here.
      const std::string crab = "Puzzle3/CrabHold/" + numbered("Crab", k);
      Obj carried = object("Picture", in_.crabs.carried_rect(size, height),
                           Obj::array({image(picture("p3", k)), box_collider(false, size),
                                       picture_drag(kCrabStage, "Puzzle3/Places/" + numbered("Place", k),
                                                    "Puzzle3/DragLayer", l_.distance3, crab + "/Glow", path(crab))}));
      Obj glow =
          object("Glow", in_.crabs.carried_rect({glow_side, glow_side}, height), Obj::array({glow_image(row.glow)}));
      crabs.push_back(in_.crabs.crab(numbered("Crab", k), row.positions[k], std::move(glow), std::move(carried)));
    }

    // The frame lies behind the places and the places behind the crabs. The crab holder begins
    // inactive at the row's start position.
    Obj children = Obj::array({
        object("Frame", centred_rect(l_.frame3.centre, l_.frame3.size), Obj::array({image(l_.frame3.sprite)})),
        object("Places", stretched_rect(), Obj::array(), std::move(places)),
        object("CrabHold", centred_rect(row.start, row.holder_size), Obj::array(), std::move(crabs), false),
        // Last: a carried picture is drawn over everything of the puzzle.
        object("DragLayer", stretched_rect()),
    });
    return object("Puzzle3", stretched_rect(), Obj::array(), std::move(children));
  }

  // A sideways sway for ever, played and paused by the board.
  static Obj sway(const WaterLayer& w) {
    // The move is relative to where the layer lies, and yoyo brings it back: a sway of 40 over 3
    // seconds goes 40 sideways and returns, 6 seconds for the round trip.
    return {{"type", "AuthoredTween"},
            {"fields",
             {{"property", "local_x"},
              {"to", {{"x", w.sway}}},
              {"relative", true},
              {"duration", w.sway_seconds},
              {"ease", "in_out_sine"},
              {"loops", -1},
              {"loop_type", "yoyo"},
              {"autoplay", false}}}};
  }

  // The children are called Bubble1, Bubble2 and so on whatever the group's own name is; an empty
  // list still gives the group, without children.
  static Obj decorations(const std::string& name, const std::vector<Placed>& list, bool active) {
    Obj children = Obj::array();
    for (std::size_t i = 0; i < list.size(); ++i)
      children.push_back(object(numbered("Bubble", i), centred_rect(list[i].centre, list[i].size),
                                Obj::array({image(list[i].sprite)})));
    return object(name, stretched_rect(), Obj::array(), std::move(children), active);
  }

  Obj water_layer(const std::string& name, const WaterLayer& w, Obj children) const {
    ImageLook look;
    look.has_uv = true;
    // Repeats the texture across the layer instead of stretching it: a layer 3000 wide with a tile
    // width of 1000 gets a scale of 3. The tile width must not be zero.
    look.uv_scale = {w.size.x / w.tile_width, 1};
    return object(name, centred_rect({0, w.y}, w.size), Obj::array({image(w.sprite, look), sway(w)}),
                  std::move(children));
  }

  Obj puzzle4() const {
    // Each place has a group of its own, hidden until the water has moved
    // aside; the place is the group's first child, so it is the one that
    // dips while its name is said.
    Obj children = Obj::array();
    children.push_back(
        water_layer("WaterBottom", l_.water_back, Obj::array({decorations("Bubbles", l_.bottom, false)})));

    // The pictures float in the front layer: their places are given on the
    // board, so inside the layer they sit that much higher than it lies.
    const Point layer{0, l_.water_front.y};
    // Subtracting the layer's position turns board coordinates into layer coordinates: a picture
    // at y 150 in a layer at y -100 sits at 250 inside it. x stays as it is because water_layer
    // centres the layer at x 0.
    const Point size{l_.picture4_size, l_.picture4_size};
    const double glow_side = l_.picture4_size * l_.glow4.scale;
    Obj floating = Obj::array();
    for (std::size_t k = 0; k < kPuzzle4Pictures; ++k) {
      // Only the floating position is shuffled; picture k still has place k as its target.
      const Point at = l_.pictures4[floating_spot(k, n_, kPuzzle4Pictures)] - layer;
      const std::string marker = "Puzzle4/WaterFront/Pictures/" + numbered("Glow", k);
      // Pushed before its picture and on the same centre, so the glow is drawn behind it.
      floating.push_back(
          object(numbered("Glow", k), centred_rect(at, {glow_side, glow_side}), Obj::array({glow_image(l_.glow4)})));
      floating.push_back(
          object(numbered("Picture", k), centred_rect(at, size),
                 Obj::array({image(picture("p4", k)), box_collider(true, size),
                             picture_drag(kWaterStage, "Puzzle4/" + numbered("Group", k) + "/" + numbered("Place", k),
                                          "Puzzle4/DragLayer", l_.distance4, marker, nullptr)})));
    }
    // The pictures are children of the swaying layer and so move with it, while the places stay
    // still. The cover is active from the start, the pictures are not.
    children.push_back(
        water_layer("WaterFront", l_.water_front,
                    Obj::array({decorations("Cover", l_.cover, true),
                                object("Pictures", stretched_rect(), Obj::array(), std::move(floating), false)})));
    // In front of the water: a placed picture shows in its own colours, not
    // through the translucent front layer.
    for (std::size_t k = 0; k < kPuzzle4Pictures; ++k)
      children.push_back(object(numbered("Group", k), stretched_rect(), Obj::array(),
                                Obj::array({place(numbered("Place", k), "p4", k, l_.places4[k], l_.place4_size)}),
                                false));
    // After the groups, so that a picture on this layer is drawn over the places as well as the
    // water.
    children.push_back(object("DragLayer", stretched_rect()));
    // Puzzle 4 begins inactive, whereas puzzle 3 begins active.
    return object("Puzzle4", stretched_rect(), Obj::array(), std::move(children), false);
  }

  // The lists run in parallel: entry k of the crabs, colliders, places and names of puzzle 3
  // belongs to the same picture, and likewise for the two lists of puzzle 4. Pushing them in one
  // loop keeps them in step.
  Obj board_fields() const {
    Obj crabs = Obj::array(), colliders = Obj::array(), places3 = Obj::array(), names3 = Obj::array();
    for (std::size_t k = 0; k < kPuzzle3Pictures; ++k) {
      crabs.push_back(path("Puzzle3/CrabHold/" + numbered("Crab", k)));
      colliders.push_back(path("Puzzle3/CrabHold/" + numbered("Crab", k) + "/Picture"));
      places3.push_back(path("Puzzle3/Places/" + numbered("Place", k)));
      names3.push_back(name_clip("p3", k));
    }
    Obj places4 = Obj::array(), names4 = Obj::array();
    for (std::size_t k = 0; k < kPuzzle4Pictures; ++k) {
      places4.push_back(path("Puzzle4/" + numbered("Group", k) + "/" + numbered("Place", k)));
      names4.push_back(name_clip("p4", k));
    }
    return {{"AlphbetPiece", path("Puzzle3")},
            {"AlphbetPiece1", path("Puzzle4")},
            {"CrabHoldRect", path("Puzzle3/CrabHold")},
            {"CrapAnimSelfAnim", std::move(crabs)},
            {"FirstLatterBoxesCollider", std::move(colliders)},
            {"PicturePlace", std::move(places3)},
            {"PicturePlacedNameAudio", std::move(names3)},
            {"PiecePlaceTransform", std::move(places4)},
            {"PiecePlaceAudio", std::move(names4)},
            {"DragPieceHoldWaterLayer", path("Puzzle4/WaterFront")},
            {"WaterAnimBottom", path("Puzzle4/WaterBottom")}};
  }

  // The ordinal stands between puzzle and picture number, unlike in picture(): "p3", ordinal 7 and
  // k = 0 end in "p3_7_1".
  std::string name_clip(const std::string& puzzle, std::size_t k) const {
    return "voice/" + l_.voice + "/" + puzzle + "_" + std::to_string(n_) + "_" + std::to_string(k + 1);
  }

  // Both are references to the caller's data, so the builder must not outlive the input it was
  // made from.
  const PictureBoardInput& in_;
  const PictureBoardLayout& l_;
  // Has to stay declared before root_, whose initialiser reads it, since members are initialised
  // in order of declaration.
  int n_;
  std::string root_;
};

}  // namespace

std::string picture_board_id(int ordinal) { return kPictureBoardPrefix + std::to_string(ordinal); }

// Rotates all pictures by one shift between 1 and spots - 1, so none keeps its own index and no
// two share a spot. For ordinal 7 and 4 spots the shift is 1 + 7 % 3 = 2, which sends pictures 0,
// 1, 2, 3 to spots 2, 3, 0, 1.
std::size_t floating_spot(std::size_t k, int ordinal, std::size_t spots) {
  // With one spot the remainder below would divide by zero, and there is no other spot to move to.
  if (spots < 2) return 0;
  const std::size_t shift = 1 + static_cast<std::size_t>(ordinal) % (spots - 1);
  return (k + shift) % spots;
}

Obj make_picture_board(const PictureBoardInput& in) { return PictureBoardBuilder(in).build(); }

}  // namespace cooker::boards
