#include "committing/bounded_output.h"

#include <algorithm>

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
  out << head_;
  if (left_out_ > 0) {
    if (!head_.empty() && head_.back() != '\n') out << '\n';
    out << "[git-msg: " << left_out_ << " bytes of git's output not shown]\n";
  }
  out << std::string_view(tail_).substr(tail_start_)
      << std::string_view(tail_).substr(0, tail_start_);
}

}  // namespace gitmsg
