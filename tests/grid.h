// A small terminal for tests of what the line editor draws: it keeps rows
// as drawn (as xterm and the Linux console do) and understands exactly the
// bytes the painter may send: CR, LF, CSI n A/B/C, CSI K, CSI J, and reverse
// video on and off (CSI 7 m, CSI 27 m). As the editor's terminal it also
// takes what the editor sends besides painting: bracketed paste on and off
// (CSI ? 2004 h/l), the questions "where is the cursor" (CSI 6 n) and "who
// are you" (CSI > c, CSI c), queued for the test to answer (Answers), and
// Ctrl-L's CSI H, CSI 2 J. Anything else fails the test. Bytes may come in
// any pieces. It may rewrap its lines on a resize instead, as tmux does.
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
    wrapped_.assign(static_cast<size_t>(rows), false);
  }

  // From now on a resize rewraps the lines as tmux (3.4 and later) does:
  // each line, with the rows it wrapped onto, is broken anew at the new
  // width (a wide character that does not fit starts the next row), rows
  // scrolled off the top come back when it widens, and a cursor after a
  // full row's last character waits past the last column, where "where is
  // the cursor" finds it.
  void RewrapRows() { rewraps_ = true; }

  void Feed(const std::string& bytes) {
    std::string text = rest_ + bytes;
    rest_.clear();
    size_t i = 0;
    while (i < text.size()) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      if (c == '\r') {
        x_ = 0;
        pending_ = false;
        ++i;
      } else if (c == '\n') {
        pending_ = false;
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
  // width, the cursor kept inside; or rewrapped (RewrapRows).
  void Resize(int columns) {
    if (rewraps_) return Rewrap(columns);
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
  // How many times rows were erased to the window's end (CSI J): the
  // editor has drawn anew since.
  int erasures() const { return erasures_; }
  bool paste() const { return paste_; }
  // The answers to the questions asked since, in turn, as a terminal that
  // answers "who are you" with `id` (">41;390;0" for xterm; "" for one
  // that does not) sends them. xterm's DA1 is xterm 390's own, 35 bytes.
  std::string Answers(const std::string& id) {
    std::string answers;
    for (char question : questions_) {
      if (question == 'n') {
        int x = rewraps_ && pending_ ? columns_ : x_;
        answers += "\033[" + std::to_string(y_ + 1) + ";" +
                   std::to_string(x + 1) + "R";
      } else if (question == '>') {
        if (!id.empty()) answers += "\033[" + id + "c";
      } else if (id.compare(0, 4, ">41;") == 0) {
        answers += "\033[?64;1;2;6;9;15;16;17;18;21;22;28c";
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
      history_.push_back(cells_.front());
      history_wrapped_.push_back(wrapped_.front());
      cells_.erase(cells_.begin());
      cells_.emplace_back();
      wrapped_.erase(wrapped_.begin());
      wrapped_.push_back(false);
      y_ = rows_ - 1;
    }
  }

  // The lines (rows joined where one wrapped onto the next), broken anew
  // at `columns`; the window shows the last rows up to the cursor's or the
  // last one written, whichever is lower.
  void Rewrap(int columns) {
    std::vector<std::u32string> all = history_;
    all.insert(all.end(), cells_.begin(), cells_.end());
    std::vector<bool> joined = history_wrapped_;
    joined.insert(joined.end(), wrapped_.begin(), wrapped_.end());
    size_t cursor_row = history_.size() + size_t(y_);
    int cursor_x = pending_ ? columns_ : x_;
    std::vector<std::u32string> rows;
    std::vector<bool> wrapped;
    size_t y = 0;
    int x = 0;
    bool pending = false;
    for (size_t r = 0; r < all.size();) {
      std::u32string line;
      long cursor = -1;  // the cursor's offset in the line, if it is there
      for (;; ++r) {
        if (r == cursor_row) cursor = long(line.size()) + cursor_x;
        line += all[r];
        if (!joined[r] || r + 1 == all.size()) break;
      }
      ++r;
      std::u32string piece;
      bool placed = cursor < 0;
      for (size_t i = 0; i < line.size();) {
        size_t width = i + 1 < line.size() && line[i + 1] == U'\0' ? 2 : 1;
        if (piece.size() + width > size_t(columns)) {
          rows.push_back(piece);
          wrapped.push_back(true);
          piece.clear();
        }
        if (!placed && long(i) >= cursor) {
          y = rows.size();
          x = int(piece.size());
          placed = true;
        }
        piece += line.substr(i, width);
        i += width;
      }
      if (!placed) {
        y = rows.size();
        x = int(piece.size() + size_t(cursor) - line.size());
        pending = x >= columns;
        if (pending) x = columns - 1;
      }
      rows.push_back(piece);
      wrapped.push_back(false);
    }
    size_t end = rows.size();
    while (end > y + 1 && rows[end - 1].empty()) --end;
    size_t start = end > size_t(rows_) ? end - size_t(rows_) : 0;
    history_.assign(rows.begin(), rows.begin() + long(start));
    history_wrapped_.assign(wrapped.begin(), wrapped.begin() + long(start));
    for (size_t r = 0; r < size_t(rows_); ++r) {
      bool in = start + r < rows.size();
      cells_[r] = in ? rows[start + r] : std::u32string();
      wrapped_[r] = in && wrapped[start + r];
    }
    columns_ = columns;
    y_ = int(y - start);
    x_ = x;
    pending_ = pending;
  }

  void Sequence(const std::string& s) {
    ASSERT_GE(s.size(), 3u) << "sent ESC " << s.substr(1);
    ASSERT_EQ(s[1], '[') << "sent ESC " << s.substr(1);
    char final = s.back();
    bool question = s[2] == '?';
    if (final != 'n') pending_ = false;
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
        wrapped_[size_t(y_)] = false;
        break;
      case 'J':
        ++erasures_;
        if (given && n == 2) {
          for (std::u32string& row : cells_) row.clear();
          wrapped_.assign(wrapped_.size(), false);
          break;
        }
        Row().resize(std::min(Row().size(), size_t(x_)));
        for (int r = y_ + 1; r < rows_; ++r) cells_[size_t(r)].clear();
        for (int r = y_; r < rows_; ++r) wrapped_[size_t(r)] = false;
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
    ASSERT_FALSE(pending_) << "drawn past the row's end";
    std::u32string& row = Row();
    if (row.size() < size_t(x_)) row.resize(size_t(x_), U' ');
    row.replace(size_t(x_), std::min(row.size() - size_t(x_), size_t(width)),
                width == 2 ? std::u32string{c, U'\0'} : std::u32string{c});
    x_ += width;
    if (x_ == columns_) {  // waits to wrap
      x_ = columns_ - 1;
      pending_ = true;
    }
  }

  int columns_, rows_;
  bool editor_;
  bool rewraps_ = false;
  std::vector<std::u32string> cells_;
  std::vector<bool> wrapped_;  // the row's line goes on in the next row
  // Rows scrolled off the top, and whether each wrapped.
  std::vector<std::u32string> history_;
  std::vector<bool> history_wrapped_;
  int x_ = 0, y_ = 0;
  bool pending_ = false;  // after the last column: the next character wraps
  int erasures_ = 0;
  bool reverse_ = false;
  bool paste_ = false;
  std::deque<char> questions_;  // 'n', '>' or 'c', not answered yet
  std::string rest_;            // a sequence or character not yet whole
};

}  // namespace gitmsg_test

#endif  // GIT_MSG_TESTS_GRID_H_
