/*
 * Reads a regular file whole within a size limit, and gets and compares modification times.
 */
#include "system/small_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "system/fd.h"

namespace gitmsg {

std::optional<std::string> ReadSmallFile(const std::string& path, size_t max,
                                         bool* missing) {
  if (missing != nullptr) *missing = false;
  Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.valid()) {
    // ENOTDIR counts as missing too: a parent in the path is itself a file.
    if (missing != nullptr) *missing = errno == ENOENT || errno == ENOTDIR;
    return std::nullopt;
  }
  struct stat st;
  if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<unsigned long long>(st.st_size) > max) {
    return std::nullopt;
  }
  std::string content;
  char buffer[8192];
  for (;;) {
    ssize_t n = read(fd.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    content.append(buffer, static_cast<size_t>(n));
    // The size from fstat is only an early refusal, since a file can grow while it is read. With
    // max 10000, a first chunk of 8192 passes and a second full one makes 16384, which is refused.
    if (content.size() > max) return std::nullopt;
  }
  return content;
}

std::optional<struct timespec> ModifiedAt(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return std::nullopt;
  }
  return st.st_mtim;
}

bool Later(const struct timespec& a, const struct timespec& b) {
  // Nanoseconds decide only between equal seconds; equal times are not later.
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

}  // namespace gitmsg
