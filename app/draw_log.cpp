/*
 * Writes the draw list of one settled frame per phase as tab-separated text. DrawLog::frame counts
 * the frames in a row that belong to one phase and, when the count is reached, has draw_log_lines
 * turn the list into a block of lines in output pixels. The sprite lookup is passed in as a
 * function, so the formatting itself does not depend on the asset catalogue.
 */
#include "app/draw_log.h"

#include <cstdio>

#include "engine/core/asset.h"
#include "engine/sdl/asset_file.h"
#include "engine/sdl/screen_mapping.h"

namespace app {

namespace {

// Tabs divide the columns and newlines end the records, so one inside a name or label would break
// the layout for the reader.
std::string one_line(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return out;
}

// Clamps to 0 to 255 and rounds to nearest: 0.5 becomes 127.5, then 128.
int byte(float v) { return static_cast<int>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255 + 0.5f); }

// The format must use exactly two floating-point conversions. Output past 63 characters is cut
// off.
void append(std::string& out, const char* format, double a, double b) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, a, b);
  out += buf;
}

void append_color(std::string& out, engine::Color c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "\t%d\t%d\t%d\t%d", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  out += buf;
}

// An entry that is not a sprite counts as unknown too; the empty path makes draw_log_lines leave
// the item out.
SpriteFile catalogue_file(std::string_view sprite_id) {
  const engine::AssetEntry* e = engine::AssetStore::instance().entry(sprite_id);
  if (!e || e->kind != "sprite") return {};
  return {engine::asset_file_path(e->file), e->width, e->height};
}

}  // namespace

std::string draw_log_lines(std::string_view phase, const engine::DrawList& list, engine::Vec2 output,
                           const std::function<SpriteFile(std::string_view)>& file_of) {
  const engine::ScreenMapping map = engine::ScreenMapping::of(list, output);
  std::string out = "phase\t" + one_line(phase) + "\n";
  for (const engine::DrawItem& item : list.items) {
    if (item.kind == engine::DrawItem::Kind::Image) {
      const engine::DrawImage& im = item.image;
      SpriteFile file;
      if (!im.sprite_id.empty()) {
        file = file_of(im.sprite_id);
        if (file.path.empty()) continue;  // the game draws nothing for it either
      }
      out += "image\t" + (im.sprite_id.empty() ? std::string("-") : one_line(file.path));
      append(out, "\t%.0f\t%.0f", file.width, file.height);
      for (const engine::Vec3& c : im.corners) {
        const engine::Vec2 p = map.to_screen(c);
        append(out, "\t%.2f\t%.2f", p.x, p.y);
      }
      append(out, "\t%.5f\t%.5f", im.uv_offset.x, im.uv_offset.y);
      append(out, "\t%.5f\t%.5f", im.uv_scale.x, im.uv_scale.y);
      append_color(out, im.tint);
    } else {
      const engine::DrawText& t = item.text;
      if (t.text.empty() || t.color.a <= 0) continue;
      // Width and height are distances between mapped corners, not differences in x and y, so
      // rotated text keeps its true size.
      const engine::Vec2 bl = map.to_screen(t.corners[0]), br = map.to_screen(t.corners[1]),
                         tl = map.to_screen(t.corners[3]);
      const double width = engine::distance(bl, br), height = engine::distance(bl, tl);
      out += "text";
      // A font size of 60 at a pixel scale of 1.5 is logged as 90. A wrap width of 0 means the
      // text does not wrap.
      append(out, "\t%.0f\t%.0f", t.size * map.pixel_scale(), t.wrap ? width : 0);
      append(out, "\t%.2f\t%.2f", tl.x, tl.y);
      append(out, "\t%.2f\t%.2f", width, height);
      append_color(out, t.color);
      out += "\t" + one_line(t.text);
    }
    out += "\n";
  }
  return out + "end\n";
}

DrawLog::DrawLog(const std::string& path) {
  if (!path.empty()) out_.open(path);
}

void DrawLog::frame(std::string_view phase, const engine::DrawList& list, engine::Vec2 output) {
  if (!out_.is_open()) return;
  if (phase != phase_) {
    phase_ = std::string(phase);
    in_phase_ = 0;
  }
  // The count is compared before it goes up, so with kSettleFrames at 10 the eleventh frame in a
  // row is logged. A phase that ends sooner is not marked as logged and starts counting afresh
  // when it returns.
  if (in_phase_++ != kSettleFrames || logged_.count(phase)) return;
  logged_.insert(std::string(phase));
  out_ << draw_log_lines(phase, list, output, catalogue_file) << std::flush;
}

}  // namespace app
