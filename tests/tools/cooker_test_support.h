#pragma once
// What the cooker's tests share: the repository's content, scratch folders
// and small files written into them.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace cooker::testing {

inline std::filesystem::path source_dir() { return LDG_SOURCE_DIR; }
inline std::filesystem::path content_dir() { return source_dir() / "content"; }
// The vector emoji the build fetched (scripts/fetch-vector-art).
inline std::filesystem::path vector_art_dir() { return LDG_VECTOR_ART_DIR; }

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ldg-cooker-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace cooker::testing
