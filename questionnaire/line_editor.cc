// The loop that ties the editor's parts together: keys (keys.h) change the
// answer (answer.h), which is laid out (layout.h) and painted (paint.h) on
// the terminal (terminal.h); the offers, the fill, pastes, resizes, Ctrl-Z
// and the external editor are handled here.
#include "questionnaire/line_editor.h"

#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/trim.h"
#include "common/unicode.h"
#include "questionnaire/answer.h"
#include "questionnaire/input_queue.h"
#include "questionnaire/keys.h"
#include "questionnaire/layout.h"
#include "questionnaire/offers.h"
#include "questionnaire/paint.h"
#include "questionnaire/paste.h"
#include "questionnaire/terminal.h"
#include "questionnaire/terminfo.h"
#include "system/signals.h"

namespace gitmsg {
namespace {

// How long the terminal has to say where the cursor is, after a resize; one
// that has answered before (so it does answer, if slowly: a busy machine,
// ssh) gets as long as the answers owed at the end.
constexpr int kReportWaitMs = 100;
// The questions asked after one resize, at most, while the answers name a
// cell no terminal would have put the cursor in; and how long a resize
// told late is waited for meanwhile.
constexpr int kMaxReportTries = 4;
constexpr int kLateResizeMs = 300;
// A resize is seen to once no other has come for this long.
constexpr int kResizeSettleMs = 300;
// How long a report still owed when the questions end is waited for: a
// slow link (ssh) answers in a few hundred milliseconds, and a late answer
// would reach whoever reads the terminal next.
constexpr int kReportDrainMs = 1000;
constexpr char kPasteCut[] =
    "git-msg: the paste did not end, and was cut here\r\n";
constexpr char kAskCursor[] = "\033[6n";
constexpr char kEditorProblem[] = "There was a problem with the editor\r\n";

// What a resize does to the rows already drawn, once learnt.
enum class Rewrap { kUnknown, kRewraps, kKeeps };

class LineEditor : public AnswerSource {
 public:
  LineEditor(InputReader* reader, int out_fd, const struct termios& found,
             InterruptKeys interrupt_keys)
      : reader_(reader),
        terminal_(reader->fd(), out_fd, found),
        input_(reader->fd()),
        interrupt_keys_(interrupt_keys) {}
  ~LineEditor() override { Finished(); }
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  bool Start() {
    std::string typed_ahead;
    reader_->TakeBuffered(&typed_ahead);
    input_.Unread(typed_ahead);
    return terminal_.Take();
  }

  void Finished() override {
    if (!terminal_.held()) return;
    input_.DrainReports(kReportDrainMs);
    terminal_.GiveBack();
  }

  bool edits() const override { return true; }
  bool ended() const override { return ended_; }
  int interrupted() const override { return interrupted_; }
  const std::string& unfinished() const override { return unfinished_; }

  void EndInterrupted() override {
    Finished();
    if (interrupted_ == SIGQUIT) return;  // the caller exits with 131
    if (by_key_ && interrupt_keys_ == InterruptKeys::kReturn) return;
    // Ctrl-C: the whole process group, as the terminal would have sent it
    // (git under `git msg` too). Any other signal came from outside.
    if (by_key_) {
      kill(0, interrupted_);
    } else {
      EndBySignal(interrupted_);
    }
  }

  void UseExternalEditor(ExternalEdit edit) override {
    edit_ = std::move(edit);
  }

  void WhenWaiting(std::function<void()> task) override {
    when_waiting_ = std::move(task);
  }

