/*
 * Serves lines out of a fixed buffer that ReadLine uses up and Fill refills from the descriptor,
 * so bytes past a line feed stay for the next call. TakeBuffered empties the same buffer for
 * another reader.
 */
#include "editor/input_reader.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <cstring>

namespace gitmsg {

InputReader::InputReader(int fd, std::ostream* tie) : fd_(fd), tie_(tie) {}

void InputReader::TakeBuffered(std::string* out) {
  out->append(buf_ + start_, end_ - start_);
  start_ = end_ = 0;
}

bool InputReader::Fill() {
  start_ = end_ = 0;
  for (;;) {
    ssize_t n = read(fd_, buf_, sizeof buf_);
    if (n > 0) {
      end_ = static_cast<size_t>(n);
      return true;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Left non-blocking by whoever started us: wait for the input.
      pollfd pfd = {fd_, POLLIN, 0};
      // A poll that a signal interrupts falls through with errno set to EINTR, and the check below
      // then retries the read.
      if (poll(&pfd, 1, -1) >= 0) continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

bool InputReader::ReadLine(std::string* line) {
  if (tie_ != nullptr) tie_->flush();
  line->clear();
  bool got_bytes = false;
  for (;;) {
    // Bytes already taken make an unterminated last line count: for "a\nb" the second call returns
    // true with "b", the third returns false.
    if (start_ == end_ && !Fill()) return got_bytes;
    got_bytes = true;
    const char* begin = buf_ + start_;
    size_t available = end_ - start_;
    const void* newline = std::memchr(begin, '\n', available);
    if (newline != nullptr) {
      size_t length =
          static_cast<size_t>(static_cast<const char*>(newline) - begin);
      line->append(begin, length);
      start_ += length + 1;
      return true;
    }
    line->append(begin, available);
    start_ = end_;
  }
}

Reading InputReader::Read(std::string_view prompt, const Suggestions&,
                          std::ostream& out) {
  out << prompt;
  out.flush();
  Reading read;
  read.kind = ReadLine(&read.line) ? Reading::kAnswer : Reading::kEnd;
  return read;
}

}  // namespace gitmsg
