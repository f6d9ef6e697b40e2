#include "editor/terminal_query.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>

#include "common/unicode.h"
#include "editor/paint.h"
#include "editor/terminfo.h"

namespace gitmsg {
namespace {

// How long the terminal has to answer; one that has answered before (so it
// does answer, if slowly: a busy machine, ssh) gets as long as the answers
// owed at the end.
constexpr int kAnswerWaitMs = 100;
// The questions asked after one resize, at most, while the answers name a
// cell no terminal would have put the cursor in; and how long a resize
// told late is waited for meanwhile.
constexpr int kMaxReportTries = 4;
constexpr int kLateResizeMs = 300;
// A resize is seen to once no other has come for this long.
constexpr int kResizeSettleMs = 300;

// Waits until no resize has come for kResizeSettleMs.
void WaitForResizesToStop(int in_fd) {
  for (;;) {
    int ready;
    {
      Terminal::InterestBlocked blocked;
      ready = Terminal::WaitForInput(in_fd, kResizeSettleMs);
    }
    if (ready < 0 && Terminal::TakeResized()) continue;
    return;
  }
}

// Waits a moment for a resize told late; true iff one came.
bool LateResize() {
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(kLateResizeMs);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) return false;
    Terminal::InterestBlocked blocked;
    if (Terminal::TakeResized()) return true;
    if (Terminal::WaitForInput(-1, static_cast<int>(left)) == 0) {
      return Terminal::TakeResized();
    }
  }
}

}  // namespace

std::optional<TerminalAnswer> TerminalQuery::Ask(const char* question,
                                                 int count,
                                                 TerminalAnswer::Kind kind,
                                                 bool last) {
  terminal_->Write(question);
  input_->Asked(count);
  auto deadline =
      std::chrono::steady_clock::now() +
      std::chrono::milliseconds(input_->answers() ? kDrainMs : kAnswerWaitMs);
  std::optional<TerminalAnswer> answer;
  do {
    answer = input_->WaitForAnswer(kind, deadline);
  } while (last && answer && input_->owed() > 0);
  return answer;
}

std::optional<Cell> TerminalQuery::Cursor(int columns) {
  std::optional<TerminalAnswer> report =
      Ask(kAskCursor, 1, TerminalAnswer::kCursor, /*last=*/true);
  if (!report) return std::nullopt;
  // A cursor after a full row's last character waits there to wrap; tmux
  // (3.4 on) then names the column past the last, others the last: both
  // mean the last.
  return Cell{report->row - 1,
              std::min(report->column, std::max(columns, 1)) - 1};
}

void TerminalQuery::SeeResize() {
  Terminal::Size size;
  AfterResize after;
  std::optional<Cell> cursor;
  // A storm of resizes (a window dragged) is seen to once, at its last
  // size: until it is over nothing is painted, so what is on the terminal
  // is still the rows drawn before it, rewrapped by the terminal at the
  // size it ends at.
  int asked = 0;
  for (bool settled = false; !settled;) {
    WaitForResizesToStop(terminal_->in_fd());
    size = terminal_->WindowSize();
    if (size.columns == screen_->columns() && size.rows == screen_->height()) {
      return;
    }
    // What is on the terminal counts, not what is still to be painted:
    // painting it now would be at the old width.
    after = screen_->Predict(size.columns);
    cursor = Cursor(size.columns);
    // Resized again while the terminal answered: the answer may tell of
    // either size, so the question is asked anew. So it is when the cell
    // it names is where neither kind of terminal would have put the
    // cursor, and another resize follows soon: the terminal's screen was
    // ahead of the size it told (tmux tells its programs of a resize up to
    // a quarter of a second late, and only of the last of a storm).
    settled = !Terminal::TakeResized();
    if (settled && cursor && ++asked < kMaxReportTries &&
        !Screen::Explains(*cursor, after, size) && LateResize()) {
      settled = false;
    }
  }
  if (cursor && screen_->Undecided(after, *cursor)) LearnKind();
  screen_->Resized(size, after, cursor);
}

void TerminalQuery::LearnKind() {
  if (asked_who_) return;
  asked_who_ = true;
  // DA2, then DA1, which every terminal answers: two answers owed.
  std::optional<TerminalAnswer> who =
      Ask(kAskWho, 2, TerminalAnswer::kWho, /*last=*/false);
  if (!who) return;
  if (std::optional<bool> keeps = Screen::KeepsRows(who->who)) {
    screen_->KnowKind(*keeps);
  }
}

void TerminalQuery::LearnJoins(const std::u32string& answer) {
  std::u32string sequence;
  if (joins_ || probed_ || !HasJoinedSequence(answer, &sequence)) return;
  probed_ = true;
  std::string text = EncodeUtf8(sequence);
  screen_->Probe(text);
  std::optional<Cell> cursor = Cursor(screen_->columns());
  screen_->EndProbe();
  if (!cursor) return;
  int split = 0;
  for (char32_t c : sequence) split += CharWidth(c);
  if (cursor->column == DisplayWidth(text)) joins_ = true;
  if (cursor->column == split) joins_ = false;
}

bool TerminalQuery::Marks() {
  if (!marks_) {
    const char* no_color = getenv("NO_COLOR");
    const char* term = getenv("TERM");
    marks_ =
        (no_color == nullptr || *no_color == '\0') &&
        HasReverseVideo(term != nullptr ? term : "", TerminfoDirs()) != false;
    if (*marks_) terminal_->DrawsMarks();
  }
  return *marks_;
}

}  // namespace gitmsg
