#include "committing/bounded_output.h"

#include <algorithm>

#include "common/unicode.h"

namespace gitmsg {
namespace {

// Returns how many bytes at the start of `text` finish a character whose
// start was cut off (UTF-8 continuation bytes, three at most).
size_t CutOffStart(std::string_view text) {
  size_t n = 0;
  while (n < 3 && n < text.size() &&
         (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
    ++n;
  }
  return n;
}

}  // namespace

void BoundedOutput::Append(std::string_view piece) {
  size_t to_head = std::min(piece.size(), head_size_ - head_.size());
  head_.append(piece.substr(0, to_head));
  piece.remove_prefix(to_head);
  if (piece.empty() || tail_size_ == 0) {
    left_out_ += piece.size();
    return;
  }
  if (tail_.size() < tail_size_) {
    size_t fill = std::min(piece.size(), tail_size_ - tail_.size());
    tail_.append(piece.substr(0, fill));
    piece.remove_prefix(fill);
  }
  while (!piece.empty()) {
    size_t n = std::min(piece.size(), tail_size_ - tail_start_);
    tail_.replace(tail_start_, n, piece.substr(0, n));
    piece.remove_prefix(n);
    left_out_ += n;
    tail_start_ = (tail_start_ + n) % tail_size_;
  }
}

void BoundedOutput::Print(std::ostream& out) const {
  if (left_out_ == 0) {
    out << head_ << tail_;  // nothing was left out: the ring never wrapped
    return;
  }
  // The cut goes between characters: a character split by it is left out.
  std::string tail = tail_.substr(tail_start_) + tail_.substr(0, tail_start_);
  std::string_view head =
      std::string_view(head_).substr(0, CompleteUtf8Prefix(head_));
  size_t skip = CutOffStart(tail);
  size_t left_out = left_out_ + (head_.size() - head.size()) + skip;
  out << head;
  if (!head.empty() && head.back() != '\n') out << '\n';
  out << "[git-msg: " << left_out << " bytes of git's output not shown]\n";
  out << std::string_view(tail).substr(skip);
}

}  // namespace gitmsg
