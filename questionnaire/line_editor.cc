#include "questionnaire/line_editor.h"

#ifndef GIT_MSG_LINE_EDITING

namespace gitmsg {

std::unique_ptr<AnswerSource> OpenLineEditor(InputReader*) { return nullptr; }

}  // namespace gitmsg

#else  // GIT_MSG_LINE_EDITING

#include <errno.h>
#include <histedit.h>
#include <langinfo.h>
#include <locale.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>
#include <string>
#include <utility>

#include "common/ending_signals.h"

namespace gitmsg {
namespace {

// The terminal's modes as the program found them; what the signal handlers
// put back. Set before any handler is installed.
struct termios g_found_modes;

// Signals that stop the program while an answer is being typed; the ending
// ones are in common/ending_signals.h. Their handlers interrupt the read (no
// SA_RESTART).
constexpr int kStopSignals[] = {SIGTSTP};

volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_continued = 0;

extern "C" void RestoreModesAndDie(int sig) {
  tcsetattr(STDIN_FILENO, TCSANOW, &g_found_modes);
  signal(sig, SIG_DFL);
  // Blocked while the handler runs; delivered, and fatal, on return.
  raise(sig);
}

extern "C" void RestoreModesAndStop(int sig) {
  int saved_errno = errno;
  struct termios editing;
  bool have_editing = tcgetattr(STDIN_FILENO, &editing) == 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &g_found_modes);
  struct sigaction dfl, ours;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, &ours);
  sigset_t set, old;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, &old);
  raise(sig);  // stops here until `fg`
  sigprocmask(SIG_SETMASK, &old, nullptr);
  sigaction(sig, &ours, nullptr);
  if (have_editing) tcsetattr(STDIN_FILENO, TCSANOW, &editing);
  g_continued = 1;
  errno = saved_errno;
}

extern "C" void NoteResize(int) { g_resized = 1; }

// Installs the handlers above for its lifetime; a signal the caller ignored
// stays ignored.
class EditingSignals {
 public:
  EditingSignals() {
    Set(SIGWINCH, NoteResize, &previous_winch_);
    for (size_t i = 0; i < kEnding; ++i) {
      Set(kEndingSignals[i], RestoreModesAndDie, &previous_[i]);
    }
    for (size_t i = 0; i < kStop; ++i) {
      Set(kStopSignals[i], RestoreModesAndStop, &previous_[kEnding + i]);
    }
  }
  ~EditingSignals() {
    sigaction(SIGWINCH, &previous_winch_, nullptr);
    for (size_t i = 0; i < kEnding; ++i) {
      sigaction(kEndingSignals[i], &previous_[i], nullptr);
    }
    for (size_t i = 0; i < kStop; ++i) {
      sigaction(kStopSignals[i], &previous_[kEnding + i], nullptr);
    }
  }
  EditingSignals(const EditingSignals&) = delete;
  EditingSignals& operator=(const EditingSignals&) = delete;

 private:
  static constexpr size_t kEnding = kEndingSignalCount;
  static constexpr size_t kStop = sizeof kStopSignals / sizeof(int);

  static void Set(int sig, void (*handler)(int), struct sigaction* previous) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    if (sigaction(sig, &action, previous) == 0 &&
        previous->sa_handler == SIG_IGN) {
      sigaction(sig, previous, nullptr);
    }
  }

  struct sigaction previous_winch_;
  struct sigaction previous_[kEnding + kStop];
};

// Picks a UTF-8 LC_CTYPE. Returns false, with LC_CTYPE back at "C", when
// there is none.
bool UseUtf8Characters() {
  auto is_utf8 = [] {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 ||
                                  std::strcmp(codeset, "utf8") == 0);
  };
  if (setlocale(LC_CTYPE, "C.UTF-8") != nullptr && is_utf8()) return true;
  if (setlocale(LC_CTYPE, "") != nullptr && is_utf8()) return true;
  if (setlocale(LC_CTYPE, "en_US.UTF-8") != nullptr && is_utf8()) return true;
  setlocale(LC_CTYPE, "C");
  return false;
}

// The escape sequences of the keys bound below (and of the arrows, which
// editline binds itself). Any other sequence is dropped before editline sees
// it, so that no part of it lands in an answer.
constexpr const char* kKnownSequences[] = {
    "\033[A",    "\033[B",  "\033[C",  "\033[D",    "\033OA",    "\033OB",
    "\033OC",    "\033OD",  "\033[H",  "\033[F",    "\033OH",    "\033OF",
    "\033[1~",   "\033[4~", "\033[7~", "\033[8~",   "\033[3~",   "\033[1;5C",
    "\033[1;5D", "\033[5C", "\033[5D", "\033[1;3C", "\033[1;3D",
};

