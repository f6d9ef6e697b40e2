/*
 * Reads a descriptor piece by piece and, on top of that, small regular files whole under a size
 * limit; two helpers fetch and compare modification times. ReadEach owns the loop and hands pieces
 * to a callback. The Status form of ReadSmallFile checks type and size before collecting them, and
 * the optional form wraps it, dropping the reason.
 */
#include "system/small_file.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/quote.h"
#include "system/fd.h"
#include "system/posix_error.h"

namespace gitmsg {

int ReadEach(int fd, const std::function<bool(std::string_view)>& take) {
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        struct pollfd wait = {fd, POLLIN, 0};
        poll(&wait, 1, -1);
        continue;
      }
      return errno;
    }
    if (!take(std::string_view(buffer, static_cast<size_t>(n)))) return 0;
  }
}

Status ReadSmallFile(const std::string& path, size_t max,
                     std::string* content) {
  content->clear();
  Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.valid()) return PathError("open", path, errno);
  struct stat st;
  if (fstat(fd.get(), &st) != 0) return PathError("open", path, errno);
  if (!S_ISREG(st.st_mode)) {
    return Status::Error("open " + Quote(path) + ": 不是普通文件");
  }
  // Refuses by the reported size before reading; a file may still grow, or report 0 as many under
  // /proc do, so the callback counts too.
  if (static_cast<unsigned long long>(st.st_size) > max) {
    return PathError("read", path, EFBIG);
  }
  bool fits = true;
  int error = ReadEach(fd.get(), [&](std::string_view piece) {
    content->append(piece);
    fits = content->size() <= max;
    return fits;
  });
  if (error != 0) return PathError("read", path, error);
  // ReadEach also returns 0 when the callback stops it, so only `fits` tells a cut read from a
  // whole one.
  if (!fits) return PathError("read", path, EFBIG);
  return Status::OK();
}

std::optional<std::string> ReadSmallFile(const std::string& path, size_t max) {
  std::string content;
  if (!ReadSmallFile(path, max, &content).ok()) return std::nullopt;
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
  // Nanoseconds decide only within one second: 5 s 900 ns is not later than 6 s 0 ns.
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

}  // namespace gitmsg
