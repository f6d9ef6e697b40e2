// The terminal an editor works on: its modes, its size, bracketed paste,
// and the signals that concern it. It is handed the descriptor it reads,
// sizes and sets modes on, and the one it draws on, so it can run on any
// terminal, standard input and output or another.
//
// The editing modes read every key as it comes, unechoed, with the
// terminal's signal characters off (ISIG): the editor reads Ctrl-C and
// Ctrl-Z as keys and raises the signals itself, to the whole process group,
// once the terminal is put back. Modes are only ever set while this
// process's group owns the terminal (tcgetpgrp() == getpgrp()); a process
// in the background waits to be brought back (SIGTTIN, as a shell does)
// rather than set them from there.
#ifndef GIT_MSG_EDITOR_TERMINAL_H_
#define GIT_MSG_EDITOR_TERMINAL_H_

#include <signal.h>
#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

#include "system/signals.h"

namespace gitmsg {

class Terminal {
 public:
  // `in_fd` is read and has its modes set; `out_fd` is drawn on. Neither is
  // owned. `found` are the modes the terminal was found in.
  Terminal(int in_fd, int out_fd, const struct termios& found);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  int in_fd() const { return in_fd_; }

  // Puts the terminal in the editing modes and keeps it there until
  // GiveBack: an ending signal puts the found modes back first (and the
  // cursor past the answer, see SetWayOut), SIGTSTP puts them back while the
  // program is stopped. Waits to be in the foreground first. Returns false
  // when the modes cannot be set.
  bool Take();
  // The found modes again (when in the foreground), bracketed paste off.
  void GiveBack();
  bool held() const { return state_.held != 0; }

  // Bracketed paste on or off.
  void Paste(bool on);

  // Says that rows are drawn with reverse video (layout.h): every way out
  // (GiveBack, a signal's clean-up, a stop) turns it off once more, whatever
  // a write cut short left on.
  void DrawsMarks() { state_.marks = 1; }

  // Writes every byte of `bytes`, also on a non-blocking descriptor.
  void Write(std::string_view bytes);

  // The window's width and height (80 by 24 when it does not say).
  struct Size {
    int columns;
    int rows;
  };
  Size WindowSize() const;

  // What moves the cursor past the answer: written before the modes go
  // back on every way out, a signal included. At most kMaxWayOut bytes.
  static constexpr size_t kMaxWayOut = 32;
  void SetWayOut(std::string_view bytes);

  // True iff this process's group owns the terminal (`fd`).
  bool InForeground() const { return InForeground(in_fd_); }
  static bool InForeground(int fd);
  // Stops the process group (SIGTTIN) until it owns the terminal (`fd`)
  // again. Returns false when it cannot wait for that (SIGTTIN ignored, or
  // no terminal any more).
  bool WaitForForeground() const { return WaitForForeground(in_fd_); }
  static bool WaitForForeground(int fd);

  // Signals noted since last asked: a resize, a continue after a stop, one
  // of kNoticedEndings (the signal, or 0).
  static bool TakeResized();
  static bool TakeContinued();
  static int TakeEnding();

  // Scopes the resize handler: resizes are noted only while one lives.
  class NoticingResizes {
   public:
    NoticingResizes();
    NoticingResizes(const NoticingResizes&) = delete;
    NoticingResizes& operator=(const NoticingResizes&) = delete;

   private:
    SignalHandled resize_;
  };

  // The signals from outside that end the program at a prompt only once
  // what was typed is handed back: every ending signal but SIGABRT.
  static constexpr int kNoticedEndings[] = {
      SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2,   SIGPIPE,
      SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,
  };

  // Scopes the handlers of kNoticedEndings: while one lives, they end no
  // wait for a key but are noted (TakeEnding), so that the editor can hand
  // back what was typed before the program ends by them. Signals the caller
  // ignored stay ignored.
  class NoticingEndings {
   public:
    NoticingEndings();
    NoticingEndings(const NoticingEndings&) = delete;
    NoticingEndings& operator=(const NoticingEndings&) = delete;

   private:
    std::optional<SignalHandled> handled_[sizeof kNoticedEndings / sizeof(int)];
  };

  // The signals that interrupt a wait for input (a resize, a continue, the
  // noticed endings):
  // blocked while the flags are looked at, so that none is missed between
  // the look and the wait (see WaitForInput).
  static void SignalsOfInterest(sigset_t* set);

  // Blocks the signals of interest for its lifetime, so that none is
  // missed between looking at their flags and the wait.
  class InterestBlocked {
   public:
    InterestBlocked() {
      sigset_t interest;
      SignalsOfInterest(&interest);
      sigprocmask(SIG_BLOCK, &interest, &old_);
    }
    ~InterestBlocked() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
    InterestBlocked(const InterestBlocked&) = delete;
    InterestBlocked& operator=(const InterestBlocked&) = delete;

   private:
    sigset_t old_;
  };

  // Waits until `fd` can be read or `timeout_ms` passes (-1: no limit),
  // with the signals of interest let through only during the wait. They
  // must be blocked when this is called. Returns 1 when readable, 0 when the
  // time ran out, -1 when a signal came. With `fd` -1, waits for a signal
  // or the time only.
  static int WaitForInput(int fd, int timeout_ms);

  // Data for the signal handlers; changes only with signals blocked, or
  // through the flags read as a whole.
  struct State {
    int in_fd;
    int out_fd;
    struct termios found;
    volatile sig_atomic_t held = 0;
    volatile sig_atomic_t paste = 0;
    volatile sig_atomic_t marks = 0;
    char way_out[2][kMaxWayOut + 1] = {{0}, {0}};
    volatile sig_atomic_t way_out_index = 0;
  };

 private:
  int in_fd_;
  int out_fd_;
  State state_;
  struct termios editing_;
  std::optional<SignalCleanup> cleanup_;
  std::optional<SignalHandled> stop_;
  std::optional<SignalHandled> continued_;
};

}  // namespace gitmsg

#endif  // GIT_MSG_EDITOR_TERMINAL_H_
