// Writing to a descriptor that may be slow, full or left non-blocking.
#ifndef GIT_MSG_SYSTEM_OUTPUT_BUFFER_H_
#define GIT_MSG_SYSTEM_OUTPUT_BUFFER_H_

#include <cstddef>
#include <streambuf>

namespace gitmsg {

// Writes all of [data, data + size) to `fd`: through short writes and
// interruptions, and on a descriptor left non-blocking, where it waits until
// the descriptor is writable. Returns 0, or the errno value of the write
// that failed. Async-signal-safe.
int WriteAll(int fd, const char* data, size_t size);

// A stream buffer over `fd` (not owned) that delivers every byte: through
// short writes and interruptions, and on a descriptor left non-blocking,
// where it waits until the descriptor is writable. The first failed write
// is kept (error()), and what comes after it is dropped.
class OutputBuffer : public std::streambuf {
 public:
  explicit OutputBuffer(int fd) : fd_(fd) { setp(buf_, buf_ + sizeof buf_); }
  ~OutputBuffer() override { sync(); }
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  // The errno value of the first failed write; 0 when none failed.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  int sync() override;

 private:
  // Writes what is buffered, then `size` bytes at `data`. Returns false
  // once a write has failed.
  bool Deliver(const char* data, size_t size);

  int fd_;
  int error_ = 0;
  char buf_[16 * 1024];
};

}  // namespace gitmsg

#endif  // GIT_MSG_SYSTEM_OUTPUT_BUFFER_H_
