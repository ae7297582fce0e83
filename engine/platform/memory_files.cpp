/*
 * Serves whole files from a shared map of path to bytes, filled one file at a time or from a pack
 * that is parsed first and added afterwards. Lookups share the lock and additions hold it alone.
 * When a path is not held, a lookup copies the callback pointer under the lock, releases the lock
 * and only then calls the callback. Entries are never replaced or erased, which is what lets
 * lookups return views instead of copies.
 */
#include "engine/platform/memory_files.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace engine {

namespace {

struct Store {
  std::shared_mutex mutex;
  // Node-based with the bytes on the heap: views stay valid as files are added.
  std::map<std::string, std::unique_ptr<const std::string>, std::less<>> files;
  // Read under the shared lock, called without it: the source adds files.
  std::shared_ptr<const MissingFileSource> missing;
  std::shared_ptr<const AvailabilitySource> availability;
};

Store& store() {
  static Store s;
  return s;
}

// Little-endian whatever the machine: bytes 02 01 00 00 give 258. The subtraction cannot wrap
// because `at` never passes the end of the pack.
bool read_u32(std::string_view pack, std::size_t& at, std::uint32_t& out) {
  if (pack.size() - at < 4) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(pack.data() + at);
  out = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
  at += 4;
  return true;
}

bool fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

}  // namespace

void add_memory_file(const std::string& path, std::string bytes) {
  Store& s = store();
  std::unique_lock lock(s.mutex);
  // The first file under a path wins. Replacing the string would free bytes that an earlier caller
  // may still view.
  s.files.try_emplace(path, std::make_unique<const std::string>(std::move(bytes)));
}

std::optional<std::string_view> find_memory_file(const std::string& path) {
  Store& s = store();
  std::shared_ptr<const MissingFileSource> missing;
  {
    std::shared_lock lock(s.mutex);
    auto it = s.files.find(path);
    if (it != s.files.end()) return std::string_view(*it->second);
    missing = s.missing;
  }
  if (!missing) return std::nullopt;
  (*missing)(path);
  // The source returns nothing, so the map is searched again under a new lock to learn whether the
  // file was added.
  std::shared_lock lock(s.mutex);
  auto it = s.files.find(path);
  if (it == s.files.end()) return std::nullopt;
  return std::string_view(*it->second);
}

void set_missing_file_source(MissingFileSource source) {
  Store& s = store();
  std::unique_lock lock(s.mutex);
  // A thread that has already copied the old pointer keeps that callback alive until its call
  // ends, even when it is replaced here.
  s.missing = source ? std::make_shared<const MissingFileSource>(std::move(source)) : nullptr;
}

void set_availability_source(AvailabilitySource source) {
  Store& s = store();
  std::unique_lock lock(s.mutex);
  s.availability = source ? std::make_shared<const AvailabilitySource>(std::move(source)) : nullptr;
}

FileAvailability file_availability(const std::string& path, bool fetch) {
  Store& s = store();
  std::shared_ptr<const AvailabilitySource> source;
  {
    std::shared_lock lock(s.mutex);
    if (s.files.count(path)) return FileAvailability::Ready;
    source = s.availability;
  }
  return source ? (*source)(path, fetch) : FileAvailability::Ready;
}

FileAvailability files_availability(const std::vector<std::string>& paths, bool fetch) {
  // Unavailable outranks Coming, and Coming outranks Ready: Ready, Coming, Ready gives Coming. An
  // empty list is Ready.
  FileAvailability least = FileAvailability::Ready;
  for (const std::string& path : paths) {
    const FileAvailability a = file_availability(path, fetch);
    if (a == FileAvailability::Unavailable) return a;  // nothing to wait for
    if (a == FileAvailability::Coming) least = a;
  }
  return least;
}

std::size_t memory_file_count() {
  Store& s = store();
  std::shared_lock lock(s.mutex);
  return s.files.size();
}

bool add_memory_pack(std::string_view pack, const std::string& root, std::string* error) {
  if (pack.substr(0, 4) != "LDGP") return fail(error, "not a content pack");
  std::size_t at = 4;
  std::uint32_t count = 0;
  if (!read_u32(pack, at, count)) return fail(error, "cut short before the file count");
  // Checked whole before anything is added: a damaged download adds nothing.
  std::vector<std::pair<std::string_view, std::string_view>> files;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t name_size = 0, size = 0;
    // Compares the length with the bytes left; `at + name_size` could wrap where size_t has 32
    // bits.
    if (!read_u32(pack, at, name_size) || pack.size() - at < name_size)
      return fail(error, "cut short in the name of file " + std::to_string(i + 1));
    std::string_view name = pack.substr(at, name_size);
    at += name_size;
    if (name.empty() || name.find('\0') != std::string_view::npos)
      return fail(error, "file " + std::to_string(i + 1) + " has no usable name");
    if (!read_u32(pack, at, size) || pack.size() - at < size)
      return fail(error, "cut short in '" + std::string(name) + "'");
    // Only views into `pack` are gathered here; the bytes are copied once the whole pack has
    // passed.
    files.emplace_back(name, pack.substr(at, size));
    at += size;
  }
  if (at != pack.size()) return fail(error, "bytes after the last file");
  // Both "/content" and "/content/" give "/content/"; an empty root leaves the pack's paths as
  // they are.
  const std::string prefix = root.empty() || root.back() == '/' ? root : root + "/";
  for (auto [name, bytes] : files) add_memory_file(prefix + std::string(name), std::string(bytes));
  return true;
}

}  // namespace engine
