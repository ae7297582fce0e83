#pragma once
// Screenshots of chosen frames. The picture is drawn into its own offscreen
// surface from the frame's draw list, on those frames only, so headless
// runs stay fast; in a window the same list also goes to the screen.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdl/offscreen_target.h"
#include "engine/ui/draw_list.h"

namespace app {

// Which frames get a picture and under which names: the last frame as PATH,
// and with `every` also each K-th frame as PATH-<frame>.png.
class ScreenshotPlan {
 public:
  ScreenshotPlan(std::string path, int every, std::optional<long long> last_frame)
      : path_(std::move(path)), every_(every), last_(last_frame) {}

  bool enabled() const { return !path_.empty(); }
  // Frames count from 1.
  bool wanted(long long frame) const { return !files_for(frame).empty(); }
  std::vector<std::string> files_for(long long frame) const;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int every_;
  std::optional<long long> last_;
};

// Passes each frame to `screen` (may be null) and, while armed, keeps a copy
// of the picture for saving.
class CapturingRenderer : public engine::Renderer {
 public:
  explicit CapturingRenderer(engine::Renderer* screen = nullptr) : screen_(screen) {}

  void arm(bool on) { armed_ = on; }
  bool captured() const { return captured_; }
  void draw(const engine::DrawList& list) override;
  // Draws a list outside a frame (the state after the last one).
  void capture(const engine::DrawList& list);
  // Writes the last captured picture; false (and a warning) when it cannot.
  bool save(const std::vector<std::string>& files);
  const engine::OffscreenTarget* target() const { return target_.get(); }

 private:
  engine::Renderer* screen_;
  std::unique_ptr<engine::OffscreenTarget> target_;
  bool armed_ = false, captured_ = false;
};

}  // namespace app
