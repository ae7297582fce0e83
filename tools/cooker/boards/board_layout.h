#pragma once
// The two board layouts of content/boards/ (letters.json, pictures.json):
// where things sit on the 1920 x 1080 board, in canvas units with y up from
// the board's centre. content/boards/README.md describes every key.
#include <filesystem>
#include <string>
#include <vector>

namespace cooker {

struct Point {
  double x = 0, y = 0;
};

// An image at a place: a decoration, or the board frame (no sprite: none).
struct Placed {
  std::string sprite;
  Point centre, size;
};

struct Glow {
  std::string sprite;
  double scale = 1;    // of the carried piece's larger side
  std::string colour;  // "#rrggbbaa"
};

struct CrabRow {
  Point start;  // the holder's place before it walks in
  Point holder_size;
  std::vector<Point> positions;  // each crab's place inside the holder
  double carry_max = 0;          // largest side of a carried piece
  double carry_sink = 0;         // how far a carried piece sits down into the claws
  Glow glow;
};

struct LetterBoardLayout {
  std::filesystem::path file;
  Point board_size;
  Placed frame;
  Point letter_centre;
  double letter_size = 0, letter_crop_margin = 0;
  Point choice_centre;
  double choice_size = 0, candidate_size = 0;
  Point animal_centre;
  double animal_size = 0, animal_crop_margin = 0;
  Point label_centre, label_size;
  std::string label_font;
  double label_font_size = 0;
  CrabRow crabs;
  double piece_distance_min = 0, piece_distance_max = 0, neighbour_share = 0;
  double choice_distance = 0, animal_distance = 0;
};

struct WaterLayer {
  std::string sprite;
  Point size;
  double y = 0;             // local height where the template leaves it
  double sway = 0;          // sideways swing of its pre-authored animation
  double sway_seconds = 0;  // one way
  // Width of the art at the layer's height: a layer wider than that repeats
  // the art sideways (its waves join) instead of stretching it.
  double tile_width = 0;
};

struct PictureBoardLayout {
  std::filesystem::path file;
  Point board_size;
  std::string voice;  // language of the picture names: "ar" or "en"
  // Puzzle 3.
  Placed frame3;
  std::vector<Point> places3;
  double place3_size = 0, carry3_size = 0, distance3 = 0;
  CrabRow crabs3;
  // Puzzle 4.
  std::vector<Point> places4, pictures4;
  double place4_size = 0, picture4_size = 0, distance4 = 0;
  Glow glow4;
  WaterLayer water_back, water_front;
  std::vector<Placed> cover, bottom;
};

// Both throw a CookError naming the file and the key that is missing or wrong.
LetterBoardLayout read_letter_board_layout(const std::filesystem::path& file);
PictureBoardLayout read_picture_board_layout(const std::filesystem::path& file);

}  // namespace cooker
