// Where a terminal puts the cursor when its width changes under a prompt
// and the line being edited, so that the editor can go back to the prompt's
// first row and draw everything anew. A terminal that rewraps (tmux, and
// most emulators) keeps each run of rows that it wrapped itself together as
// one line and breaks it again at the new width, the cursor on the same
// cell; rows that were ended by a line feed stay apart.
#ifndef GIT_MSG_QUESTIONNAIRE_REWRAP_H_
#define GIT_MSG_QUESTIONNAIRE_REWRAP_H_

#include <cstddef>
#include <vector>

namespace gitmsg {

// One character of the prompt or the line.
struct Cell {
  int width;  // in columns, 0 to 2; or kLineBreak
  // Drawn as typed at the end of the line: where it did not fit on a row,
  // the row was padded out and the terminal wrapped it itself. Otherwise it
  // was drawn by a redraw, which goes to the next row with a line feed.
  bool typed = false;
  // A blank: a redraw leaves blanks at the end of a row unwritten.
  bool blank = false;
};
inline constexpr int kLineBreak = -1;

// The rows from the prompt's first row to the cursor's, which is before
// cells[cursor] (or after the last), once `cells`, drawn `old_columns` wide
// by editline, are rewrapped to `new_columns`. A row written up to its last
// column, or padded out, runs on into the next; a line break, or a row left
// short by a redraw (blanks at its end are not written), ends a line. After
// a row written in full editline writes a blank on the next to make the
// terminal wrap, where nothing else goes. A cursor after the last cell of a
// line that fills its last row stays on that row.
int RowsToCursor(const std::vector<Cell>& cells, size_t cursor, int old_columns,
                 int new_columns);

// The same with every row kept apart: the most rows there can be, whatever
// rows the terminal joined. For a line edited in place, whose rows editline
// may have ended with line feeds anywhere.
int RowsToCursorRowsApart(const std::vector<Cell>& cells, size_t cursor,
                          int old_columns, int new_columns);

}  // namespace gitmsg

#endif  // GIT_MSG_QUESTIONNAIRE_REWRAP_H_
