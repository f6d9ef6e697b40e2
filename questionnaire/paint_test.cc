#include "questionnaire/paint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/unicode.h"

namespace gitmsg {
namespace {

// A small terminal that keeps rows as drawn and understands exactly what
// the painter may send: CR, LF, CSI n A/B/C, CSI K, CSI J, and reverse
// video on and off (CSI 7 m, CSI 27 m), which no write leaves on. Anything
// else fails the test.
class Grid {
 public:
  explicit Grid(int columns, int rows) : columns_(columns), rows_(rows) {
    cells_.assign(static_cast<size_t>(rows), std::u32string());
  }

  void Feed(const std::string& bytes) {
    std::u32string text = DecodeUtf8Text(bytes);
    for (size_t i = 0; i < text.size(); ++i) {
      char32_t c = text[i];
      if (c == '\r') {
        x_ = 0;
      } else if (c == '\n') {
        if (++y_ == rows_) {
          cells_.erase(cells_.begin());
          cells_.emplace_back();
          y_ = rows_ - 1;
        }
      } else if (c == 0x1B) {
        ASSERT_EQ(text[++i], U'[');
        int n = 0;
        bool given = false;
        while (text[++i] >= '0' && text[i] <= '9') {
          n = n * 10 + static_cast<int>(text[i] - '0');
          given = true;
        }
        if (!given) n = 1;
        switch (text[i]) {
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
            Row().resize(std::min(Row().size(), size_t(x_)));
            for (int r = y_ + 1; r < rows_; ++r) cells_[size_t(r)].clear();
            break;
          case 'm':
            ASSERT_TRUE(n == 7 || n == 27) << "sent SGR " << n;
            reverse_ = n == 7;
            break;
          default:
            FAIL() << "sent " << static_cast<char>(text[i]);
        }
      } else {
        ASSERT_GE(c, 0x20u);
        int width = CharWidth(c);
        if (width == 0) continue;
        ASSERT_LE(x_ + width, columns_) << "drawn past the row's end";
        std::u32string& row = Row();
        if (row.size() < size_t(x_)) row.resize(size_t(x_), U' ');
        row.replace(size_t(x_),
                    std::min(row.size() - size_t(x_), size_t(width)),
                    width == 2 ? std::u32string{c, U'\0'} : std::u32string{c});
        x_ += width;
        if (x_ == columns_) x_ = columns_ - 1;  // waits to wrap
      }
    }
    EXPECT_FALSE(reverse_) << "reverse video left on";
  }

  std::vector<std::string> Rows(int from, int count) {
    std::vector<std::string> out;
    for (int r = from; r < from + count; ++r) {
      std::u32string row = cells_[size_t(r)];
      row.erase(std::remove(row.begin(), row.end(), U'\0'), row.end());
      while (!row.empty() && row.back() == U' ') row.pop_back();
      out.push_back(EncodeUtf8(row));
    }
    return out;
  }
  int y() const { return y_; }
  int x() const { return x_; }

 private:
  std::u32string& Row() { return cells_[size_t(y_)]; }
  int columns_, rows_;
  std::vector<std::u32string> cells_;
  int x_ = 0, y_ = 0;
  bool reverse_ = false;
};

// The rows as a terminal shows them: trailing blanks dropped, marking
// unseen.
std::vector<std::string> Texts(const Layout& layout) {
  std::vector<std::string> rows;
  for (const Row& row : layout.rows) {
    std::string text = row.text;
    for (std::string_view mark : {kMarkOn, kMarkOff}) {
      for (size_t at; (at = text.find(mark)) != std::string::npos;) {
        text.erase(at, mark.size());
      }
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    rows.push_back(text);
  }
  return rows;
}

TEST(PaintTest, TheScreenEndsUpAsTheLayoutAfterEveryEdit) {
  // Each step is the whole answer and the cursor after it: typed at the
  // end, edited in the middle, shortened by rows, lengthened again.
  const std::string kPrompt = "说明本次提交的影响范围(必填): ";
  struct Step {
    std::string answer;
    size_t cursor;
  };
  const std::vector<Step> kSteps = {
      {"", 0},
      {"修复", 2},
      {"修复窗口在小屏幕上的布局错位问题以及更多更多的文字", 25},
      {"修复窗口在小屏幕上的布局错位问题以及更多更多的文字", 8},
      {"修复窗口在小屏上的布局错位问题以及更多更多的文字", 7},
      {"修复", 2},
      {"a\nb\nc", 5},
      {"修复窗口在小屏幕上的布局错位问题以及更多更多的文字和X", 26},
  };
  for (int columns : {80, 40, 24, 20}) {
    Grid grid(columns, 30);
    grid.Feed("above\r\n");
    Shown shown;
    for (const Step& step : kSteps) {
      // What lies past 20 columns of the answer marked, as a header's
      // part past its columns is.
      std::u32string answer = DecodeUtf8Text(step.answer);
      Layout layout = LayOut(DecodeUtf8Text(kPrompt), answer, step.cursor,
                             columns, PastColumns(answer, 20));
      grid.Feed(Paint(layout, 30, &shown));
      std::vector<std::string> expected = Texts(layout);
      EXPECT_EQ(grid.Rows(1, static_cast<int>(expected.size())), expected)
          << columns << " " << step.answer;
      EXPECT_EQ(grid.Rows(0, 1)[0], "above");
      // Nothing is left below the layout.
      EXPECT_EQ(grid.Rows(1 + static_cast<int>(expected.size()), 1)[0], "");
      EXPECT_EQ(grid.y(), 1 + layout.cursor_row);
      EXPECT_EQ(grid.x(), layout.cursor_column);
    }
    grid.Feed(PastTheEnd(&shown));
    EXPECT_EQ(grid.x(), 0);
    EXPECT_EQ(grid.y(), 1 + static_cast<int>(shown.layout.rows.size()));
  }
}

TEST(PaintTest, AnAnswerTallerThanTheWindowKeepsItsVisibleRowsRight) {
  const int kColumns = 20, kHeight = 6;
  Grid grid(kColumns, kHeight);
  Shown shown;
  std::u32string text(150, U'x');
  Layout layout = LayOut(U"p: ", text, text.size(), kColumns);
  grid.Feed(Paint(layout, kHeight, &shown));
  // An edit at the start: every row from the window's top on moves.
  text.insert(text.begin(), U'A');
  layout = LayOut(U"p: ", text, 1, kColumns);
  grid.Feed(Paint(layout, kHeight, &shown));
  std::vector<std::string> rows = Texts(layout);
  std::vector<std::string> visible(rows.end() - kHeight, rows.end());
  EXPECT_EQ(grid.Rows(0, kHeight), visible);
}

TEST(PaintTest, AfterAResize) {
  Shown shown;
  shown.layout = LayOut(U"", DecodeUtf8Text("一二三四五六七八九\nabc"), 12, 20);
  shown.cursor_row = 1;
  shown.cursor_column = 3;
  AfterResize after = WhereAfterResize(shown, 7);
  EXPECT_EQ(after.rewrap_rows, 3 + 0);
  EXPECT_EQ(after.rewrap_column, 3);
  EXPECT_EQ(after.keep_rows, 1);
  EXPECT_EQ(after.keep_column, 3);
}

}  // namespace
}  // namespace gitmsg
