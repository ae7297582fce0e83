#pragma once
// Files held in memory. The browser build fetches the game's content into
// packs and adds them here, so loading threads read it at memory speed
// instead of through the browser's file calls. Every read of the game's own
// files looks here first. A file added stays, unchanged, for the program's
// life: a view of it never dangles.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Adds (or, when the path is new, keeps) one file. Safe from any thread.
void add_memory_file(const std::string& path, std::string bytes);
// The file's bytes, or nothing when no pack holds it, not even after asking
// the source of missing files.
std::optional<std::string_view> find_memory_file(const std::string& path);
std::size_t memory_file_count();

// A pack: "LDGP", a little-endian u32 file count, then per file a u32 path
// length, the path, a u32 size and the bytes. Its paths go under `root`
// ("/content" + "/" + path). False (and nothing added) when the pack is cut
// short or malformed; `error` says where.
bool add_memory_pack(std::string_view pack, const std::string& root, std::string* error = nullptr);

// Where a file no pack holds yet can come from: the browser fetches the pack
// that holds it when a letter is first played. Called with the path from the
// thread that wants the file; returns once the file is held or cannot be.
// An empty source (the default) means every file that is held was added.
using MissingFileSource = std::function<void(const std::string& path)>;
void set_missing_file_source(MissingFileSource source);

// Whether a file can be read now without a loading thread's wait: Ready when
// it is held, or when nothing fetches files (the desktop reads its disk);
// Coming while its fetch is on its way; Unavailable when that fetch failed
// (offline, never fetched) or brought a damaged pack. For the main thread,
// which must not wait: it asks, then looks again on later frames.
enum class FileAvailability { Ready, Coming, Unavailable };
// Answers for a file no pack holds. With `fetch`, starts fetching it unless it
// is on its way (a fetch that failed is tried again).
using AvailabilitySource = std::function<FileAvailability(const std::string& path, bool fetch)>;
void set_availability_source(AvailabilitySource source);
FileAvailability file_availability(const std::string& path, bool fetch);
// The least available of them; the first that cannot come ends the asking.
FileAvailability files_availability(const std::vector<std::string>& paths, bool fetch);

}  // namespace engine
