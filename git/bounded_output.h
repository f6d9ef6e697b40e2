// git's output, kept for showing once git has ended, in bounded memory.
#ifndef GIT_MSG_GIT_BOUNDED_OUTPUT_H_
#define GIT_MSG_GIT_BOUNDED_OUTPUT_H_

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace gitmsg {

// Keeps the first kHeadSize and the last kTailSize bytes of a text that
// arrives in pieces, so memory stays bounded whatever its length.
class BoundedOutput {
 public:
  static constexpr size_t kHeadSize = 4 * 1024 * 1024;
  static constexpr size_t kTailSize = 4 * 1024 * 1024;

  // The sizes can be made smaller, for tests.
  explicit BoundedOutput(size_t head_size = kHeadSize,
                         size_t tail_size = kTailSize)
      : head_size_(head_size), tail_size_(tail_size) {}

  void Append(std::string_view piece);

  // Prints the text; when bytes were left out, the head (ended by a line
  // feed if it lacks one), then "[git-msg: N bytes of git's output not
  // shown]" and a line feed, then the tail. The cuts fall between UTF-8
  // characters: one split by a cut is left out, and counted.
  void Print(std::ostream& out) const;

 private:
  size_t head_size_, tail_size_;
  std::string head_;
  // A ring of at most tail_size_ bytes; its oldest byte is at tail_start_.
  std::string tail_;
  size_t tail_start_ = 0;
  size_t left_out_ = 0;
};

}  // namespace gitmsg

#endif  // GIT_MSG_GIT_BOUNDED_OUTPUT_H_
