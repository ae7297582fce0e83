/*
 * Works out which files a frame is saved to, and draws captured frames into an offscreen target
 * besides the screen. A capture has to come before save(), which writes the last captured picture
 * to each name it is given.
 */
#include "app/screenshots.h"

#include <cmath>

#include "app/options.h"
#include "engine/platform/log.h"

namespace app {

std::vector<std::string> ScreenshotPlan::files_for(long long frame) const {
  std::vector<std::string> out;
  if (path_.empty()) return out;
  // With "a.png" and every 100, frame 200 gives "a-00200.png", followed by "a.png" if it is also
  // the last.
  if (every_ > 0 && frame % every_ == 0) out.push_back(numbered_screenshot_path(path_, frame));
  if (last_ && frame == *last_) out.push_back(path_);
  return out;
}

void CapturingRenderer::draw(const engine::DrawList& list) {
  if (screen_) screen_->draw(list);
  if (armed_) capture(list);
}

void CapturingRenderer::capture(const engine::DrawList& list) {
  int w = static_cast<int>(std::lround(list.screen_size.x)), h = static_cast<int>(std::lround(list.screen_size.y));
  // Reused between captures until the size changes.
  if (!target_ || target_->width() != w || target_->height() != h)
    target_ = std::make_unique<engine::OffscreenTarget>(w, h);
  target_->draw(list);
  captured_ = target_->ok();
}

bool CapturingRenderer::save(const std::vector<std::string>& files) {
  if (!captured_ || !target_) {
    engine::log().warning("screenshot: nothing was drawn");
    return false;
  }
  bool ok = true;
  for (const auto& f : files) {
    if (target_->save_png(f))
      engine::log().info("screenshot: wrote " + f);
    else
      ok = false;
  }
  return ok;
}

}  // namespace app
