// Small byte-string helpers every folder shares: prefixes and suffixes,
// ASCII white space, and the one way to walk a text line by line.
#ifndef GIT_MSG_COMMON_TEXT_H_
#define GIT_MSG_COMMON_TEXT_H_

#include <cstddef>
#include <iterator>
#include <string_view>

namespace gitmsg {

// True iff `text` starts with `prefix`.
inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// True iff `text` ends with `suffix`.
inline bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         text.substr(text.size() - suffix.size()) == suffix;
}

// True iff `c` is ASCII white space (what git trims at a line's end).
inline bool AsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

// One line of a text: where it starts, its bytes without the line feed,
// its 1-based number, and whether a line feed ends it.
struct TextLine {
  size_t start;
  std::string_view text;
  size_t number;
  bool ended;
};

// The lines of a text, for a range-for: "a\nb" and "a\nb\n" are both the
// lines "a" and "b" (only `ended` tells them apart); "" has none. Views
// into the text, which must outlive the walk.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}

  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = TextLine;
    using difference_type = std::ptrdiff_t;
    using pointer = const TextLine*;
    using reference = const TextLine&;

    iterator(std::string_view text, size_t at) : text_(text) { Read(at, 1); }
    const TextLine& operator*() const { return line_; }
    const TextLine* operator->() const { return &line_; }
    iterator& operator++() {
      Read(line_.start + line_.text.size() + 1, line_.number + 1);
      return *this;
    }
    bool operator==(const iterator& other) const {
      return line_.start == other.line_.start;
    }
    bool operator!=(const iterator& other) const { return !(*this == other); }

   private:
    void Read(size_t at, size_t number) {
      if (at >= text_.size()) {
        line_ = {text_.size(), {}, number, false};
        return;
      }
      size_t end = text_.find('\n', at);
      bool ended = end != std::string_view::npos;
      if (!ended) end = text_.size();
      line_ = {at, text_.substr(at, end - at), number, ended};
    }

    std::string_view text_;
    TextLine line_;
  };

  iterator begin() const { return iterator(text_, 0); }
  iterator end() const { return iterator(text_, text_.size()); }

 private:
  std::string_view text_;
};

// The first line of `text`, without its line feed.
inline std::string_view FirstLineOf(std::string_view text) {
  return text.substr(0, text.find('\n'));
}

}  // namespace gitmsg

#endif  // GIT_MSG_COMMON_TEXT_H_
