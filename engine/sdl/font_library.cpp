/*
 * Opens the faces of a font family at a pixel size and returns them in the family's order, its own
 * font first and fallbacks after. fonts looks up the family and calls open for each face; open
 * caches fonts by file and size and remembers files that failed. The library owns the returned
 * fonts: set_root, trim and the destructor can close them, after which callers must not use them.
 */
#include "engine/sdl/font_library.h"

#include <algorithm>
#include <mutex>

#include "engine/platform/log.h"
#include "engine/sdl/asset_file.h"

namespace engine {

namespace {
// The font engine is shared by every library: faces are opened and closed
// one at a time, whichever thread's library does it.
std::mutex& faces_mutex() {
  static std::mutex m;
  return m;
}

// Children read bold letters more easily, so the Arabic families are bold.
const std::map<std::string, std::vector<FontFace>, std::less<>>& default_families() {
  static const std::map<std::string, std::vector<FontFace>, std::less<>> families = {
      {"naskh",
       {{"truetype/noto/NotoNaskhArabic-Bold.ttf"},
        {"truetype/noto/NotoSans-Bold.ttf"},
        {"truetype/noto/NotoColorEmoji.ttf", 109}}},
      {"naskh-regular",
       {{"truetype/noto/NotoNaskhArabic-Regular.ttf"},
        {"truetype/noto/NotoSans-Regular.ttf"},
        {"truetype/noto/NotoColorEmoji.ttf", 109}}},
      {"kufi",
       {{"truetype/noto/NotoKufiArabic-Bold.ttf"},
        {"truetype/noto/NotoSans-Bold.ttf"},
        {"truetype/noto/NotoColorEmoji.ttf", 109}}},
      {"kufi-regular",
       {{"truetype/noto/NotoKufiArabic-Regular.ttf"},
        {"truetype/noto/NotoSans-Regular.ttf"},
        {"truetype/noto/NotoColorEmoji.ttf", 109}}},
      {"sans",
       {{"truetype/noto/NotoSans-Regular.ttf"},
        {"truetype/noto/NotoNaskhArabic-Regular.ttf"},
        {"truetype/noto/NotoColorEmoji.ttf", 109}}},
      {"emoji", {{"truetype/noto/NotoColorEmoji.ttf", 109}, {"truetype/noto/NotoSans-Regular.ttf"}}},
  };
  return families;
}
}  // namespace

FontLibrary::FontLibrary(std::string root) : root_(std::move(root)), families_(default_families()) {
  {
    std::lock_guard lock(faces_mutex());
    ttf_ready_ = TTF_Init() == 0;  // counted: each library pairs it with TTF_Quit
  }
  if (!ttf_ready_) log().warning(std::string("fonts: cannot start the font engine: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
  // Fonts must be closed before TTF_Quit. close_all takes the same non-recursive mutex, so it has
  // to finish before the lock below.
  close_all();
  std::lock_guard lock(faces_mutex());
  if (ttf_ready_) TTF_Quit();
}

void FontLibrary::set_root(std::string root) {
  // Open fonts and known failures are keyed without the root, so both must go or the old root's
  // results would answer for the new one.
  close_all();
  missing_files_.clear();
  root_ = std::move(root);
}

// Replacing a family leaves its fonts open, as the cache goes by file and size, not family.
void FontLibrary::add_family(std::string name, std::vector<FontFace> faces) {
  warned_families_.erase(name);
  families_[std::move(name)] = std::move(faces);
}

bool FontLibrary::has_family(std::string_view name) const { return families_.count(name) > 0; }

std::vector<SizedFont> FontLibrary::fonts(std::string_view family, int pixel_size) {
  std::vector<SizedFont> out;
  if (!ttf_ready_ || pixel_size <= 0) return out;
  auto it = families_.find(family.empty() ? std::string_view(kDefaultFamily) : family);
  if (it == families_.end()) {
    // insert reports true the first time only, which limits the warning to one per name.
    if (warned_families_.insert(std::string(family)).second) {
      log().warning("fonts: unknown font family '" + std::string(family) + "', using '" + kDefaultFamily + "'");
    }
    it = families_.find(kDefaultFamily);
    if (it == families_.end()) return out;
  }
  for (std::size_t i = 0; i < it->second.size(); ++i) {
    const FontFace& face = it->second[i];
    TTF_Font* font = open(face, pixel_size);
    if (!font) {
      if (i == 0) return {};  // without its own font the label is not drawn
      // A fallback that fails is skipped, so the result can be shorter than the family and its
      // indices need not match the faces.
      continue;
    }
    // A fixed-size face is scaled by the caller: a size of 109 with 32 pixels asked for gives
    // about 0.29.
    float scale = face.fixed_size > 0 ? static_cast<float>(pixel_size) / static_cast<float>(face.fixed_size) : 1.0f;
    out.push_back({font, scale});
  }
  return out;
}

TTF_Font* FontLibrary::open(const FontFace& face, int pixel_size) {
  // A fixed-size face is thus opened once and shared by all pixel sizes.
  int size = face.fixed_size > 0 ? face.fixed_size : pixel_size;
  auto key = std::make_pair(face.file, size);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  // Failure is remembered per file, so no other size is tried until set_root clears the list.
  if (missing_files_.count(face.file)) return nullptr;
  std::string path = root_.empty() ? face.file : root_ + "/" + face.file;
  TTF_Font* font = nullptr;
  if (SDL_RWops* rw = open_read_only(path)) {
    std::lock_guard lock(faces_mutex());
    // The 1 makes SDL_ttf close rw, with the font or at once on failure.
    font = TTF_OpenFontRW(rw, 1, size);
  }
  if (!font) {
    missing_files_.insert(face.file);
    log().warning("fonts: cannot open " + path + ": " + SDL_GetError());
    return nullptr;
  }
  open_[key] = font;
  return font;
}

void FontLibrary::trim(std::size_t keep) {
  // All or nothing: with keep 8, a ninth open font closes all nine.
  if (open_.size() > keep) close_all();
}

void FontLibrary::close_all() {
  std::lock_guard lock(faces_mutex());
  for (auto& [key, font] : open_) TTF_CloseFont(font);
  open_.clear();
}

}  // namespace engine
