#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Replaces `file` so that a crash at any moment leaves either the old
// contents or the new ones: write a temporary beside it, fsync, rename over,
// fsync the folder. On failure the temporary is removed, the old file is
// untouched and `error` says why.
bool replace_file_durably(const std::filesystem::path& file, std::string_view contents, std::string& error);

// How many replacements have succeeded in this process: the browser build
// copies the saves to the browser's storage after a frame that made one.
std::uint64_t durable_write_count();

// The temporary that replace_file_durably() writes beside `file`; a process
// killed mid-write may leave it behind.
std::filesystem::path durable_temp_path(const std::filesystem::path& file);

// Writes all of `data` to the descriptor, again after an interrupted write;
// false when a write fails.
bool write_all(int fd, std::string_view data);

enum class ReadStatus { ok, absent, failed, too_large };

// A file longer than `max_bytes` is not read at all: too_large, contents empty.
ReadStatus read_whole_file(const std::filesystem::path& file, std::string& contents, std::string& error,
                           std::size_t max_bytes = SIZE_MAX);

}  // namespace engine
