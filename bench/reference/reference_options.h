#pragma once
// The reference program's command line. It takes the same timing flags as
// the game (--timing, --frame-log, --unpaced, --size) and the game's draw log
// with the phase to draw, so it can stand beside any of the game's screens.
#include <string>
#include <string_view>
#include <vector>

namespace bench {

struct ReferenceOptions {
  std::string draws, phase;  // the game's draw log, and which of its frames to draw
  std::string font, ogg;     // the one font for every label, the one sound (looped)
  int frames = 300;
  int width = 1280, height = 720;
  bool timing = false;
  bool unpaced = false;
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
