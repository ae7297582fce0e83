/*
 * Gives fuzz targets their disk, log and failure handling. An input's bytes are viewed as text,
 * written into a per-process scratch folder and read back by the parser under test; a broken
 * promise ends in fail(), which aborts the process.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

#include "engine/media/media_types.h"
#include "engine/platform/log.h"
#include "engine/scene/template.h"
#include "engine/sequence/sequence_types.h"
#include "engine/ui/ui_types.h"

namespace fuzz {

// Built on the first call and destroyed at normal exit; an abort from fail() skips the destructor,
// so the folder then stays.
Scratch& Scratch::instance() {
  static Scratch scratch;
  return scratch;
}

Scratch::Scratch() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ldg-fuzz-XXXXXX").string();
  // mkdtemp replaces the trailing X characters in place, so pattern holds the real path
  // afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) fail("cannot make a scratch folder under " + pattern);
  path_ = pattern;
}

Scratch::~Scratch() {
  // The error code keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void Scratch::empty() const {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(path_, ec)) std::filesystem::remove_all(entry, ec);
}

std::filesystem::path Scratch::write(const std::string& name, std::string_view bytes) const {
  std::filesystem::path file = path_ / name;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) fail("cannot write " + file.string());
  return file;
}

// The view shares the caller's bytes, so it must not outlive them; size 0 never touches data,
// which may be null.
std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return size == 0 ? std::string_view{} : std::string_view(reinterpret_cast<const char*>(data), size);
}

bool read_file(const std::filesystem::path& file, std::string& out) {
  // A stream over a folder opens, then throws from inside the iterator.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // End of file is the normal way out; only a real read error sets bad.
  return !in.bad();
}

std::filesystem::path source_path(const std::string& relative) {
  return std::filesystem::path(LDG_SOURCE_DIR) / relative;
}

void quiet_log() {
  engine::log().set_echo(false);
  drop_log_lines();
}

void drop_log_lines() { (void)engine::log().take_lines(); }

void register_engine() {
  engine::register_ui_types();
  engine::register_media_types();
  engine::register_sequence_types();
  engine::register_content_loaders();
}

void fail(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::abort();
}

}  // namespace fuzz
