/*
 * Builds a folder of links to the content files and swaps one link at a time for a real file.
 * text() and document() read from the source folder and keep what they read, so a swap never shows
 * in them. replace() starts by calling restore(), which uses the path in replaced_ to know which
 * link to make again.
 */
#include "tests/soak/content_mirror.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace game::soak {

namespace fs = std::filesystem;

// The source path is made absolute because a relative link target would be resolved from the
// link's own folder.
ContentMirror::ContentMirror(const fs::path& catalogue)
    : source_(fs::absolute(catalogue).parent_path()), catalogue_name_(catalogue.filename().string()) {
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(source_)) {
    const fs::path to = folder_.path() / fs::relative(e.path(), source_);
    if (e.is_directory())
      fs::create_directories(to);
    else
      fs::create_symlink(e.path(), to);
  }
}

const std::string& ContentMirror::text(const std::string& file) {
  auto it = texts_.find(file);
  if (it != texts_.end()) return it->second;
  std::ifstream in(source_ / file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + (source_ / file).string());
  std::ostringstream s;
  s << in.rdbuf();
  return texts_.emplace(file, s.str()).first->second;
}

const nlohmann::json& ContentMirror::document(const std::string& file) {
  auto it = documents_.find(file);
  if (it != documents_.end()) return it->second;
  // Cooked files may carry comments, as all content may.
  return documents_.emplace(file, nlohmann::json::parse(text(file), nullptr, true, true)).first->second;
}

void ContentMirror::replace(const std::string& file, const std::string& text) {
  restore();
  const fs::path at = folder_.path() / file;
  // The link has to go first: opening it for writing would follow it and overwrite the original.
  fs::remove(at);
  std::ofstream out(at, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + at.string());
  replaced_ = file;
}

void ContentMirror::restore() {
  if (replaced_.empty()) return;
  const fs::path at = folder_.path() / replaced_;
  fs::remove(at);
  fs::create_symlink(source_ / replaced_, at);
  replaced_.clear();
}

}  // namespace game::soak
