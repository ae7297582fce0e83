#pragma once
// The draw log (--draw-log): what one settled frame of each phase of a timed
// run drew, item by item in drawing order, in screen pixels and with the
// cooked file behind each sprite, so the bench's bare reference program can
// draw exactly the same work. Tab-separated lines:
//   phase  NAME                         then the frame's items, then
//   image  FILE  W  H  x0 y0 .. x3 y3  u v su sv  r g b a
//   text   PIXEL_SIZE  WRAP_PX  x y  W H  r g b a  TEXT
//   end
// Image corners run bottom-left, bottom-right, top-right, top-left; u v su sv
// is the texture window (v up); W H the size an SVG is rasterised at (0: its
// own). FILE is "-" for a plain rectangle. TEXT has tabs and newlines as spaces.
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "engine/ui/draw_list.h"

namespace app {

struct SpriteFile {
  std::string path;  // empty: unknown sprite
  int width = 0, height = 0;
};

// The lines of one frame's list, drawn to a screen of `output` pixels.
std::string draw_log_lines(std::string_view phase, const engine::DrawList& list, engine::Vec2 output,
                           const std::function<SpriteFile(std::string_view)>& file_of);

class DrawLog {
 public:
  // Logs the frame of each phase once it has shown `settle` frames before it.
  static constexpr int kSettleFrames = 10;

  // `path` empty: logs nothing.
  explicit DrawLog(const std::string& path);
  bool open() const { return out_.is_open(); }
  // Each drawn frame, with the phase it was for.
  void frame(std::string_view phase, const engine::DrawList& list, engine::Vec2 output);

 private:
  std::ofstream out_;
  std::string phase_;
  int in_phase_ = 0;
  std::set<std::string, std::less<>> logged_;
};

}  // namespace app
