/*
 * Gets bytes to a descriptor whole and in order. Small writes gather in the buffer; overflow, sync
 * and any write too large for the room left go through Deliver, which hands them to WriteAll and
 * keeps the first error.
 */
#include "system/output_buffer.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

namespace gitmsg {

int WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd pfd = {fd, POLLOUT, 0};
      if (poll(&pfd, 1, -1) >= 0 || errno == EINTR) continue;
    }
    // A write that returns 0 sets no errno, so EIO stands in for it.
    return n < 0 ? errno : EIO;
  }
  return 0;
}

bool OutputBuffer::Deliver(const char* data, size_t size) {
  if (error_ == 0) {
    error_ = WriteAll(fd_, pbase(), static_cast<size_t>(pptr() - pbase()));
  }
  // Emptied after a failure too, so later output still finds room and is dropped.
  setp(buf_, buf_ + sizeof buf_);
  if (error_ == 0 && size > 0) error_ = WriteAll(fd_, data, size);
  return error_ == 0;
}

OutputBuffer::int_type OutputBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    return Deliver(nullptr, 0) ? traits_type::not_eof(c) : traits_type::eof();
  }
  char byte = traits_type::to_char_type(c);
  return Deliver(&byte, 1) ? c : traits_type::eof();
}

std::streamsize OutputBuffer::xsputn(const char* data, std::streamsize size) {
  size_t n = static_cast<size_t>(size);
  // What fits is at most the buffer's 16 KiB, so the int for pbump() cannot overflow.
  if (n <= static_cast<size_t>(epptr() - pptr())) {
    traits_type::copy(pptr(), data, n);
    pbump(static_cast<int>(n));
    return size;
  }
  return Deliver(data, n) ? size : 0;
}

int OutputBuffer::sync() { return Deliver(nullptr, 0) ? 0 : -1; }

}  // namespace gitmsg