  bool ReadAnswer(std::string_view prompt, const Suggestions& suggestions,
                  std::ostream& out, std::string* line) override {
    line->clear();
    if (ended_) return false;
    out.flush();
    if (!terminal_.held() && !terminal_.Take()) {
      ended_ = true;
      return false;
    }
    prompt_ = DecodeUtf8Text(prompt);
    // A new answer, with the kill buffer of the last one.
    std::u32string killed = answer_.killed();
    answer_ = Answer();
    answer_.set_killed(std::move(killed));
    multi_line_ = suggestions.multi_line;
    check_ = suggestions.check;
    refuse_ = suggestions.refuse;
    mark_past_ =
        suggestions.mark_past && Marks() ? suggestions.mark_past : std::nullopt;
    warned_ = false;
    offers_ = Offers(suggestions);
    Terminal::NoticingResizes resizes;
    Terminal::NoticingEndings endings;
    terminal_.Paste(true);
    TakeSize();
    DrawAnew();
    Flush();
    if (when_waiting_) {
      std::function<void()> task = std::move(when_waiting_);
      when_waiting_ = nullptr;
      task();
    }
    if (suggestions.fill) {
      std::string text = suggestions.fill();
      if (!text.empty() && IsShowable(text, multi_line_)) {
        answer_.Set(DecodeUtf8Text(text));
        Redraw();
      }
    }
    std::optional<std::string> taken = Edit();
    terminal_.Paste(false);
    // A signal from outside noted but not yet seen to (it came with the end
    // of input, while the external editor ran, or with the last key) still
    // stops the questions.
    if (interrupted_ == 0) {
      if (int sig = Terminal::TakeEnding()) {
        Interrupt(sig, /*by_key=*/false);
        taken.reset();
      }
    }
    if (!taken) {
      ended_ = true;
      return false;
    }
    *line = std::move(*taken);
    return true;
  }

 private:
  // Reads keys and acts on them until the answer is taken (returned) or
  // input ends (nullopt).
  std::optional<std::string> Edit() {
    for (;;) {
      if (ended_) return std::nullopt;  // interrupted
      InputQueue::Event event =
          input_.Next(-1, /*signals=*/true, [this] { Flush(); });
      switch (event.kind) {
        case InputQueue::Event::kEnding:
          Interrupt(event.signal, /*by_key=*/false);
          continue;
        case InputQueue::Event::kContinued:
          // Back from a stop that came from outside (the terminal was
          // given back meanwhile): the editing modes again, and everything
          // drawn anew on the rows the shell left.
          if (TakeBack()) DrawAnew();
          continue;
        case InputQueue::Event::kResized:
          Resized();
          continue;
        case InputQueue::Event::kKey:
          break;
        default:  // the end of input
          Leave();
          return std::nullopt;
      }
      const std::optional<Key>& key = event.key;
      switch (key->code) {
        case KeyCode::kEnter:
          if (Acceptable()) return Take();
          break;
        case KeyCode::kDeleteOrEnd:
          if (answer_.text().empty()) {
            Leave();
            return std::nullopt;
          }
          if (answer_.Delete()) Redraw();
          break;
        case KeyCode::kPaste:
          if (key->cut) {
            PastedCut(key->text);
          } else if (Pasted(key->text) && Acceptable()) {
            return Take();
          }
          break;
        case KeyCode::kExternalEdit:
          if (EditExternally() && Acceptable()) return Take();
          if (ended_) return std::nullopt;
          break;
        default:
          Act(*key);
          break;
      }
      if (ended_) return std::nullopt;  // the terminal could not be had back
    }
  }

  // The keys that edit, move, recall or stop.
  void Act(const Key& key) {
    if (std::optional<bool> edited = ApplyKey(key, &answer_)) {
      if (*edited) Redraw();
      return;
    }
    bool changed = false;
    switch (key.code) {
      case KeyCode::kRedraw:
        terminal_.Write(ClearWindow(&shown_));
        DrawAnew();
        return;
      case KeyCode::kUp:
      case KeyCode::kDown:
        changed = Walk(key.code == KeyCode::kUp ? 1 : -1);
        break;
      case KeyCode::kComplete:
        Complete();
        return;
      case KeyCode::kInterrupt:
        Interrupt(SIGINT, /*by_key=*/true);
        return;
      case KeyCode::kQuit:
        Interrupt(SIGQUIT, /*by_key=*/true);
        return;
      case KeyCode::kSuspend:
        Stop(SIGTSTP);
        return;
      case KeyCode::kCursorReport:  // one that came after its wait
        input_.AnsweredLate();
        return;
      default:
        return;
    }
    if (changed) Redraw();
  }

  // The answer as shown, taken: redrawn trimmed, as it will be committed,
  // and the cursor on the row after it.
  std::string Take() {
    std::string text = answer_.Utf8();
    std::string_view trimmed = TrimSpace(text);
    if (trimmed.size() != text.size()) {
      answer_.Set(DecodeUtf8Text(trimmed));
      Redraw();
    }
    Leave();
    return std::string(trimmed);
  }

  // The cursor on the row after the whole answer.
  void Leave() {
    Flush();
    terminal_.Write(PastTheEnd(&shown_));
  }

