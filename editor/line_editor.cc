// The loop that ties the editor's parts together: events from the input
// (input_queue.h) are dispatched; keys change the answer (answer.h), which
// is laid out (layout.h) and brought to the screen (screen.h); Up, Down and
// Tab take what the offers give (offers.h); a resize, and what the terminal
// is asked, are terminal_query.h's. The session (ended, interrupted), the
// fill, pastes, Ctrl-Z and the external editor are handled here.
#include "editor/line_editor.h"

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
#include "editor/answer.h"
#include "editor/input_queue.h"
#include "editor/keys.h"
#include "editor/layout.h"
#include "editor/offers.h"
#include "editor/paint.h"
#include "editor/paste.h"
#include "editor/screen.h"
#include "editor/terminal.h"
#include "editor/terminal_query.h"
#include "system/signals.h"

namespace gitmsg {
namespace {

constexpr char kPasteCut[] = "git-msg: 粘贴的内容没有结束, 在这里截断了\r\n";
constexpr char kEditorProblem[] = "git-msg: 编辑器出错, 答案没有改\r\n";

class LineEditor : public AnswerSource {
 public:
  LineEditor(InputReader* reader, int out_fd, const struct termios& found,
             InterruptKeys interrupt_keys, SignalGroup signal_group)
      : reader_(reader),
        terminal_(reader->fd(), out_fd, found),
        input_(reader->fd()),
        interrupt_keys_(interrupt_keys),
        signal_group_(signal_group ? std::move(signal_group)
                                   : [](int sig) { kill(0, sig); }) {}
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
    query_.Drain();
    terminal_.GiveBack();
  }

  bool edits() const override { return true; }

