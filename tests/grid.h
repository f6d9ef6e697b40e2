// A small terminal for tests of what the line editor draws: it keeps rows
// as drawn (as xterm and the Linux console do) and understands exactly the
// bytes the painter may send: CR, LF, CSI n A/B/C, CSI K, CSI J, and reverse
// video on and off (CSI 7 m, CSI 27 m). As the editor's terminal it also
// takes what the editor sends besides painting: bracketed paste on and off
// (CSI ? 2004 h/l), the questions "where is the cursor" (CSI 6 n) and "who
// are you" (CSI > c, CSI c), queued for the test to answer (Answers), and
// Ctrl-L's CSI H, CSI 2 J. Anything else fails the test. Bytes may come in
// any pieces.
#ifndef GIT_MSG_TESTS_GRID_H_
#define GIT_MSG_TESTS_GRID_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "common/unicode.h"

namespace gitmsg_test {

class Grid {
 public:
  Grid(int columns, int rows, bool editor = false)
      : columns_(columns), rows_(rows), editor_(editor) {
    cells_.assign(static_cast<size_t>(rows), std::u32string());
  }

  void Feed(const std::string& bytes) {
    std::string text = rest_ + bytes;
    rest_.clear();
    size_t i = 0;
    while (i < text.size()) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      if (c == '\r') {
        x_ = 0;
        ++i;
      } else if (c == '\n') {
        LineFeed();
        ++i;
      } else if (c == 0x1B) {
        size_t end = i + 1;
        while (end < text.size() &&
               (end == i + 1 || text[end] < 0x40 || text[end] > 0x7E)) {
          ++end;
        }
        if (end >= text.size()) break;  // the rest comes later
        Sequence(text.substr(i, end + 1 - i));
        i = end + 1;
      } else {
        size_t length = gitmsg::Utf8SequenceLength(text.substr(i));
        if (length == 0 && gitmsg::CompleteUtf8Prefix(text.substr(i)) == 0 &&
            text.size() - i < 4) {
          break;  // a character cut short: the rest comes later
        }
        ASSERT_NE(length, 0u) << "not UTF-8 at " << i;
        Put(gitmsg::DecodeUtf8(text.substr(i), length));
        i += length;
      }
    }
    rest_ = text.substr(i);
    if (!editor_) {
      EXPECT_FALSE(reverse_) << "reverse video left on";
    }
  }

  // The window made `columns` wide: rows kept as drawn, cut at the new
  // width, the cursor kept inside.
  void Resize(int columns) {
    columns_ = columns;
    for (std::u32string& row : cells_) {
      if (row.size() > size_t(columns)) row.resize(size_t(columns));
    }
    x_ = std::min(x_, columns_ - 1);
  }

  std::vector<std::string> Rows(int from, int count) const {
    std::vector<std::string> out;
    for (int r = from; r < from + count; ++r) {
      std::u32string row = cells_[size_t(r)];
      row.erase(std::remove(row.begin(), row.end(), U'\0'), row.end());
      while (!row.empty() && row.back() == U' ') row.pop_back();
      out.push_back(gitmsg::EncodeUtf8(row));
    }
    return out;
  }
  // Every row, trailing empty ones dropped.
  std::vector<std::string> Shown() const {
    std::vector<std::string> rows = Rows(0, rows_);
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
  }
  int y() const { return y_; }
  int x() const { return x_; }
  bool reverse() const { return reverse_; }
  bool paste() const { return paste_; }
  // The answers to the questions asked since, in turn, as a terminal that
  // answers "who are you" with `id` (">41;390;0" for xterm; "" for one
  // that does not) sends them.
  std::string Answers(const std::string& id) {
    std::string answers;
    for (char question : questions_) {
      if (question == 'n') {
        answers += "\033[" + std::to_string(y_ + 1) + ";" +
                   std::to_string(x_ + 1) + "R";
      } else if (question == '>') {
        if (!id.empty()) answers += "\033[" + id + "c";
      } else {
        answers += "\033[?62;22c";
      }
    }
    questions_.clear();
    return answers;
  }

 private:
  std::u32string& Row() { return cells_[size_t(y_)]; }

  void LineFeed() {
    if (++y_ == rows_) {
      cells_.erase(cells_.begin());
      cells_.emplace_back();
      y_ = rows_ - 1;
    }
  }

  void Sequence(const std::string& s) {
    ASSERT_GE(s.size(), 3u) << "sent ESC " << s.substr(1);
    ASSERT_EQ(s[1], '[') << "sent ESC " << s.substr(1);
    char final = s.back();
    bool question = s[2] == '?';
    if (s == "\033[>c" || s == "\033[c") {
      ASSERT_TRUE(editor_) << "sent " << s.substr(1);
      questions_.push_back(s[2]);
      return;
    }
    std::string digits =
        s.substr(question ? 3 : 2, s.size() - (question ? 4 : 3));
    ASSERT_EQ(digits.find_first_not_of("0123456789"), std::string::npos)
        << "sent " << s.substr(1);
    bool given = !digits.empty();
    int n = given ? std::stoi(digits) : 1;
    if (question) {
      ASSERT_TRUE(editor_ && n == 2004 && (final == 'h' || final == 'l'))
          << "sent " << s.substr(1);
      paste_ = final == 'h';
      return;
    }
    switch (final) {
      case 'A':
        y_ = std::max(0, y_ - n);
        break;
      case 'B':
        y_ = std::min(rows_ - 1, y_ + n);
        break;
      case 'C':
        x_ = std::min(columns_ - 1, x_ + n);
        break;
      case 'K':
        Row().resize(std::min(Row().size(), size_t(x_)));
        break;
      case 'J':
        if (given && n == 2) {
          for (std::u32string& row : cells_) row.clear();
          break;
        }
        Row().resize(std::min(Row().size(), size_t(x_)));
        for (int r = y_ + 1; r < rows_; ++r) cells_[size_t(r)].clear();
        break;
      case 'H':
        ASSERT_FALSE(given) << "sent " << s.substr(1);
        x_ = y_ = 0;
        break;
      case 'm':
        ASSERT_TRUE(n == 7 || n == 27) << "sent SGR " << n;
        reverse_ = n == 7;
        break;
      case 'n':
        ASSERT_TRUE(editor_ && n == 6) << "sent " << s.substr(1);
        questions_.push_back('n');
        break;
      default:
        FAIL() << "sent " << s.substr(1);
    }
  }

  void Put(char32_t c) {
    ASSERT_GE(c, 0x20u);
    int width = gitmsg::CharWidth(c);
    if (width == 0) return;
    ASSERT_LE(x_ + width, columns_) << "drawn past the row's end";
    std::u32string& row = Row();
    if (row.size() < size_t(x_)) row.resize(size_t(x_), U' ');
    row.replace(size_t(x_), std::min(row.size() - size_t(x_), size_t(width)),
                width == 2 ? std::u32string{c, U'\0'} : std::u32string{c});
    x_ += width;
    if (x_ == columns_) x_ = columns_ - 1;  // waits to wrap
  }

  int columns_, rows_;
  bool editor_;
  std::vector<std::u32string> cells_;
  int x_ = 0, y_ = 0;
  bool reverse_ = false;
  bool paste_ = false;
  std::deque<char> questions_;  // 'n', '>' or 'c', not answered yet
  std::string rest_;            // a sequence or character not yet whole
};

}  // namespace gitmsg_test

#endif  // GIT_MSG_TESTS_GRID_H_
