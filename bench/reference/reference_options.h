#pragma once
// The reference program's command line. It takes the same timing flags as
// the game (--timing, --frame-log, --unpaced, --size) and says how much to
// draw each frame, so it can stand beside any of the game's screens.
#include <string>
#include <string_view>
#include <vector>

namespace bench {

struct ReferenceOptions {
  std::string png, font, ogg;  // the one picture, font and sound
  int frames = 300;
  int sprites = 40;
  int labels = 4;
  double area_px = 0;  // screen pixels the sprites cover in all; 0: each at its own size
  int width = 1280, height = 720;
  bool timing = false;
  bool unpaced = false;
  bool geometry = false;  // sprites as two textured triangles each, as the game draws them
  std::string frame_log;
};

struct ReferenceParse {
  ReferenceOptions options;
  std::string error;  // empty when good
};

// `args` without the program name.
ReferenceParse parse_reference_options(const std::vector<std::string_view>& args);
std::string reference_usage();

}  // namespace bench
