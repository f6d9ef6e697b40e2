// The one owner of the program's signal dispositions: nothing else in the
// program calls sigaction() or signal(). A signal's disposition is always
// worked out here from what is in force, in this order:
//
//   1. an IgnoredSignals scope names it: ignored;
//   2. a SignalHandled scope names it: that handler (unless the caller of
//      this program had ignored the signal and the scope respects that);
//   3. it is one of the ending signals (below), a cleanup is registered, and
//      the caller had not ignored it: the cleanup handler;
//   4. otherwise: as the program found it (SIGCHLD: the default, once
//      StopIgnoringChildren was called).
//
// The cleanup handler runs, in the process that registered them, every
// registered cleanup (pass the signal to a child, remove a file, put the
// terminal's modes back), then restores the default action and re-raises,
// so the process still dies of that signal.
//
// Changes are made with the managed signals blocked (SignalsBlocked), so a
// handler never sees a half-made change. Everything here is single-threaded;
// the state is the process's own, so there is one owner by construction.
#ifndef GIT_MSG_SYSTEM_SIGNALS_H_
#define GIT_MSG_SYSTEM_SIGNALS_H_

#include <signal.h>

#include <cstddef>
#include <initializer_list>

namespace gitmsg {

// The signals sent from outside whose default action ends the process.
inline constexpr int kEndingSignals[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGABRT, SIGUSR1,   SIGUSR2, SIGPIPE,
    SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,
};

// The faults: they come from a bug, not from outside, and stay at their
// default, but while a cleanup that must run even then is registered (the
// terminal's modes: a person is left with a terminal that does not echo).
inline constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE,
                                        SIGTRAP};

// Blocks every signal managed here for its lifetime, and restores the mask
// it found.
class SignalsBlocked {
 public:
  SignalsBlocked();
  ~SignalsBlocked();
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t old_;
};

// A cleanup run by the handler of an ending signal `sig`. It may call only
// async-signal-safe functions, and reads only `data`, prepared beforehand.
using SignalCleanupFn = void (*)(int sig, const void* data);

// Registers a cleanup for its lifetime. At most kMaxSignalCleanups are
// registered at once (checked). `data` must outlive the registration and
// change only inside a SignalsBlocked scope. With `on_faults`, a fault
// (kFaultSignals) runs the cleanups too before the program dies of it.
class SignalCleanup {
 public:
  static constexpr size_t kMaxSignalCleanups = 16;

  SignalCleanup() = default;
  SignalCleanup(SignalCleanupFn fn, const void* data, bool on_faults = false) {
    Register(fn, data, on_faults);
  }
  ~SignalCleanup() { Unregister(); }
  SignalCleanup(const SignalCleanup&) = delete;
  SignalCleanup& operator=(const SignalCleanup&) = delete;

  // Registers `fn`; this object must hold no registration yet (checked).
  void Register(SignalCleanupFn fn, const void* data, bool on_faults = false);
  // Unregisters; nothing happens when nothing is registered.
  void Unregister();
  bool registered() const { return slot_ >= 0; }

 private:
  int slot_ = -1;  // index in the registry, -1 when none
  bool on_faults_ = false;
};

// Ignores `signals` for its lifetime, as a shell does while it waits for a
// foreground job.
class IgnoredSignals {
 public:
  explicit IgnoredSignals(std::initializer_list<int> signals);
  ~IgnoredSignals();
  IgnoredSignals(const IgnoredSignals&) = delete;
  IgnoredSignals& operator=(const IgnoredSignals&) = delete;

 private:
  static constexpr size_t kMax = 4;
  int signals_[kMax];
  size_t count_ = 0;
};

// Handles a managed signal (an ending one, or SIGWINCH, SIGTSTP, SIGCONT,
// SIGCHLD, SIGTTIN, SIGTTOU) with `handler` for its lifetime; one scope per
// signal at a time (checked). `flags` are sigaction's
// (SA_RESTART, ...). A signal the caller of this program had ignored stays
// ignored, unless `even_if_ignored`.
class SignalHandled {
 public:
  SignalHandled(int sig, void (*handler)(int), int flags,
                bool even_if_ignored = false);
  ~SignalHandled();
  SignalHandled(const SignalHandled&) = delete;
  SignalHandled& operator=(const SignalHandled&) = delete;

 private:
  int sig_;
};

// Ends the program by `sig` at its default action, as a shell expects of a
// program that was interrupted. Returns only when the caller of this
// program had `sig` ignored.
void EndBySignal(int sig);

// Called from a stop signal's handler: stops the process as the default
// action would, and returns once it is continued, with the handler back in
// place. Async-signal-safe.
void StopUntilContinued(int sig);

// From now on SIGCHLD is at its default when nothing else is in force, even
// if the caller had ignored it: with SIGCHLD ignored the system reaps
// children itself, and waitpid() would fail.
void StopIgnoringChildren();

// Returns true iff the caller of this program had `sig` ignored.
bool IgnoredByCaller(int sig);

// Stores in *set the signals a child must have at their default action to
// start with the dispositions this program was started with: every managed
// signal the caller had not ignored, and SIGCHLD.
void SignalsToDefaultInChild(sigset_t* set);

}  // namespace gitmsg

#endif  // GIT_MSG_SYSTEM_SIGNALS_H_
