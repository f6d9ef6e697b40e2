// State: the found modes and the way out live in State, which the signal
// handlers read; they are prepared before a handler can run.
#include "editor/terminal.h"

#include <errno.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "editor/layout.h"
#include "system/output_buffer.h"
#include "system/parent.h"

namespace gitmsg {
namespace {

constexpr char kPasteOn[] = "\033[?2004h";
constexpr char kPasteOff[] = "\033[?2004l";
// The signals that interrupt a wait for input, besides the noticed
// endings.
constexpr int kInterest[] = {SIGWINCH, SIGCONT, SIGTSTP};

// The terminal being held, for the stop handler; set only while held.
const Terminal::State* volatile g_held = nullptr;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_continued = 0;
volatile sig_atomic_t g_ending = 0;

bool OwnsTerminal(int fd) {
  pid_t group = tcgetpgrp(fd);
  return group != -1 && group == getpgrp();
}

// Runs in a signal handler: the cursor past the answer, bracketed paste
// off, the found modes back; only from the foreground, where a write or a
// change of modes does not stop the program.
void PutBack(const Terminal::State* state) {
  if (state == nullptr || !state->held || !OwnsTerminal(state->in_fd)) return;
  const char* way_out = state->way_out[state->way_out_index];
  if (state->marks) WriteAll(state->out_fd, kMarkOff.data(), kMarkOff.size());
  WriteAll(state->out_fd, way_out, std::strlen(way_out));
  if (state->paste) WriteAll(state->out_fd, kPasteOff, sizeof kPasteOff - 1);
  tcsetattr(state->in_fd, TCSANOW, &state->found);
}

void PutBackBeforeDying(int, const void* data) {
  PutBack(static_cast<const Terminal::State*>(data));
}

extern "C" void OnStop(int sig) {
  int saved_errno = errno;
  PutBack(g_held);
  StopUntilContinued(sig);
  // The modes are set again by the editor, once it is in the foreground.
  g_continued = 1;
  errno = saved_errno;
}

extern "C" void OnContinue(int) { g_continued = 1; }
extern "C" void OnResize(int) { g_resized = 1; }
// An ending signal at a prompt: the modes go back at once, before the
// shell that may be taking the terminal back (the parent went) saves them;
// the editor then leaves the answer, hands back what was typed, and the
// program ends by it.
extern "C" void OnEnding(int sig) {
  int saved_errno = errno;
  const Terminal::State* state = g_held;
  if (state != nullptr && state->held && OwnsTerminal(state->in_fd)) {
    tcsetattr(state->in_fd, TCSANOW, &state->found);
  }
  g_ending = sig;
  errno = saved_errno;
}

}  // namespace

Terminal::Terminal(int in_fd, int out_fd, const struct termios& found)
    : in_fd_(in_fd), out_fd_(out_fd) {
  state_.in_fd = in_fd;
  state_.out_fd = out_fd;
  state_.found = found;
  editing_ = found;
  // Every key as it comes, unechoed, Ctrl-C and Ctrl-Z read as keys, CR
  // not turned into LF, no flow control; output as found.
  editing_.c_lflag &=
      ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  editing_.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON |
                                             ISTRIP | INPCK | BRKINT);
  editing_.c_cc[VMIN] = 1;
  editing_.c_cc[VTIME] = 0;
}

Terminal::~Terminal() { GiveBack(); }

bool Terminal::InForeground(int fd) { return OwnsTerminal(fd); }

bool Terminal::WaitForForeground(int fd) {
  for (;;) {
    pid_t group = tcgetpgrp(fd);
    if (group == -1) return false;
    if (group == getpgrp()) return true;
    // An orphaned group is never stopped (the system drops SIGTTIN): its
    // parent gone, it will not be brought back; nor after an ending signal.
    if (IgnoredByCaller(SIGTTIN) || ParentGone() || g_ending != 0) {
      return false;
    }
    auto asked = std::chrono::steady_clock::now();
    kill(0, SIGTTIN);
    // Not stopped at all (it came back at once): a moment before the next
    // look, so that a group the system does not stop does not spin.
    if (std::chrono::steady_clock::now() - asked <
        std::chrono::milliseconds(10)) {
      struct timespec pause = {0, 50 * 1000 * 1000};
      nanosleep(&pause, nullptr);
    }
  }
}