class LineEditor : public AnswerSource {
 public:
  explicit LineEditor(InputReader* reader) : reader_(reader) {}
  ~LineEditor() override {
    if (el_ != nullptr) el_end(el_);
    if (history_ != nullptr) history_end(history_);
    tcsetattr(STDIN_FILENO, TCSANOW, &g_found_modes);
  }
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  bool Init() {
    el_ = el_init("git-msg", stdin, stdout, stderr);
    if (el_ == nullptr) return false;
    el_set(el_, EL_CLIENTDATA, this);
    el_set(el_, EL_EDITOR, "emacs");
    el_set(el_, EL_SIGNAL, 0);  // handled here, see EditingSignals
    el_set(el_, EL_PROMPT, &LineEditor::Prompt);
    el_set(el_, EL_GETCFN, &LineEditor::ReadChar);
    // The wide form keeps the two strings as given; the narrow one copies
    // them and never frees the copies.
    el_wset(el_, EL_ADDFN, L"git-msg-complete", L"Complete the answer",
            &LineEditor::Complete);
    // One key to a line.
    // clang-format off
    static constexpr const char* kBindings[][2] = {
        {"^I", "git-msg-complete"},
        {"^W", "ed-delete-prev-word"},
        {"^U", "vi-kill-line-prev"},
        {"^K", "ed-kill-line"},
        {"^L", "ed-clear-screen"},
        {"\\e[H", "ed-move-to-beg"},
        {"\\e[F", "ed-move-to-end"},
        {"\\eOH", "ed-move-to-beg"},
        {"\\eOF", "ed-move-to-end"},
        {"\\e[1~", "ed-move-to-beg"},
        {"\\e[4~", "ed-move-to-end"},
        {"\\e[7~", "ed-move-to-beg"},
        {"\\e[8~", "ed-move-to-end"},
        {"\\e[3~", "ed-delete-next-char"},
        {"\\e[1;5C", "em-next-word"},
        {"\\e[1;5D", "ed-prev-word"},
        {"\\e[5C", "em-next-word"},
        {"\\e[5D", "ed-prev-word"},
        {"\\e[1;3C", "em-next-word"},
        {"\\e[1;3D", "ed-prev-word"},
    };
    // clang-format on
    for (const auto& binding : kBindings) {
      el_set(el_, EL_BIND, binding[0], binding[1], nullptr);
    }
    history_ = history_init();
    return history_ != nullptr;
  }

  void WhenWaiting(std::function<void()> task) override {
    when_waiting_ = std::move(task);
  }

  bool ReadAnswer(std::string_view prompt, const Suggestions& suggestions,
                  std::ostream& out, std::string* line) override {
    out.flush();
    std::fflush(stdout);
    prompt_.assign(prompt);
    suggestions_ = &suggestions;
    HistEvent event;
    history(history_, &event, H_CLEAR);
    history(history_, &event, H_SETSIZE,
            static_cast<int>(suggestions.history.size()) + 1);
    for (auto it = suggestions.history.rbegin();
         it != suggestions.history.rend(); ++it) {
      history(history_, &event, H_ENTER, it->c_str());
    }
    el_set(el_, EL_HIST, history, history_);

    int count = 0;
    const char* text;
    {
      EditingSignals signals;
      reader_->set_on_interrupt(&LineEditor::Interrupted, this);
      text = el_gets(el_, &count);
      reader_->set_on_interrupt(nullptr, nullptr);
    }
    suggestions_ = nullptr;
    line->clear();
    if (text == nullptr || count <= 0) return false;
    line->assign(text, static_cast<size_t>(count));
    if (!line->empty() && line->back() == '\n') line->pop_back();
    return true;
  }

 private:
  static LineEditor* From(EditLine* el) {
    void* data = nullptr;
    el_get(el, EL_CLIENTDATA, &data);
    return static_cast<LineEditor*>(data);
  }

  static char* Prompt(EditLine* el) { return From(el)->prompt_.data(); }

  // Runs when a signal interrupted the wait for a key.
  static void Interrupted(void* data) {
    LineEditor* self = static_cast<LineEditor*>(data);
    bool redraw = false;
    if (g_resized) {
      g_resized = 0;
      el_resize(self->el_);
      redraw = true;
    }
    if (g_continued) {
      g_continued = 0;
      redraw = true;
    }
    if (redraw) el_set(self->el_, EL_REFRESH);
  }

