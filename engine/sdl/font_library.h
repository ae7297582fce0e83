#pragma once
// Font families by name ("naskh", "kufi", "sans", "emoji"), each an ordered
// list of font files: the first draws the label, the others stand in for
// characters it lacks (the Arabic fonts have no Latin letters). Open fonts
// are cached per file and pixel size.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <SDL_ttf.h>

namespace engine {

struct FontFace {
  std::string file;    // under the font root
  int fixed_size = 0;  // bitmap fonts with a single size (emoji): opened at it, then scaled
};

struct SizedFont {
  TTF_Font* font = nullptr;
  float scale = 1;  // drawn size / opened size
};

class FontLibrary {
 public:
  static constexpr const char* kDefaultRoot = "/usr/share/fonts";
  static constexpr const char* kDefaultFamily = "naskh";

  explicit FontLibrary(std::string root = kDefaultRoot);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  bool ready() const { return ttf_ready_; }
  void set_root(std::string root);
  const std::string& root() const { return root_; }
  // Adds or replaces a family.
  void add_family(std::string name, std::vector<FontFace> faces);
  bool has_family(std::string_view name) const;

  // The family's fonts at a pixel size, primary first. Fallbacks that fail
  // to open are left out; empty when the primary itself is missing. An
  // unknown family falls back to the default one. Warns once per problem.
  std::vector<SizedFont> fonts(std::string_view family, int pixel_size);

  // Closes every cached font when more than `keep` are open. Call between
  // labels only: pointers returned by fonts() die here.
  void trim(std::size_t keep = 48);
  std::size_t open_count() const { return open_.size(); }

 private:
  TTF_Font* open(const FontFace& face, int pixel_size);
  void close_all();

  std::string root_;
  bool ttf_ready_ = false;
  std::map<std::string, std::vector<FontFace>, std::less<>> families_;
  std::map<std::pair<std::string, int>, TTF_Font*> open_;
  std::set<std::string, std::less<>> missing_files_, warned_families_;
};

}  // namespace engine
