// The bytes that turn what a terminal shows of a prompt and its answer into
// a new layout (layout.h). Pure. Rows are drawn whole, from their first
// column, with only CR, LF, cursor movement (CSI n A/B/C), erase (CSI K,
// CSI J) and reverse video on and off (CSI 7 m, CSI 27 m, layout.h): the
// terminal is never trusted to insert, delete or shift characters. Nothing
// above the prompt's first row is ever touched, but by Ctrl-L, which clears
// the window (CSI H, CSI 2 J). Every byte the line editor draws with comes
// from here, and so do the questions it asks the terminal, "where is the
// cursor" (CSI 6 n) and, once a run where a resize needs it, "who are you"
// (CSI > c, CSI c), and the bell; besides them it sends only bracketed
// paste's switches (terminal.h) and the text of a line it shows under the
// answer.
#ifndef GIT_MSG_EDITOR_PAINT_H_
#define GIT_MSG_EDITOR_PAINT_H_

#include <string>

#include "editor/layout.h"

namespace gitmsg {

// What is on the terminal: a layout drawn from the first column of the row
// the cursor was on when drawing began (the prompt's first row, row 0).
struct Shown {
  Layout layout;  // no rows: nothing drawn yet, the cursor at row 0
  // The furthest row drawn since row 0 was: every row up to it exists on
  // the terminal (moving down to it never scrolls). Once it is at least the
  // window's height less one, it is the window's last row, so the rows
  // above reached - (height - 1) have scrolled out of reach.
  int reached = 0;
  // The cell the cursor is in.
  int cursor_row = 0;
  int cursor_column = 0;
};

// Returns the bytes that change what `shown` says is on a terminal `height`
// rows high into `now`, drawing only the rows from the first that differs
// (or that can still be reached) on, and updates *shown to match.
std::string Paint(const Layout& now, int height, Shown* shown);

// Returns the bytes that move the cursor from where `shown` has it to the
// start of the row after the whole layout, and updates *shown to match.
std::string PastTheEnd(Shown* shown);

// The bytes PastTheEnd would return, leaving `shown` as it is.
std::string WayOut(const Shown& shown);

// Returns the bytes that move the cursor from where `shown` has it to
// `row`, `column` (row may lie past `shown->reached`: the rows are made with
// line feeds), and updates *shown to match.
std::string MoveTo(int row, int column, Shown* shown);

// Forgets what is shown: drawing starts anew from the first column of the
// cursor's row (CR).
std::string Forget(Shown* shown);

// Ctrl-L: the window cleared and the cursor at its top left (CSI H,
// CSI 2 J); nothing is shown any more.
std::string ClearWindow(Shown* shown);

// The questions the editor asks the terminal (terminal_query.h): where the
// cursor is, and who the terminal is (DA2, then DA1, which every terminal
// answers, so that one without the first is not waited for).
inline constexpr char kAskCursor[] = "\033[6n";
inline constexpr char kAskWho[] = "\033[>c\033[c";
// The bell: an edit refused (the answer is full).
inline constexpr char kBell[] = "\a";

// Erases from the cursor to the end of the window (CSI J).
std::string EraseBelow();

// Erases the cursor's row, the cursor at its start (CR, CSI K): where
// `shown` has it after PastTheEnd.
std::string EraseRow();

// Where what is shown cannot be told any more (a resize the terminal did
// not explain): the start of a new row, everything below it erased, and
// nothing shown there yet.
std::string StartBelow(Shown* shown);

// After a resize: `up` rows up from the cursor's row, to its first column,
// everything from there on erased (the rows drawn before it, as the
// terminal rewrapped them), and nothing shown there yet.
std::string EraseFromRowsUp(int up, Shown* shown);

// The row of the window's top, in the layout's rows, or 0: rows above it
// cannot be reached.
int FirstReachable(const Shown& shown, int height);

// Where the cursor is once the window is `columns` wide, counted from the
// prompt's first row: on a terminal that rewraps its lines (tmux, most
// emulators), which breaks each drawn row, a line of its own, anew at the
// new width; and on one that keeps rows as drawn (xterm, the Linux
// console), which cuts them and keeps the cursor inside the window.
struct AfterResize {
  int rewrap_rows;
  int rewrap_column;
  int keep_rows;
  int keep_column;
};
AfterResize WhereAfterResize(const Shown& shown, int columns);

}  // namespace gitmsg

#endif  // GIT_MSG_EDITOR_PAINT_H_
