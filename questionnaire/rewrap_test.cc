#include "questionnaire/rewrap.h"

#include <gtest/gtest.h>

#include <string>

namespace gitmsg {
namespace {

// Cells from a picture: 'a' one column, '_' a blank, 'W' two columns, '|' a
// line break, '^' where the cursor is (else after the last); after '>' they
// were typed at the end of the line.
struct Picture {
  std::vector<Cell> cells;
  size_t cursor;
};
Picture Cells(const std::string& picture) {
  Picture p;
  p.cursor = std::string::npos;
  bool typed = false;
  for (char c : picture) {
    if (c == '>') {
      typed = true;
    } else if (c == '^') {
      p.cursor = p.cells.size();
    } else {
      p.cells.push_back({c == '|'   ? kLineBreak
                         : c == 'W' ? 2
                                    : 1,
                         typed, c == '_'});
    }
  }
  if (p.cursor == std::string::npos) p.cursor = p.cells.size();
  return p;
}

TEST(RewrapTest, RowsToTheCursorOnceRewrapped) {
  struct {
    const char* cells;
    int old_columns, new_columns;
    int rows;
  } const kCases[] = {
      {"", 10, 4, 0},
      {"aaa", 10, 4, 0},
      // Nothing under the cursor at the end of a full row: it stays there.
      {"aaaa", 10, 4, 0},
      {"aaaaaaaaaaaaaaaaaaaa", 40, 10, 1},
      // editline's blank after a full row is under the cursor: the next row.
      {"aaaaaaaaaa", 10, 4, 2},
      {"aaaaaaaaaa", 10, 40, 0},
      {"aaaaaaaaaaaaaaa", 10, 40, 0},  // full rows run on: one line
      {"aaaaaaaaaaaaaaa", 10, 4, 3},
      {"aa^aaaaaaaaaaaa", 10, 4, 0},
      {"aaaa^aaaaaaaaaa", 10, 4, 1},  // on a cell: the row it is on
      {"aa|aaa", 10, 4, 1},
      {"aa|aaa", 4, 10, 1},
      // A full row, then a break: the blank after it, then the next line.
      {"aaaaaaaaaa|a", 10, 40, 1},
      {"aaaaaaaaaa|a", 10, 5, 3},
      // A redrawn wide character that did not fit ends the row: two lines.
      {"aaaaaaaaaWaa", 10, 40, 1},
      // Typed, it padded the row out: one line, the pad in it.
      {"aaaaaaaaa>Waa", 10, 40, 0},
      {"aaaaaaaaa>Waa", 10, 13, 1},  // 9 + pad + 2 + 2 = 14 cells
      {"WWWWW>WW", 10, 5, 3},        // in rows of 5: 4 + 4 + 4 + 2
      {"WW^WWW>WW", 10, 5, 1},
      // A redraw does not write a blank at a row's end: the row is short.
      {"aaaaaaaaa_aa", 10, 40, 1},
      {"aaaaaaaaa_aa", 10, 5, 2},
      // The unwritten blanks take no room; after the full row editline
      // leaves one empty before the break.
      {"aaaaa_____|a", 10, 5, 2},
      {"aaaaaaaaa>_aa", 10, 40, 0},  // typed, it was written
      {"aaaaaaaa__", 10, 40, 1},     // the cursor goes on to the next row
  };
  for (const auto& c : kCases) {
    Picture p = Cells(c.cells);
    EXPECT_EQ(RowsToCursor(p.cells, p.cursor, c.old_columns, c.new_columns),
              c.rows)
        << c.cells << " " << c.old_columns << " -> " << c.new_columns;
  }
}

TEST(RewrapTest, RowsKeptApartAreAnUpperBound) {
  struct {
    const char* cells;
    int old_columns, new_columns;
    int rows;
  } const kCases[] = {
      {"aaaaaaaaaaaaaaa", 10, 4, 4},   // rows 10 + 5: 3 + 2, cursor on the 5th
      {"aaaaaaaaaaaaaaa", 10, 6, 2},   // 10 -> 6 + 4, then 5 -> the 3rd row
      {"aaaaaaaaaaaaaaa", 10, 40, 1},  // rows stay apart
      {"aaaaaaaaaa", 10, 40, 1},       // the blank after the full row
      {"aa|aaa", 10, 4, 1},           {"WWWWWWW", 10, 5, 3},
  };
  for (const auto& c : kCases) {
    Picture p = Cells(c.cells);
    int apart =
        RowsToCursorRowsApart(p.cells, p.cursor, c.old_columns, c.new_columns);
    EXPECT_EQ(apart, c.rows)
        << c.cells << " " << c.old_columns << " -> " << c.new_columns;
    EXPECT_GE(apart,
              RowsToCursor(p.cells, p.cursor, c.old_columns, c.new_columns))
        << c.cells;
  }
}

}  // namespace
}  // namespace gitmsg
