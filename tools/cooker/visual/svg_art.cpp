/*
 * Turns the .svg files under the content folder's art directory into sprites of the exact pixel
 * size their root element declares. That size is scanned from the text before any drawing, so an
 * asset is listed even when its cooked file is up to date and rendering is skipped. A file without
 * a usable size, or one that cannot be rendered, stops the cook with a CookError. The writer is
 * finished once, after the last save.
 */
#include "tools/cooker/visual/svg_art.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tools/cooker/stages.h"
#include "tools/cooker/visual/cook_files.h"

namespace cooker {

namespace {

// The value of attribute `name` inside one start tag, or empty.
std::string attribute(const std::string& tag, const std::string& name) {
  std::size_t at = 0;
  while ((at = tag.find(name, at)) != std::string::npos) {
    // Whitespace must come before the name, or "width" would also match inside "stroke-width".
    const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
    std::size_t p = at + name.size();
    while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
    if (starts && p < tag.size() && tag[p] == '=') {
      ++p;
      while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
      // Only quoted values count; a bare value or a missing closing quote gives an empty string.
      if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
        const std::size_t end = tag.find(tag[p], p + 1);
        if (end != std::string::npos) return tag.substr(p + 1, end - p - 1);
      }
      return {};
    }
    at = p;
  }
  return {};
}

// Accepts whole numbers from 1 to 16384, so "300px" gives 300, while "12.5", "50%" and "10em" give
// 0: strtod has to consume the whole string once "px" is off.
int pixels(const std::string& value) {
  std::string v = value;
  if (v.size() > 2 && v.compare(v.size() - 2, 2, "px") == 0) v.resize(v.size() - 2);
  if (v.empty()) return 0;
  char* end = nullptr;
  const double d = std::strtod(v.c_str(), &end);
  if (end != v.c_str() + v.size() || d < 1 || d > 16384 || std::fabs(d - std::round(d)) > 1e-6) return 0;
  return static_cast<int>(std::lround(d));
}

}  // namespace

SvgSize svg_size(const std::string& text) {
  SvgSize s;
  std::size_t at = text.find("<svg");
  // Passes over longer element names that merely begin with "<svg".
  while (at != std::string::npos && at + 4 < text.size() && !std::isspace(static_cast<unsigned char>(text[at + 4])) &&
         text[at + 4] != '>')
    at = text.find("<svg", at + 4);
  if (at == std::string::npos) return s;
  s.line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
  const std::size_t end = text.find('>', at);
  const std::string tag = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
  s.width = pixels(attribute(tag, "width"));
  s.height = pixels(attribute(tag, "height"));
  return s;
}

std::vector<CookedAsset> cook_svg_art(const CookContext& ctx) {
  std::vector<CookedAsset> assets;
  const std::filesystem::path root = ctx.content_dir / "art";
  if (!std::filesystem::is_directory(root)) return assets;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.is_regular_file() && entry.path().extension() == ".svg") files.push_back(entry.path());
  // Directory iteration has no fixed order; sorting keeps the asset list the same from run to run.
  std::sort(files.begin(), files.end());
  SpriteWriter writer;
  for (const auto& svg : files) {
    // For "art/animals/cat.svg" this is "animals/cat", with forward slashes on every platform.
    std::string rel = std::filesystem::relative(svg, root).replace_extension().generic_string();
    const std::string id = "art/" + rel;
    std::ifstream in(svg, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const SvgSize size = svg_size(text);
    if (size.width <= 0 || size.height <= 0)
      throw CookError{svg.string(), size.line, "the <svg> element needs a whole-pixel width and height"};
    assets.push_back(sprite_entry(id, size.width, size.height));
    const std::filesystem::path out = ctx.out_dir / sprite_file(id);
    if (!ctx.force && up_to_date(out, {svg})) continue;
    // The stream reads straight from `text` without copying it, so `text` has to outlive the load.
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    engine::SurfacePtr surface(IMG_LoadSizedSVG_RW(rw, size.width, size.height));
    SDL_RWclose(rw);
    if (!surface) throw CookError{svg.string(), 0, std::string("cannot render the SVG: ") + IMG_GetError()};
    Image image = image_from_surface(surface.get());
    if (image.width != size.width || image.height != size.height) {
      // The loader keeps the aspect inside the box; a viewBox of another shape comes out smaller.
      Image fitted(size.width, size.height);
      // Centred: a 300x150 picture in a 300x300 box starts at row 75.
      draw_over(fitted, image, (size.width - image.width) / 2, (size.height - image.height) / 2);
      image = std::move(fitted);
    }
    writer.save(std::move(image), out, svg.string());
  }
  writer.finish();
  return assets;
}

}  // namespace cooker
