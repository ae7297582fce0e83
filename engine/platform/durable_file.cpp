/*
 * Replaces files so that a crash leaves either the old or the new contents under the real name,
 * and reads files back with a size limit. Replacing writes a temporary file, syncs it, renames it
 * over the target and then syncs the folder; that order is what gives the guarantee. System calls
 * interrupted by a signal are repeated in the write, sync and read loops.
 */
#include "engine/platform/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <system_error>

namespace engine {
namespace {

// The error number is passed by value, so the string building here cannot change it.
std::string describe(const char* what, const std::filesystem::path& path, int err) {
  return std::string(what) + " " + path.string() + ": " + std::generic_category().message(err);
}

int fsync_retrying(int fd) {
  int rc;
  do {
    rc = ::fsync(fd);
  } while (rc != 0 && errno == EINTR);
  return rc;
}

// Makes the rename itself durable. Some file systems cannot fsync a folder;
// the new file is complete by then either way, so this is best effort.
void sync_folder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which stands for the current folder.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync_retrying(fd);
  ::close(fd);
}

}  // namespace

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may take only part of the data: if 4096 of 10000 bytes went out, the next round
    // starts at the remaining 5904.
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::filesystem::path durable_temp_path(const std::filesystem::path& file) {
  std::filesystem::path temp = file;
  // The temporary file sits beside its target because rename cannot cross file systems. The name
  // is fixed, so two writers of the same file must not run at once.
  temp += ".tmp";
  return temp;
}

namespace {
std::atomic<std::uint64_t>& replaced_count() {
  static std::atomic<std::uint64_t> count{0};
  return count;
}
}  // namespace

bool replace_file_durably(const std::filesystem::path& file, std::string_view contents, std::string& error) {
  const std::filesystem::path temp = durable_temp_path(file);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = describe("cannot create", temp, errno);
    return false;
  }
  // The data must reach the disk before the rename, or a crash could leave the real name pointing
  // at incomplete contents.
  if (!write_all(fd, contents) || fsync_retrying(fd) != 0) {
    // The message is built before close and unlink, which may overwrite errno.
    error = describe("cannot write", temp, errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  // close() can report a deferred write error (NFS and the like).
  if (::close(fd) != 0) {
    error = describe("cannot write", temp, errno);
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    error = describe("cannot replace", file, errno);
    ::unlink(temp.c_str());
    return false;
  }
  sync_folder(file.parent_path());
  // Counts completed replacements only. Relaxed order is enough, as no other data depends on the
  // count.
  replaced_count().fetch_add(1, std::memory_order_relaxed);
  return true;
}

std::uint64_t durable_write_count() { return replaced_count().load(std::memory_order_relaxed); }

ReadStatus read_whole_file(const std::filesystem::path& file, std::string& contents, std::string& error,
                           std::size_t max_bytes) {
  contents.clear();
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file has its own status and sets no error text.
    if (errno == ENOENT) return ReadStatus::absent;
    error = describe("cannot open", file, errno);
    return ReadStatus::failed;
  }
  struct stat info {};
  // Turns away an oversized regular file before reading any of it.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > max_bytes) {
    ::close(fd);
    return ReadStatus::too_large;
  }
  char buffer[8192];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = describe("cannot read", file, errno);
      ::close(fd);
      contents.clear();
      return ReadStatus::failed;
    }
    // The size on disk can be wrong (a file still growing, a special file).
    if (static_cast<std::size_t>(n) > max_bytes - contents.size()) {
      ::close(fd);
      contents.clear();
      return ReadStatus::too_large;
    }
    // Appending only after the check keeps contents.size() within max_bytes, so the subtraction
    // above cannot wrap. With a limit of 10000 and 8192 bytes held, 1808 more still fit and 1809
    // give too_large.
    contents.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ReadStatus::ok;
}

}  // namespace engine
