#include "editor/paint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/unicode.h"
#include "tests/grid.h"

namespace gitmsg {
namespace {

using gitmsg_test::Grid;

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
