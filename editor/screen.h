// What the terminal shows of a prompt and its answer (the rows drawn),
// against what it should show (the desired layout, handed in): painting
// brings the one up to the other, drawing only the rows that differ. It
// knows the window's size and, once a resize has told, whether the terminal
// rewraps its rows or keeps them as drawn. Every byte it writes comes from
// paint.h.
#ifndef GIT_MSG_EDITOR_SCREEN_H_
#define GIT_MSG_EDITOR_SCREEN_H_

#include <optional>
#include <string>

#include "editor/layout.h"
#include "editor/paint.h"
#include "editor/terminal.h"

namespace gitmsg {

class Screen {
 public:
  explicit Screen(Terminal* terminal) : terminal_(terminal) {}

  int columns() const { return columns_; }
  int height() const { return height_; }
  // Learns the window's size now.
  void TakeSize();

  // The desired layout changed: it is painted at the next Update, so that
  // a burst of keys is drawn once.
  void Invalidate() { invalid_ = true; }
  bool invalid() const { return invalid_; }
  // Paints `desired` over what is shown, and makes the cursor's way past
  // it the terminal's way out.
  void Update(const Layout& desired);

  // Forgets what is shown: drawing starts anew from the cursor's row.
  void Forget();
  // Ctrl-L: the window cleared, drawing anew from its top.
  void Clear();
  // The cursor on the row after all that is shown.
  void MoveBelow();
  // `rows` (each ended by CR LF, nothing in them that acts on the terminal)
  // below all that is shown, then drawing anew below them.
  void WriteBelow(const std::string& rows);
  // Everything shown erased, from the first row that can be reached, for
  // another program to draw from there; nothing is shown any more.
  void EraseForOthers();

  // A probe: `text` drawn at the start of a new row below all that is
  // shown, for the terminal to say where the cursor then is; EndProbe
  // erases it again.
  void Probe(const std::string& text);
  void EndProbe();

  // Where the cursor would be, were the window `columns` wide now.
  AfterResize Predict(int columns) const {
    return WhereAfterResize(shown_, columns);
  }
  // True iff `cursor` (0-based) is inside a window of `size` and in the
  // cell `after` predicts for one kind of terminal or the other.
  static bool Explains(const Cell& cursor, const AfterResize& after,
                       const Terminal::Size& size);
  // True iff the cursor at `cursor` cannot tell whether the terminal
  // rewraps its rows or keeps them (it is in the cell both would put it
  // in), the two would mean different rows, and no resize has told.
  bool Undecided(const AfterResize& after, const Cell& cursor) const;
  // Whether a terminal keeps its rows as drawn on a resize (xterm), or
  // rewraps them (tmux, VTE, kitty), by its answer to "who are you" (DA2,
  // "ESC [ > c": ">41;390;0"); nullopt for one not in the table.
  static std::optional<bool> KeepsRows(const std::string& id);
  // The terminal is known to keep its rows, or to rewrap them.
  void KnowKind(bool keeps) {
    rewrap_ = keeps ? Rewrap::kKeeps : Rewrap::kRewraps;
  }

  // The window is `size` now; the terminal put the cursor at `cursor`
  // (0-based), or did not say. What is shown is erased from the prompt's
  // first row (after `after`, for the kind of terminal the cursor tells),
  // and drawing starts anew there; where the cursor is in neither predicted
  // cell, or unknown, nothing above its row is erased.
  void Resized(const Terminal::Size& size, const AfterResize& after,
               const std::optional<Cell>& cursor);

 private:
  // What a resize does to the rows already drawn, once learnt.
  enum class Rewrap { kUnknown, kRewraps, kKeeps };

  Terminal* terminal_;
  Shown shown_;
  int columns_ = 80;
  int height_ = 24;
  Rewrap rewrap_ = Rewrap::kUnknown;
  bool invalid_ = false;
};

}  // namespace gitmsg

#endif  // GIT_MSG_EDITOR_SCREEN_H_
