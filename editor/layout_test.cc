/*
 * Lays out short prompts and answers and compares the rows, the cursor's cell and the
 * reverse-video marks with values written out by hand. Input is given as UTF-8 and decoded first,
 * so cursor and mark positions count code points, while columns count display width. The other
 * tests take rows from LayOut and ask where a rewrapping terminal would move the cursor, or check
 * the helpers that find the overflowing part of a header and list completions.
 */
#include "editor/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/unicode.h"

namespace gitmsg {
namespace {

// Gives the drawn bytes alone; widths and the cursor are checked apart from this.
std::vector<std::string> Texts(const Layout& layout) {
  std::vector<std::string> rows;
  for (const Row& row : layout.rows) rows.push_back(row.text);
  return rows;
}

TEST(LayoutTest, RowsAndTheCursorCell) {
  struct {
    const char* name;
    std::string prompt;
    std::string answer;
    // Code points, not what a reader sees as one character: the family is three emoji and two
    // joiners, so 6 is after the x. It stands in column 5: two for the prompt, two for the family,
    // one for the x.
    size_t cursor;  // in characters
    int columns;
    std::vector<std::string> rows;
    // Both count from 0. For the tab, the prompt ends at column 2, six blanks lead to column 8,
    // and the x puts the cursor at 9.
    int cursor_row, cursor_column;
  } const kCases[] = {
      {"fits", "p: ", "abc", 3, 20, {"p: abc"}, 0, 6},
      {"wraps", "p: ", "abcdefgh", 8, 6, {"p: abc", "defgh"}, 1, 5},
      {"the cursor after a full row starts the next",
       "p: ",
       "abc",
       3,
       6,
       {"p: abc", ""},
       1,
       0},
      {"a wide character that does not fit starts the next row",
       "ab",
       "中文",
       2,
       5,
       {"ab中", "文"},
       1,
       2},
      {"the cursor before a wide character that wrapped",
       "ab",
       "中文",
       1,
       5,
       {"ab中", "文"},
       1,
       0},
      {"a mark stays with its letter",
       "",
       "abe\xCC\x81x",
       5,
       3,
       {"abe\xCC\x81", "x"},
       1,
       1},
      {"a line feed starts a row", "p: ", "a\nbc", 4, 20, {"p: a", "bc"}, 1, 2},
      // Emoji as terminals draw them: a cluster as wide as its first
      // character (a family joined by ZWJs, a skin tone, a flag's two
      // halves).
      {"a family of three is two columns",
       "p:",
       "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
       "\xF0\x9F\x91\xA7x",
       6,
       20,
       {"p:\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
        "\xF0\x9F\x91\xA7x"},
       0,
       5},
      {"a skin tone goes with its hand",
       "",
       "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDx",
       3,
       20,
       {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDx"},
       0,
       3},
      {"two flags",
       "",
       "\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3\xF0\x9F\x87\xAF"
       "\xF0\x9F\x87\xB5",
       4,
       20,
       {"\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5"},
       0,
       2},
      {"the cursor after a full line, before its line feed",
       "p: ",
       "abc\nd",
       3,
       6,
       {"p: abc", "", "d"},
       1,
       0},
      {"a tab is blanks to the next stop",
       "p:",
       "\tx",
       2,
       20,
       {"p:      x"},
       0,
       9},
      {"a prompt wider than the window",
       "一二三四五",
       "x",
       1,
       4,
       {"一二", "三四", "五x"},
       2,
       3},
      {"a prompt exactly as wide, then nothing",
       "abcd",
       "",
       0,
       4,
       {"abcd", ""},
       1,
       0},
      {"narrower than two columns counts as two",
       "",
       "中文",
       0,
       1,
       {"中", "文"},
       0,
       0},
  };
  for (const auto& c : kCases) {
    Layout layout = LayOut(DecodeUtf8Text(c.prompt), DecodeUtf8Text(c.answer),
                           c.cursor, c.columns);
    EXPECT_EQ(Texts(layout), c.rows) << c.name;
    EXPECT_EQ(layout.cursor_row, c.cursor_row) << c.name;
    EXPECT_EQ(layout.cursor_column, c.cursor_column) << c.name;
    for (const Row& row : layout.rows) {
      // Compared with layout.columns, not c.columns: LayOut raises a width below kMinColumns, so
      // the case that asks for 1 is laid out at 2.
      EXPECT_LE(row.width, layout.columns) << c.name;
      // The width added up character by character must agree with that of the finished text. No
      // case here marks anything, so the text holds no escape bytes.
      EXPECT_EQ(row.width, DisplayWidth(row.text)) << c.name;
    }
  }
}

TEST(LayoutTest, WhereARewrappingTerminalPutsTheCursor) {
  // Measured in tmux: a row drawn as a line of its own, rewrapped.
  struct {
    std::string text;
    // The cursor's column in the unwrapped row, then the new width. Nine wide characters at width
    // 7 go three to a row, leaving a column unused, so column 14, after seven of them, becomes row
    // 2, column 2. Sixteen letters at width 8 end on a full row, and the cursor stays in its last
    // column, 7.
    int column, columns;
    int row, new_column;
  } const kCases[] = {
      {"0123456789abcdefgh", 15, 8, 1, 7}, {"0123456789abcdefgh", 18, 8, 2, 2},
      {"一二三四五六七八九", 14, 7, 2, 2}, {"一二三四五六七八九", 18, 7, 2, 6},
      {"0123456789abcdef", 16, 8, 1, 7},   {"0123", 2, 30, 0, 2},
  };
  for (const auto& c : kCases) {
    // Width 40 holds the longest text, 18 columns, on one row, which is what Rewrapped takes.
    Layout layout = LayOut(U"", DecodeUtf8Text(c.text), 0, 40);
    ASSERT_EQ(layout.rows.size(), 1u);
    Cell cell = Rewrapped(layout.rows[0], c.column, c.columns);
    EXPECT_EQ(cell.row, c.row) << c.text << " " << c.column;
    EXPECT_EQ(cell.column, c.new_column) << c.text << " " << c.column;
  }
  Layout wide = LayOut(U"", DecodeUtf8Text("一二三四五六七八九"), 0, 40);
  EXPECT_EQ(RewrappedRows(wide.rows[0], 7), 3);
  // An empty row has no cells but still takes a line on the screen.
  EXPECT_EQ(RewrappedRows(Row(), 7), 1);
}

// The part of a header past its columns: where it starts, and how each row
// turns reverse video on before it and off at the row's end.
TEST(LayoutTest, MarksThePartPastTheColumns) {
  struct {
    const char* answer;
    int columns;
    // An index into the code points, equal to the length when all of it fits. In the emoji case
    // the a and the family fill 3 columns with code points 0 to 3, so the b at 4 is the first past
    // them.
    size_t from;
  } const kCases[] = {
      {"abcdef", 4, 4},
      {"abc", 3, 3},
      {"中文字", 3, 1},  // 文 would end in column 4
      {"中文字", 4, 2},
      {"a\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"
       "b",
       3, 4},  // the family is one character two columns wide
      {"abc", 0, 0},
      {"abc", -5, 0},  // the header is past its columns already
      {"", 10, 0},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(PastColumns(DecodeUtf8Text(c.answer), c.columns), c.from)
        << c.answer << " " << c.columns;
  }
  // The 2 counts from the start of the answer, not the prompt, so marking begins at the c. That
  // fills the first row, and the second turns reverse video on again for itself.
  Layout layout = LayOut(U"p: ", U"abcdef", 6, 6, 2);
  ASSERT_EQ(layout.rows.size(), 2u);
  EXPECT_EQ(layout.rows[0].text, "p: ab\033[7mc\033[27m");
  EXPECT_EQ(layout.rows[1].text, "\033[7mdef\033[27m");
  // The escape bytes that switch marking take no columns.
  EXPECT_EQ(layout.rows[0].width, 6);
  EXPECT_EQ(layout.rows[1].width, 3);
  // Marked or not, the same rows: a change of marking repaints them.
  Layout plain = LayOut(U"p: ", U"abcdef", 6, 6);
  // Rows compare by their text, so the escapes alone make these two differ.
  EXPECT_NE(plain.rows[0], layout.rows[0]);
  EXPECT_EQ(plain.rows[0].text, "p: abc");
}

TEST(LayoutTest, ListsInColumnsAsBashDoes) {
  // The widest entry is 6, so a column takes 8 and (80 + 2) / 8 gives room for ten. "pager" is
  // padded by 3; the last entry of a row gets no blanks.
  EXPECT_EQ(ListInColumns({"pager", "parser"}, 80), "pager   parser\r\n");
  // (10 + 2) / 8 leaves one entry to a row.
  EXPECT_EQ(ListInColumns({"pager", "parser"}, 10), "pager\r\nparser\r\n");
  // Down each column first.
  EXPECT_EQ(ListInColumns({"a", "b", "c", "d", "e"}, 8), "a  c  e\r\nb  d\r\n");
  // Padding goes by display width, not bytes: the two wide characters take 4 columns and get 2
  // blanks.
  EXPECT_EQ(ListInColumns({"中文", "ab"}, 80), "中文  ab\r\n");
}

}  // namespace
}  // namespace gitmsg
