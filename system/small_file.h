// Reading files: the one read loop every streaming read goes through, and a
// small file read whole (a repository's ref, a kept message).
#ifndef GIT_MSG_SYSTEM_SMALL_FILE_H_
#define GIT_MSG_SYSTEM_SMALL_FILE_H_

#include <time.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/status.h"

namespace gitmsg {

// Reads `fd` to its end, or until `take` returns false, handing `take` each
// piece as it comes. A read interrupted by a signal is retried; where `fd`
// is non-blocking, it waits for more. Returns 0, or the errno of the read
// that failed.
int ReadEach(int fd, const std::function<bool(std::string_view)>& take);

// Reads the regular file at `path`, up to `max` bytes, into *content. Fails
// when it cannot be opened or read, is no regular file or is longer; the
// code is kNotFound when nothing is there. A FIFO put in its place never
// holds the program: it is opened non-blocking and refused. The error reads
// "open|read <path>: <reason>".
Status ReadSmallFile(const std::string& path, size_t max, std::string* content);

// The same, for a caller to whom every failure means no content.
std::optional<std::string> ReadSmallFile(const std::string& path, size_t max);

// The modification time of the regular file at `path`; nullopt when there
// is none (missing, or not a regular file).
std::optional<struct timespec> ModifiedAt(const std::string& path);

// True iff `a` is later than `b`.
bool Later(const struct timespec& a, const struct timespec& b);

}  // namespace gitmsg

#endif  // GIT_MSG_SYSTEM_SMALL_FILE_H_