  // Lays the prompt and the answer out at the window's width now.
  Layout Now() const {
    size_t marked_from = mark_past_ ? PastColumns(answer_.text(), *mark_past_)
                                    : std::u32string::npos;
    return LayOut(prompt_, answer_.text(), answer_.cursor(), columns_,
                  marked_from);
  }

  // True iff the part of a header past its columns may be marked: NO_COLOR
  // is not set (or empty), and the terminal's terminfo entry, where there
  // is one, has reverse video. Looked up once, at the first prompt that
  // marks.
  bool Marks() {
    if (!marks_) {
      const char* no_color = getenv("NO_COLOR");
      const char* term = getenv("TERM");
      marks_ =
          (no_color == nullptr || *no_color == '\0') &&
          HasReverseVideo(term != nullptr ? term : "", TerminfoDirs()) != false;
      if (*marks_) terminal_.DrawsMarks();
    }
    return *marks_;
  }

  // Draws the prompt and the answer from the cursor's row on, as new.
  void DrawAnew() {
    terminal_.Write(Forget(&shown_));
    Redraw();
  }

  // The answer changed: the terminal is brought up to date before the next
  // wait for a key, so a burst of keys (typed ahead, pasted) is drawn once.
  void Redraw() { dirty_ = true; }

  // Brings the terminal up to date with the answer now.
  void Flush() {
    if (!dirty_) return;
    dirty_ = false;
    std::string bytes = Paint(Now(), height_, &shown_);
    terminal_.Write(bytes);
    terminal_.SetWayOut(WayOut(shown_));
  }

  // Ctrl-C, Ctrl-\, or a signal from outside (Terminal::kNoticedEndings):
  // the questions stop, with the
  // line being typed handed back (unfinished()), and the program ends by
  // the signal once the caller has kept what it wants (EndInterrupted). A
  // signal the caller of this program ignored does nothing.
  void Interrupt(int sig, bool by_key) {
    bool raises = !by_key || interrupt_keys_ == InterruptKeys::kRaise;
    if (raises && IgnoredByCaller(sig)) return;
    unfinished_ = answer_.Utf8();
    interrupted_ = sig;
    by_key_ = by_key;
    ended_ = true;
    Leave();
  }

  // Stops the program by `sig` (Ctrl-Z) as the terminal would have:
  // the whole process group, once the answer is left and the terminal given
  // back. Comes back, drawn anew, when continued or when the signal is
  // ignored.
  void Stop(int sig) {
    if (IgnoredByCaller(sig)) return;
    Leave();
    terminal_.GiveBack();
    kill(0, sig);
    // Continued (`fg`), or the signal was not taken.
    if (TakeBack()) DrawAnew();
  }

  // Takes the terminal again after it was given back (a stop, the external
  // editor): the editing modes, bracketed paste, the window's size now.
  // Returns false, and input counts as ended, when it cannot be had back.
  bool TakeBack() {
    Terminal::TakeContinued();
    if (!terminal_.Take()) {
      ended_ = true;
      return false;
    }
    terminal_.Paste(true);
    TakeSize();
    return true;
  }

  void TakeSize() {
    Terminal::Size size = terminal_.WindowSize();
    columns_ = size.columns;
    height_ = size.rows;
  }

  // Up (+1) or Down (-1) through the offers; the line typed comes back
  // below the newest.
  bool Walk(int step) {
    std::optional<std::u32string> text = offers_.Walk(step, answer_.text());
    if (!text) return false;
    answer_.Set(*text);
    return true;
  }

  // Tab: completes the text before the cursor, or lists the matches.
  void Complete() {
    Offers::Completion completion = offers_.Complete(
        EncodeUtf8(answer_.text().substr(0, answer_.cursor())));
    if (!completion.insert.empty()) {
      answer_.Insert(DecodeUtf8Text(completion.insert));
      Redraw();
    } else if (!completion.matches.empty()) {
      ShowUnder(ListInColumns(completion.matches, columns_));
    }
  }

  // True iff the answer may be taken: the prompt's refusal has nothing to
  // say of it, and its check nothing either or has said it once (each
  // shown under the answer, which then stays open).
  bool Acceptable() {
    std::string trimmed(TrimSpace(answer_.Utf8()));
    if (refuse_) {
      std::string said = refuse_(trimmed);
      if (!said.empty()) {
        ShowUnder(said + "\r\n");
        return false;
      }
    }
    if (!check_ || warned_) return true;
    std::string said = check_(trimmed);
    if (said.empty()) return true;
    warned_ = true;
    ShowUnder(said + "\r\n");
    return false;
  }

