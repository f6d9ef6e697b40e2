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

namespace gitmsg {

// Reads `fd` to its end, or until `take` returns false, handing `take` each
// piece as it comes. A read interrupted by a signal is retried; where `fd`
// is non-blocking, it waits for more. Returns 0, or the errno of the read
// that failed.
int ReadEach(int fd, const std::function<bool(std::string_view)>& take);

// The content of the regular file at `path`, up to `max` bytes; nullopt when
// it cannot be opened or read, is no regular file or is longer. A FIFO put in
// its place never holds the program: it is opened non-blocking and refused.
// *missing (when given) says whether nullopt means that nothing is there.
std::optional<std::string> ReadSmallFile(const std::string& path, size_t max,
                                         bool* missing = nullptr);

// The modification time of the regular file at `path`; nullopt when there
// is none (missing, or not a regular file).
std::optional<struct timespec> ModifiedAt(const std::string& path);

// True iff `a` is later than `b`.
bool Later(const struct timespec& a, const struct timespec& b);

}  // namespace gitmsg

#endif  // GIT_MSG_SYSTEM_SMALL_FILE_H_
