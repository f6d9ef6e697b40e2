#include "git/bounded_output.h"

#include <algorithm>

#include "common/unicode.h"

namespace gitmsg {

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
  // The cuts go between characters: a character split by one is left out.
  // The ring is full here; its logical byte i is tail_[(tail_start_ + i) %
  // size], and it is printed without a copy.
  std::string_view head =
      std::string_view(head_).substr(0, CompleteUtf8Prefix(head_));
  std::string_view tail(tail_);
  size_t skip = 0;
  while (skip < 3 && skip < tail.size() &&
         (static_cast<unsigned char>(tail[(tail_start_ + skip) % tail.size()]) &
          0xC0) == 0x80) {
    ++skip;
  }
  size_t left_out = left_out_ + (head_.size() - head.size()) + skip;
  out << head;
  if (!head.empty() && head.back() != '\n') out << '\n';
  out << "[git-msg: git 的输出有 " << left_out << " 字节没有显示]\n";
  if (tail.empty()) return;
  size_t start = (tail_start_ + skip) % tail.size();
  if (start >= tail_start_) {
    out << tail.substr(start) << tail.substr(0, tail_start_);
  } else {
    out << tail.substr(start, tail_start_ - start);
  }
}

}  // namespace gitmsg