  // Writes `rows` (each ended by CR LF, nothing in them that acts on the
  // terminal) under the answer, then the prompt and the answer again below.
  void ShowUnder(const std::string& rows) {
    Flush();
    terminal_.Write(PastTheEnd(&shown_) + rows);
    DrawAnew();
  }

  // A bracketed paste. Where the answer may span lines and the paste holds
  // a line break, it goes in at the cursor and the answer is taken at once:
  // returns true. Elsewhere its first line goes in as typed, and each line
  // after it answers the next question, as if typed and ended with Enter.
  bool Pasted(const std::string& pasted) {
    std::string clean = CleanPaste(pasted);
    if (multi_line_ && clean.find('\n') != std::string::npos) {
      answer_.Insert(DecodeUtf8Text(clean));
      Redraw();
      return true;
    }
    std::u32string text = DecodeUtf8Text(clean);
    if (!multi_line_) std::replace(text.begin(), text.end(), U'\t', U' ');
    size_t end = text.find(U'\n');
    answer_.Insert(std::u32string_view(text).substr(0, end));
    Redraw();
    if (end == std::u32string::npos) return false;
    std::vector<Key> typed;
    for (size_t i = end; i < text.size(); ++i) {
      if (text[i] == U'\n') {
        typed.push_back(Key{KeyCode::kEnter});
      } else {
        Key key{KeyCode::kCharacter};
        key.character = text[i];
        typed.push_back(std::move(key));
      }
    }
    input_.PushFront(typed);
    return false;
  }

  // A paste that was cut (its end never came): what came goes in at the
  // cursor as text, its line breaks too where the answer may span lines
  // (never as Enter), and a line under the answer says so.
  void PastedCut(const std::string& pasted) {
    std::u32string text = DecodeUtf8Text(CleanPaste(pasted));
    if (!multi_line_) {
      std::replace(text.begin(), text.end(), U'\t', U' ');
      std::replace(text.begin(), text.end(), U'\n', U' ');
    }
    answer_.Insert(text);
    Redraw();
    ShowUnder(kPasteCut);
  }

  // Ctrl-X Ctrl-E, where the answer may span lines: the answer in the
  // person's editor, with the terminal as it was found. Returns true when
  // the editor saved an answer, which is then shown under the prompt and
  // taken; otherwise the line stays as it was and a line says so.
  bool EditExternally() {
    if (!multi_line_ || !edit_) return false;
    std::string typed = answer_.Utf8();
    Flush();
    // The prompt and the answer go: the editor's screen starts here, and the
    // answer comes back once, under the prompt.
    std::string away = MoveTo(FirstReachable(shown_, height_), 0, &shown_);
    terminal_.Write(away + EraseBelow());
    terminal_.GiveBack();
    std::optional<std::string> saved = edit_(typed);
    if (!TakeBack()) return false;
    if (!saved) terminal_.Write(std::string("\r") + kEditorProblem);
    if (saved) answer_.Set(DecodeUtf8Text(CleanPaste(*saved)));
    DrawAnew();
    return saved.has_value();
  }