  // Returns the next byte of input: from a known escape sequence still being
  // handed over, or from the reader. Returns false at end of input.
  bool NextByte(unsigned char* byte) {
    if (when_waiting_) {
      std::function<void()> task = std::move(when_waiting_);
      when_waiting_ = nullptr;
      task();
    }
    if (pending_at_ < pending_.size()) {
      *byte = static_cast<unsigned char>(pending_[pending_at_++]);
      return true;
    }
    for (;;) {
      if (!reader_->ReadByte(byte)) return false;
      if (*byte != 0x1B) return true;
      // An escape: collect the sequence; a key pressed with Alt (ESC and one
      // character) goes through as it is.
      std::string sequence(1, '\033');
      unsigned char c;
      if (!reader_->ReadByte(&c)) return true;
      sequence += static_cast<char>(c);
      if (c == '[') {
        // Parameters and intermediates, then the final byte.
        do {
          if (!reader_->ReadByte(&c)) return false;
          sequence += static_cast<char>(c);
        } while (c >= 0x20 && c <= 0x3F && sequence.size() < 32);
      } else if (c == 'O') {
        if (!reader_->ReadByte(&c)) return false;
        sequence += static_cast<char>(c);
      } else {
        pending_ = sequence;
        pending_at_ = 1;
        return true;
      }
      for (const char* known : kKnownSequences) {
        if (sequence == known) {
          pending_ = sequence;
          pending_at_ = 1;
          return true;
        }
      }
      // Unknown: dropped whole.
    }
  }

  // Editline's character source: UTF-8 from the terminal, whatever the
  // terminal's own line settings say.
  static int ReadChar(EditLine* el, wchar_t* wc) {
    LineEditor* self = From(el);
    std::mbstate_t state{};
    for (;;) {
      unsigned char byte;
      if (!self->NextByte(&byte)) return 0;
      char c = static_cast<char>(byte);
      size_t n = std::mbrtowc(wc, &c, 1, &state);
      if (n == static_cast<size_t>(-2)) continue;  // more bytes to come
      if (n == static_cast<size_t>(-1)) {
        state = std::mbstate_t{};  // not UTF-8: dropped
        continue;
      }
      if (n == 0) *wc = L'\0';
      return 1;
    }
  }

  // Tab: completes the text before the cursor to the longest prefix that all
  // matching suggestions share, and lists them when that adds nothing.
  static unsigned char Complete(EditLine* el, int) {
    LineEditor* self = From(el);
    const LineInfo* info = el_line(el);
    std::string typed(info->buffer,
                      static_cast<size_t>(info->cursor - info->buffer));
    std::vector<const std::string*> matches;
    if (self->suggestions_ != nullptr) {
      for (const std::string& s : self->suggestions_->completions) {
        if (s.compare(0, typed.size(), typed) == 0) matches.push_back(&s);
      }
    }
    if (matches.empty()) return CC_REFRESH_BEEP;
    std::string common = *matches[0];
    for (const std::string* m : matches) {
      size_t n = 0;
      while (n < common.size() && n < m->size() && common[n] == (*m)[n]) ++n;
      common.resize(n);
    }
    if (common.size() > typed.size()) {
      el_insertstr(el, common.c_str() + typed.size());
      return CC_REFRESH;
    }
    if (matches.size() == 1) return CC_NORM;
    std::string list = "\n";
    for (const std::string* m : matches) list += *m + "  ";
    list += "\n";
    std::fputs(list.c_str(), stdout);
    std::fflush(stdout);
    return CC_REDISPLAY;
  }

  InputReader* reader_;
  EditLine* el_ = nullptr;
  History* history_ = nullptr;
  std::string prompt_;
  const Suggestions* suggestions_ = nullptr;
  std::function<void()> when_waiting_;
  std::string pending_;  // a known escape sequence being handed over
  size_t pending_at_ = 0;
};

}  // namespace

std::unique_ptr<AnswerSource> OpenLineEditor(InputReader* reader) {
  if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) return nullptr;
  const char* term = getenv("TERM");
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) {
    return nullptr;
  }
  if (tcgetattr(STDIN_FILENO, &g_found_modes) != 0) return nullptr;
  if (!UseUtf8Characters()) return nullptr;
  auto editor = std::make_unique<LineEditor>(reader);
  if (!editor->Init()) return nullptr;
  return editor;
}

}  // namespace gitmsg

#endif  // GIT_MSG_LINE_EDITING