bool Terminal::Take() {
  if (!WaitForForeground()) return false;
  if (tcsetattr(in_fd_, TCSANOW, &editing_) != 0) return false;
  if (!held()) {
    SignalsBlocked block;
    state_.held = 1;
    g_held = &state_;
    // The parent's end is a hang-up, told at once where the system can.
    SignalWhenParentGoes(SIGHUP);
    // A fault too: the person must not be left with a terminal that does
    // not echo.
    cleanup_.emplace(PutBackBeforeDying, &state_, /*on_faults=*/true);
    stop_.emplace(SIGTSTP, OnStop, 0);
    continued_.emplace(SIGCONT, OnContinue, 0);
  }
  return true;
}

void Terminal::GiveBack() {
  if (!held()) return;
  if (state_.marks) Write(kMarkOff);
  Paste(false);
  if (InForeground()) tcsetattr(in_fd_, TCSANOW, &state_.found);
  SignalsBlocked block;
  continued_.reset();
  stop_.reset();
  cleanup_.reset();
  g_held = nullptr;
  state_.held = 0;
  SignalWhenParentGoes(0);
}

void Terminal::Paste(bool on) {
  if ((state_.paste != 0) == on) return;
  // Marked on before it is, and off after it is: a signal in between turns
  // it off once more, which does no harm.
  if (on) state_.paste = 1;
  Write(on ? kPasteOn : kPasteOff);
  if (!on) state_.paste = 0;
}

void Terminal::Write(std::string_view bytes) {
  WriteAll(out_fd_, bytes.data(), bytes.size());
}

Terminal::Size Terminal::WindowSize() const {
  struct winsize size;
  std::memset(&size, 0, sizeof size);
  if (ioctl(out_fd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
    std::memset(&size, 0, sizeof size);
    ioctl(in_fd_, TIOCGWINSZ, &size);
  }
  return {size.ws_col > 0 ? size.ws_col : 80,
          size.ws_row > 0 ? size.ws_row : 24};
}

void Terminal::SetWayOut(std::string_view bytes) {
  if (bytes.size() > kMaxWayOut) bytes = bytes.substr(0, 0);
  int next = 1 - state_.way_out_index;
  std::memcpy(state_.way_out[next], bytes.data(), bytes.size());
  state_.way_out[next][bytes.size()] = '\0';
  state_.way_out_index = next;
}

bool Terminal::TakeResized() {
  if (!g_resized) return false;
  g_resized = 0;
  return true;
}

bool Terminal::TakeContinued() {
  if (!g_continued) return false;
  g_continued = 0;
  return true;
}

int Terminal::TakeEnding() {
  int sig = g_ending;
  g_ending = 0;
  return sig;
}

Terminal::NoticingResizes::NoticingResizes() : resize_(SIGWINCH, OnResize, 0) {}

Terminal::NoticingEndings::NoticingEndings() {
  size_t i = 0;
  for (int sig : kNoticedEndings) handled_[i++].emplace(sig, OnEnding, 0);
}

void Terminal::SignalsOfInterest(sigset_t* set) {
  sigemptyset(set);
  for (int sig : kInterest) sigaddset(set, sig);
  for (int sig : kNoticedEndings) sigaddset(set, sig);
}

int Terminal::WaitForInput(int fd, int timeout_ms) {
  fd_set readable;
  FD_ZERO(&readable);
  if (fd >= 0) FD_SET(fd, &readable);
  // Where the system tells a parent's end on a descriptor (the BSDs), the
  // wait ends then too, as it would for a signal.
  int watch = ParentWatch();
  if (watch >= 0) FD_SET(watch, &readable);
  int count = std::max(fd, watch) + 1;
  struct timespec timeout;
  timeout.tv_sec = timeout_ms / 1000;
  timeout.tv_nsec = static_cast<long>(timeout_ms % 1000) * 1000000L;
  sigset_t during;
  sigprocmask(SIG_SETMASK, nullptr, &during);
  for (int sig : kInterest) sigdelset(&during, sig);
  for (int sig : kNoticedEndings) sigdelset(&during, sig);
  int ready = pselect(count, &readable, nullptr, nullptr,
                      timeout_ms < 0 ? nullptr : &timeout, &during);
  if (ready > 0 && watch >= 0 && FD_ISSET(watch, &readable)) {
    SeeParentWatch();
    return -1;  // the caller looks at the parent, as after a signal
  }
  if (ready > 0) return 1;
  if (ready == 0) return 0;
  return errno == EINTR ? -1 : 1;  // an error: let the read say what
}

}  // namespace gitmsg