  // The window changed size: the terminal has either rewrapped the rows
  // drawn or kept them as they were. It is asked where the cursor is, and
  // the answer tells which: the cursor
  // goes to the prompt's first row, and everything is drawn anew at the new
  // width. A terminal that does not answer gets everything drawn anew below,
  // and nothing above is erased.
  void Resized() {
    Terminal::Size size;
    AfterResize after;
    std::optional<Key> report;
    // A storm of resizes (a window dragged) is seen to once, at its last
    // size: until it is over nothing is painted, so what is on the terminal
    // is still the rows drawn before it, rewrapped by the terminal at the
    // size it ends at.
    int asked = 0;
    for (bool settled = false; !settled;) {
      for (;;) {
        int ready;
        {
          Terminal::InterestBlocked blocked;
          ready = Terminal::WaitForInput(terminal_.in_fd(), kResizeSettleMs);
        }
        if (ready < 0 && Terminal::TakeResized()) continue;
        break;
      }
      size = terminal_.WindowSize();
      if (size.columns == columns_ && size.rows == height_) return;
      // What is on the terminal counts, not what is still to be painted:
      // painting it now would be at the old width.
      after = WhereAfterResize(shown_, size.columns);
      terminal_.Write(kAskCursor);
      input_.Asked();
      // Answers still owed to earlier questions come first: only the last
      // one tells where the cursor is now.
      auto deadline = std::chrono::steady_clock::now() +
                      std::chrono::milliseconds(
                          input_.answers() ? kReportDrainMs : kReportWaitMs);
      report.reset();
      while (input_.owed() > 0) {
        report = input_.WaitForReport(deadline);
        if (!report) break;
      }
      // Resized again while the terminal answered: the answer may tell of
      // either size, so the question is asked anew. So it is when the
      // cell it names is where neither kind of terminal would have put the
      // cursor, and another resize follows soon: the terminal's screen was
      // ahead of the size it told (tmux tells its programs of a resize up
      // to a quarter of a second late, and only of the last of a storm).
      settled = !Terminal::TakeResized();
      if (settled && report && ++asked < kMaxReportTries &&
          !Explains(*report, after, size) && LateResize()) {
        settled = false;
      }
    }
    columns_ = size.columns;
    height_ = size.rows;
    int up;
    if (!report) {
      terminal_.Write(StartBelow(&shown_));
      DrawAnew();
      return;
    }
    int row = report->row - 1;
    int column = report->column - 1;
    bool rewrap_fits = column == after.rewrap_column;
    bool keep_fits = column == after.keep_column;
    // Where the cursor is tells the two apart when its column differs; when
    // it does not, the terminal does as it did before, and the one first
    // met is taken to rewrap, as most do.
    Rewrap kind = rewrap_;
    if (rewrap_fits != keep_fits) {
      kind = rewrap_fits ? Rewrap::kRewraps : Rewrap::kKeeps;
      rewrap_ = kind;
    }
    up = kind == Rewrap::kKeeps ? after.keep_rows : after.rewrap_rows;
    up = std::min(up, row);  // rows above the window are out of reach
    // In neither cell: what is on the terminal is not what was painted (a
    // resize came while the terminal drew it), so where the prompt starts
    // is unknown. Nothing above the cursor's row is erased; the prompt and
    // the answer are drawn anew from there.
    if (!rewrap_fits && !keep_fits) up = 0;
    terminal_.Write(EraseFromRowsUp(up, &shown_));
    Redraw();
  }

  // True iff the cursor cell in `report` (1-based) is inside a window of
  // `size` and where a terminal of one kind or the other puts it.
  static bool Explains(const Key& report, const AfterResize& after,
                       const Terminal::Size& size) {
    int column = report.column - 1;
    return report.row <= size.rows && column < size.columns &&
           (column == after.rewrap_column || column == after.keep_column);
  }

  // Waits a moment for a resize told late; true iff one came.
  static bool LateResize() {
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

  InputReader* reader_;
  Terminal terminal_;
  InputQueue input_;
  InterruptKeys interrupt_keys_;
  bool ended_ = false;      // input ended: every later answer is absent
  int interrupted_ = 0;     // the signal that stopped the questions, or 0
  bool by_key_ = false;     // ... typed as a key (Ctrl-C, Ctrl-\)
  std::string unfinished_;  // the line being typed then
  std::function<void()> when_waiting_;
  ExternalEdit edit_;

  // The question being asked.
  std::u32string prompt_;
  Answer answer_;
  bool multi_line_ = false;
  Check check_;   // the prompt's, or none
  Check refuse_;  // the prompt's, or none
  // Where the answer's characters start to be marked (answer_source.h).
  std::optional<int> mark_past_;
  std::optional<bool> marks_;  // Marks(), once looked up
  bool warned_ = false;        // check_ has shown its line for this answer
  Offers offers_;

  // The screen.
  Shown shown_;
  int columns_ = 80;
  int height_ = 24;
  Rewrap rewrap_ = Rewrap::kUnknown;
  bool dirty_ = false;  // the answer changed since it was last painted
};

}  // namespace

std::unique_ptr<AnswerSource> OpenLineEditor(InputReader* reader, int out_fd,
                                             InterruptKeys interrupt_keys) {
  int in_fd = reader->fd();
  if (isatty(in_fd) != 1 || isatty(out_fd) != 1) return nullptr;
  const char* term = getenv("TERM");
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) {
    return nullptr;
  }
  struct termios modes;
  if (tcgetattr(in_fd, &modes) != 0) return nullptr;
  auto editor =
      std::make_unique<LineEditor>(reader, out_fd, modes, interrupt_keys);
  if (!editor->Start()) return nullptr;  // before anything is shown
  return editor;
}

}  // namespace gitmsg