  void EndInterrupted() override {
    Finished();
    if (interrupted_ == SIGQUIT) return;  // the caller exits with 131
    if (by_key_ && interrupt_keys_ == InterruptKeys::kReturn) return;
    // Ctrl-C: the whole process group, as the terminal would have sent it
    // (git under `git msg` too). Any other signal came from outside.
    if (by_key_) {
      signal_group_(interrupted_);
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

  Reading Read(std::string_view prompt, const Suggestions& suggestions,
               std::ostream& out) override {
    if (ended_) return Stopped();
    out.flush();
    if (!terminal_.held() && !terminal_.Take()) {
      ended_ = true;
      return Stopped();
    }
    // A new question; its answer starts with the kill buffer of the last.
    std::u32string killed = question_.answer.killed();
    question_ = Question();
    question_.prompt = DecodeUtf8Text(prompt);
    question_.answer.set_killed(std::move(killed));
    question_.answer.set_multi_line(suggestions.multi_line);
    question_.multi_line = suggestions.multi_line;
    question_.check = suggestions.check;
    question_.refuse = suggestions.refuse;
    question_.taken = suggestions.taken;
    question_.stop_when = suggestions.stop_when;
    question_.mark_past = suggestions.mark_past && query_.Marks()
                              ? suggestions.mark_past
                              : std::nullopt;
    question_.offers = Offers(suggestions);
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
      if (!text.empty() && IsShowable(text, question_.multi_line)) {
        question_.answer.Start(DecodeUtf8Text(text));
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
      if (stopped_) return Reading{Reading::kStopped, {}, 0};
      return Stopped();
    }
    return Reading{Reading::kAnswer, std::move(*taken), 0};
  }

 private:
  // How the questions stopped: interrupted by a signal, with the line being
  // typed, or ended.
  Reading Stopped() const {
    if (interrupted_ != 0) {
      return Reading{Reading::kInterrupted, unfinished_, interrupted_};
    }
    return Reading{Reading::kEnded, {}, 0};
  }

  // Reads keys and acts on them until the answer is taken (returned) or
  // input ends (nullopt).
  std::optional<std::string> Edit() {
    for (;;) {
      if (ended_) return std::nullopt;  // interrupted
      InputQueue::Event event =
          input_.Next(question_.stop_when ? kStopLookMs : -1,
                      /*signals=*/true, [this] { Flush(); });
      switch (event.kind) {
        case InputQueue::Event::kTimeout:
          if (question_.stop_when()) {
            stopped_ = true;
            Leave();
            return std::nullopt;
          }
          continue;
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
          query_.SeeResize();
          continue;
        case InputQueue::Event::kAnswer:  // came after its wait: counted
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
          if (question_.answer.text().empty()) {
            Leave();
            return std::nullopt;
          }
          if (question_.answer.Delete()) Redraw();
          break;
        case KeyCode::kPaste:
          if (key->cut) {
            PastedCut(key->text);
          } else {
            Pasted(key->text);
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
    if (std::optional<bool> edited = ApplyKey(key, &question_.answer)) {
      if (*edited) {
        Redraw();
      } else if (key.code == KeyCode::kCharacter ||
                 key.code == KeyCode::kYank) {
        Refused();
      }
      return;
    }
    bool changed = false;
    switch (key.code) {
      case KeyCode::kRedraw:
        screen_.Clear();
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
      default:
        return;
    }
    if (changed) Redraw();
  }

  // The answer as shown, taken: redrawn trimmed and without joiners that
  // join nothing, as it will be committed, and the cursor on the row after
  // it.
  std::string Take() {
    std::string typed = question_.answer.Utf8();
    // A joiner that joins no emoji draws nothing: it is not committed.
    std::string taken(TrimSpace(WithoutLoneJoiners(typed)));
    if (question_.taken) taken = question_.taken(taken);
    if (taken != typed) {
      question_.answer.Set(DecodeUtf8Text(taken));
      Redraw();
    }
    Leave();
    return taken;
  }

  // The cursor on the row after the whole answer.
  void Leave() {
    Flush();
    screen_.MoveBelow();
  }

  // Lays the prompt and the answer out at the window's width now.
  Layout Now() const {
    size_t marked_from =
        question_.mark_past
            ? PastColumns(question_.answer.text(), *question_.mark_past)
            : std::u32string::npos;
    return LayOut(question_.prompt, question_.answer.text(),
                  question_.answer.cursor(), screen_.columns(), marked_from,
                  query_.joins());
  }

  // Draws the prompt and the answer from the cursor's row on, as new.
  void DrawAnew() { screen_.Forget(); }

  // The answer changed: the terminal is brought up to date before the next
  // wait for a key, so a burst of keys (typed ahead, pasted) is drawn once.
  void Redraw() { screen_.Invalidate(); }

  // Brings the terminal up to date with the answer now.
  void Flush() {
    if (!screen_.invalid()) return;
    query_.LearnJoins(question_.answer.text());
    screen_.Update(Now());
  }

  // Ctrl-C, Ctrl-\, or a signal from outside (Terminal::kNoticedEndings):
  // the questions stop, with the line being typed handed back (a
  // kInterrupted Reading), and the program ends by the signal once the
  // caller has kept what it wants (EndInterrupted). A signal the caller of
  // this program ignored does nothing.
  void Interrupt(int sig, bool by_key) {
    bool raises = !by_key || interrupt_keys_ == InterruptKeys::kRaise;
    if (raises && IgnoredByCaller(sig)) return;
    unfinished_ = question_.answer.Utf8();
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
    signal_group_(sig);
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

  void TakeSize() { screen_.TakeSize(); }

  // Up (+1) or Down (-1) through the offers; the line typed comes back
  // below the newest.
  bool Walk(int step) {
    std::optional<std::u32string> text =
        question_.offers.Walk(step, question_.answer.text());
    if (!text) return false;
    question_.answer.Set(*text);
    return true;
  }

  // Tab: completes the text before the cursor, or lists the matches.
  void Complete() {
    Offers::Completion completion = question_.offers.Complete(EncodeUtf8(
        question_.answer.text().substr(0, question_.answer.cursor())));
    if (!completion.insert.empty()) {
      question_.answer.Insert(DecodeUtf8Text(completion.insert));
      Redraw();
    } else if (!completion.matches.empty()) {
      ShowUnder(ListInColumns(completion.matches, screen_.columns()));
    }
  }

  // True iff the answer may be taken: the prompt's refusal has nothing to
  // say of it, and its check nothing either or has said it once (each
  // shown under the answer, which then stays open).
  bool Acceptable() {
    std::string trimmed(TrimSpace(question_.answer.Utf8()));
    if (question_.refuse) {
      std::string said = question_.refuse(trimmed);
      if (!said.empty()) {
        ShowUnder(said + "\r\n");
        return false;
      }
    }
    if (!question_.check || question_.warned) return true;
    std::string said = question_.check(trimmed);
    if (said.empty()) return true;
    question_.warned = true;
    ShowUnder(said + "\r\n");
    return false;
  }

  // Writes `rows` (each ended by CR LF, nothing in them that acts on the
  // terminal) under the answer, then the prompt and the answer again below.
  void ShowUnder(const std::string& rows) {
    Flush();
    screen_.WriteBelow(rows);
  }

  // A bracketed paste. Where the answer may span lines, it goes in at the
  // cursor as text, line breaks and all, and waits for the person's Enter.
  // Elsewhere its first line goes in as typed, and each line after it
  // answers the next question, as if typed and ended with Enter.
  void Pasted(const std::string& pasted) {
    PastedInput input = SplitPaste(pasted, question_.multi_line);
    InsertWhatFits(input.text);
    Redraw();
    input_.PushFront(input.keys);
  }

  // An edit refused: the answer is full (Answer::kMaxBytes).
  void Refused() { terminal_.Write(kBell); }

  // Puts in as much of `text` as the answer has room for, whole
  // characters; the bell where not all of it fits.
  void InsertWhatFits(const std::u32string& text) {
    if (question_.answer.Insert(text)) return;
    size_t room = question_.answer.room(), fits = 0;
    for (size_t used = 0; fits < text.size(); ++fits) {
      used += Utf8Size(text[fits]);
      if (used > room) break;
    }
    question_.answer.Insert(std::u32string_view(text).substr(0, fits));
    Refused();
  }

  // A paste that was cut (its end never came): what came goes in at the
  // cursor as text, its line breaks too where the answer may span lines
  // (never as Enter), and a line under the answer says so.
  void PastedCut(const std::string& pasted) {
    std::u32string text = DecodeUtf8Text(CleanPaste(pasted));
    if (!question_.multi_line) {
      std::replace(text.begin(), text.end(), U'\t', U' ');
      std::replace(text.begin(), text.end(), U'\n', U' ');
    }
    InsertWhatFits(text);
    Redraw();
    ShowUnder(kPasteCut);
  }

  // Ctrl-X Ctrl-E, where the answer may span lines: the answer in the
  // person's editor, with the terminal as it was found. Returns true when
  // the editor saved an answer, which is then shown under the prompt and
  // taken; otherwise the line stays as it was and a line says so.
  bool EditExternally() {
    if (!question_.multi_line || !edit_) return false;
    std::string typed = question_.answer.Utf8();
    Flush();
    // The prompt and the answer go: the editor's screen starts here, and the
    // answer comes back once, under the prompt.
    screen_.EraseForOthers();
    terminal_.GiveBack();
    std::optional<std::string> saved = edit_(typed);
    if (!TakeBack()) return false;
    if (!saved) terminal_.Write(std::string("\r") + kEditorProblem);
    if (saved && !question_.answer.Set(DecodeUtf8Text(CleanPaste(*saved)))) {
      Refused();  // too long to be an answer: the line stays as it was
    }
    DrawAnew();
    return saved.has_value();
  }

  InputReader* reader_;
  Terminal terminal_;
  InputQueue input_;
  InterruptKeys interrupt_keys_;
  SignalGroup signal_group_;  // what Ctrl-Z and Ctrl-C do to the group
  bool ended_ = false;        // input ended: every later answer is absent
  bool stopped_ = false;      // ...by the prompt's stop_when
  int interrupted_ = 0;       // the signal that stopped the questions, or 0
  bool by_key_ = false;       // ... typed as a key (Ctrl-C, Ctrl-\)
  std::string unfinished_;    // the line being typed then
  std::function<void()> when_waiting_;
  ExternalEdit edit_;

  // The question being asked.
  struct Question {
    std::u32string prompt;
    Answer answer;
    bool multi_line = false;
    Check check;                      // the prompt's, or none
    Check refuse;                     // the prompt's, or none
    Taken taken;                      // the prompt's, or none
    std::function<bool()> stop_when;  // the prompt's, or none
    // Where the answer's characters start to be marked (answer_source.h).
    std::optional<int> mark_past;
    bool warned = false;  // check has shown its line for this answer
    Offers offers;
  };
  Question question_;

  // The screen, and what the terminal is asked.
  Screen screen_{&terminal_};
  TerminalQuery query_{&terminal_, &input_, &screen_};
};

}  // namespace

std::unique_ptr<AnswerSource> OpenLineEditor(InputReader* reader, int out_fd,
                                             InterruptKeys interrupt_keys,
                                             SignalGroup signal_group) {
  int in_fd = reader->fd();
  if (isatty(in_fd) != 1 || isatty(out_fd) != 1) return nullptr;
  const char* term = getenv("TERM");
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) {
    return nullptr;
  }
  struct termios modes;
  if (tcgetattr(in_fd, &modes) != 0) return nullptr;
  auto editor = std::make_unique<LineEditor>(
      reader, out_fd, modes, interrupt_keys, std::move(signal_group));
  if (!editor->Start()) return nullptr;  // before anything is shown
  return editor;
}

}  // namespace gitmsg
