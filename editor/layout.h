// Where a prompt and its answer go on a terminal of a given width: the rows
// and the cell the cursor is in. Pure: the same text and width always give
// the same rows, and the painter (paint.h) draws exactly these.
//
// Characters go left to right, CharWidth (common/unicode.h) columns each. A
// character that does not fit in what is left of a row starts the next one
// (so a wide character never straddles two rows); a combining mark stays
// with the character before it; a line feed in the answer starts a row; a
// tab is drawn as blanks up to the next multiple of 8 columns. When the
// cursor is after the last character of a line (of the answer, or of a line
// of a multi-line answer) and that filled its row, it stands at the start of
// an empty row of its own.
#ifndef GIT_MSG_EDITOR_LAYOUT_H_
#define GIT_MSG_EDITOR_LAYOUT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gitmsg {

struct Row {
  std::string text;  // the UTF-8 bytes drawn, blanks for tabs
  int width = 0;     // the columns they take: at most the layout's width
  // The width of each character in turn (1 or 2): what a terminal that
  // rewraps the row at another width goes by.
  std::vector<unsigned char> cells;

  bool operator==(const Row& other) const { return text == other.text; }
  bool operator!=(const Row& other) const { return text != other.text; }
};

struct Layout {
  std::vector<Row> rows;  // never empty once laid out
  int columns = 0;        // the width it was laid out for
  int cursor_row = 0;     // the cell the cursor is in
  int cursor_column = 0;  // below `columns`
};

// The narrowest width laid out: below it, this width is used.
inline constexpr int kMinColumns = 2;

// Reverse video on and off: the only attribute drawn. A row that holds
// marked characters turns it on before the first and off after the last,
// so that no erase or later row is ever drawn with it.
inline constexpr std::string_view kMarkOn = "\033[7m";
inline constexpr std::string_view kMarkOff = "\033[27m";

// Lays `prompt` and then `answer` out `columns` wide, the cursor before
// answer[cursor] (or after the last character), which is never a mark that
// joins the character before it (answer.h keeps the cursor so). The
// characters of the answer from answer[marked_from] on are marked (drawn
// in reverse video). Without `joins`, for a terminal that draws the emoji
// of a ZWJ sequence each on its own (its width learnt), a character after
// a zero-width joiner takes its own columns.
Layout LayOut(std::u32string_view prompt, std::u32string_view answer,
              size_t cursor, int columns,
              size_t marked_from = std::u32string_view::npos,
              bool joins = true);

// True iff `text` holds a ZWJ sequence that joins two characters into one
// (a family of emoji): where terminals disagree on the width. The first
// such sequence is put in *sequence when given.
bool HasJoinedSequence(std::u32string_view text,
                       std::u32string* sequence = nullptr);

// The first character of a one-line `answer` that ends past `columns`
// columns (by CharWidth, a user-perceived character as wide as its first
// character), or answer.size() when it all fits; 0 when `columns` is 0 or
// less.
size_t PastColumns(std::u32string_view answer, int columns);

// Where a cursor at column `column` of `row` goes when a terminal that
// rewraps its lines takes the row, a line of its own, to `columns`: the
// rows down from the row's first, and the column (a cursor after a full
// row's last cell stays on it, in its last column, as terminals report it).
struct Cell {
  int row;
  int column;
};
Cell Rewrapped(const Row& row, int column, int columns);

// The rows `row` takes once a terminal that rewraps its lines takes it to
// `columns` (at least 1).
int RewrappedRows(const Row& row, int columns);

// `entries` listed in columns `columns` wide, as bash lists completions:
// down each column, two blanks at least between columns; each row ended by
// CR LF.
std::string ListInColumns(const std::vector<std::string>& entries, int columns);

}  // namespace gitmsg

#endif  // GIT_MSG_EDITOR_LAYOUT_H_
