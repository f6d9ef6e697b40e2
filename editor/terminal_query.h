// The editor's questions to the terminal, and what it learns from them once
// a run: where the cursor is after a resize (so whether the terminal
// rewrapped its rows), who the terminal is where only that tells, how wide
// it draws a ZWJ sequence, and whether the header's part past its columns
// may be marked. Every question is asked one way: sent (paint.h's
// kAskCursor, kAskWho), counted as owed, and waited for until a deadline,
// longer for a terminal that has answered before; keys typed meanwhile keep
// their turn, and the answers come as TerminalAnswers, never as keys.
#ifndef GIT_MSG_EDITOR_TERMINAL_QUERY_H_
#define GIT_MSG_EDITOR_TERMINAL_QUERY_H_

#include <optional>
#include <string>

#include "editor/input_queue.h"
#include "editor/layout.h"
#include "editor/screen.h"
#include "editor/terminal.h"

namespace gitmsg {

class TerminalQuery {
 public:
  // How long an answer still owed when the questions end is waited for: a
  // slow link (ssh) answers in a few hundred milliseconds, and a late answer
  // would reach whoever reads the terminal next.
  static constexpr int kDrainMs = 1000;

  // None is owned; all outlive the query.
  TerminalQuery(Terminal* terminal, InputQueue* input, Screen* screen)
      : terminal_(terminal), input_(input), screen_(screen) {}

  // The window changed size: the terminal has either rewrapped the rows
  // drawn or kept them as they were. Once a storm of resizes is over (no
  // resize for a moment: nothing is painted meanwhile), the terminal is
  // asked where the cursor is, and the answer tells which; the screen then
  // erases what is shown and draws anew at the new size (Screen::Resized).
  // A terminal that does not answer gets everything drawn anew below.
  void SeeResize();

  // Whether a ZWJ sequence is drawn one emoji wide (layout.h): where
  // terminals disagree (one emoji's columns, or each emoji's), the terminal
  // is asked once a run, when `answer` first holds one to be shown: drawn
  // on a row of its own below the answer, the cursor's column after it
  // tells, and the row is erased again. Without an answer, one emoji wide,
  // as most terminals draw it.
  void LearnJoins(const std::u32string& answer);
  bool joins() const { return joins_.value_or(true); }

  // True iff the part of a header past its columns may be marked: NO_COLOR
  // is not set (or empty), and the terminal's terminfo entry, where there
  // is one, has reverse video. Looked up once, at the first call.
  bool Marks();

  // Reads the answers still owed, for kDrainMs at most.
  void Drain() { input_->DrainReports(kDrainMs); }

 private:
  // Sends `question` (`count` answers owed) and waits for an answer of
  // `kind`: with `last`, the last of those owed (answers owed to earlier
  // questions come first), else the first of that kind.
  std::optional<TerminalAnswer> Ask(const char* question, int count,
                                    TerminalAnswer::Kind kind, bool last);
  // Where the cursor is: the cell, from 0, in a window `columns` wide.
  std::optional<Cell> Cursor(int columns);
  // Asks who the terminal is, once a run, where only that tells whether it
  // rewraps its rows, and tells the screen.
  void LearnKind();

  Terminal* terminal_;
  InputQueue* input_;
  Screen* screen_;
  std::optional<bool> marks_;  // Marks(), once looked up
  bool asked_who_ = false;     // LearnKind asked the terminal
  std::optional<bool> joins_;  // a ZWJ sequence is drawn one emoji wide
  bool probed_ = false;        // LearnJoins asked the terminal
};

}  // namespace gitmsg

#endif  // GIT_MSG_EDITOR_TERMINAL_QUERY_H_
