// State: one entry per managed signal, and a fixed registry of cleanups.
// Both change only with the managed signals blocked; the cleanup handler
// blocks the ending signals while it runs, so one cleanup runs at a time.
#include "system/signals.h"

#include <unistd.h>

#include <cstring>

#include "common/check.h"

namespace gitmsg {
namespace {

struct Managed {
  int sig;
  bool ending;
  bool fault = false;
  bool touched = false;  // `found` holds the disposition the caller left
  struct sigaction found;
  int ignored = 0;                 // IgnoredSignals scopes in force
  void (*handler)(int) = nullptr;  // a SignalHandled scope's, or none
  int handler_flags = 0;
  bool handler_even_if_ignored = false;
  bool base_default = false;  // at rest: default rather than as found
};

constexpr size_t kEndingCount = sizeof kEndingSignals / sizeof(int);
// The job-control signals are managed too: a program asked about one it
// does not know would be a bug, and one in the background meets them.
constexpr int kOtherSignals[] = {SIGWINCH, SIGTSTP, SIGCONT,
                                 SIGCHLD,  SIGTTIN, SIGTTOU};
constexpr size_t kManagedCount = kEndingCount +
                                 sizeof kFaultSignals / sizeof(int) +
                                 sizeof kOtherSignals / sizeof(int);

size_t g_cleanups = 0;        // slots in use
size_t g_fault_cleanups = 0;  // of them, those that run on a fault too

// The table is the process's own: a forked copy whose parent had nothing in
// force (no scope, no cleanup) was started, as far as signals go, by that
// parent, and records what it finds afresh; one forked inside a scope keeps
// the record of the dispositions the program was started with.
Managed* Table() {
  static Managed table[kManagedCount] = {};
  static bool filled = false;
  static pid_t owner = 0;
  if (!filled) {
    filled = true;
    size_t i = 0;
    for (int sig : kEndingSignals) {
      table[i].sig = sig;
      table[i++].ending = true;
    }
    for (int sig : kFaultSignals) {
      table[i].sig = sig;
      table[i++].fault = true;
    }
    for (int sig : kOtherSignals) table[i++].sig = sig;
  }
  pid_t self = getpid();
  if (owner != self) {
    owner = self;
    bool in_force = g_cleanups > 0;
    for (const Managed& m : table) {
      in_force = in_force || m.ignored > 0 || m.handler != nullptr;
    }
    if (!in_force) {
      for (Managed& m : table) m.touched = false;
    }
  }
  return table;
}

Managed& Find(int sig) {
  Managed* table = Table();
  for (size_t i = 0; i < kManagedCount; ++i) {
    if (table[i].sig == sig) return table[i];
  }
  CheckFailed(__FILE__, __LINE__, "a signal that is not managed");
}

struct Slot {
  SignalCleanupFn fn;
  const void* data;
  pid_t owner;  // only this process runs it: a forked copy never does
};
Slot g_slots[SignalCleanup::kMaxSignalCleanups];

extern "C" void RunCleanupsAndDie(int sig) {
  pid_t self = getpid();
  for (const Slot& slot : g_slots) {
    if (slot.fn != nullptr && slot.owner == self) slot.fn(sig, slot.data);
  }
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  // Still blocked while the handler runs; delivered, and fatal, on return.
  raise(sig);
}

void Touch(Managed& m) {
  if (m.touched) return;
  sigaction(m.sig, nullptr, &m.found);
  m.touched = true;
}

bool CallerIgnored(const Managed& m) {
  if (m.touched) return m.found.sa_handler == SIG_IGN;
  struct sigaction current;
  return sigaction(m.sig, nullptr, &current) == 0 &&
         current.sa_handler == SIG_IGN;
}

// Sets `m`'s disposition to what is in force now.
void Apply(Managed& m) {
  Touch(m);
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  sigemptyset(&action.sa_mask);
  bool caller_ignored = m.found.sa_handler == SIG_IGN;
  if (m.ignored > 0) {
    action.sa_handler = SIG_IGN;
  } else if (m.handler != nullptr &&
             (m.handler_even_if_ignored || !caller_ignored)) {
    action.sa_handler = m.handler;
    action.sa_flags = m.handler_flags;
  } else if (((m.ending && g_cleanups > 0) ||
              (m.fault && g_fault_cleanups > 0)) &&
             !caller_ignored) {
    action.sa_handler = RunCleanupsAndDie;
    for (int sig : kEndingSignals) sigaddset(&action.sa_mask, sig);
  } else if (m.base_default) {
    action.sa_handler = SIG_DFL;
  } else {
    action = m.found;
  }
  sigaction(m.sig, &action, nullptr);
}

void ApplyEnding() {
  Managed* table = Table();
  for (size_t i = 0; i < kManagedCount; ++i) {
    if (table[i].ending || table[i].fault) Apply(table[i]);
  }
}

}  // namespace

SignalsBlocked::SignalsBlocked() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kEndingSignals) sigaddset(&set, sig);
  for (int sig : kOtherSignals) sigaddset(&set, sig);
  sigprocmask(SIG_BLOCK, &set, &old_);
}

SignalsBlocked::~SignalsBlocked() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

void SignalCleanup::Register(SignalCleanupFn fn, const void* data,
                             bool on_faults) {
  GIT_MSG_CHECK(slot_ < 0, "a SignalCleanup registered twice");
  SignalsBlocked block;
  Table();  // a forked copy's own record, made before anything is in force
  for (size_t i = 0; i < kMaxSignalCleanups; ++i) {
    if (g_slots[i].fn != nullptr) continue;
    g_slots[i] = {fn, data, getpid()};
    slot_ = static_cast<int>(i);
    on_faults_ = on_faults;
    bool first_fault = on_faults && ++g_fault_cleanups == 1;
    if (++g_cleanups == 1 || first_fault) ApplyEnding();
    return;
  }
  CheckFailed(__FILE__, __LINE__,
              "more signal cleanups than there is room for");
}

void SignalCleanup::Unregister() {
  if (slot_ < 0) return;
  SignalsBlocked block;
  g_slots[slot_] = {nullptr, nullptr, 0};
  slot_ = -1;
  bool last_fault = on_faults_ && --g_fault_cleanups == 0;
  on_faults_ = false;
  if (--g_cleanups == 0 || last_fault) ApplyEnding();
}

IgnoredSignals::IgnoredSignals(std::initializer_list<int> signals) {
  GIT_MSG_CHECK(signals.size() <= kMax, "too many signals to ignore");
  SignalsBlocked block;
  for (int sig : signals) {
    signals_[count_++] = sig;
    Managed& m = Find(sig);
    ++m.ignored;
    Apply(m);
  }
}

IgnoredSignals::~IgnoredSignals() {
  SignalsBlocked block;
  for (size_t i = 0; i < count_; ++i) {
    Managed& m = Find(signals_[i]);
    --m.ignored;
    Apply(m);
  }
}

SignalHandled::SignalHandled(int sig, void (*handler)(int), int flags,
                             bool even_if_ignored)
    : sig_(sig) {
  SignalsBlocked block;
  Managed& m = Find(sig);
  GIT_MSG_CHECK(m.handler == nullptr, "two handlers for one signal");
  m.handler = handler;
  m.handler_flags = flags;
  m.handler_even_if_ignored = even_if_ignored;
  Apply(m);
}

SignalHandled::~SignalHandled() {
  SignalsBlocked block;
  Managed& m = Find(sig_);
  m.handler = nullptr;
  Apply(m);
}

void EndBySignal(int sig) {
  if (IgnoredByCaller(sig)) return;
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
}

void StopUntilContinued(int sig) {
  struct sigaction dfl, ours;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, &ours);
  sigset_t set, old;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, &old);
  raise(sig);  // stops here until continued
  sigprocmask(SIG_SETMASK, &old, nullptr);
  sigaction(sig, &ours, nullptr);
}

void StopIgnoringChildren() {
  SignalsBlocked block;
  Managed& m = Find(SIGCHLD);
  m.base_default = true;
  Apply(m);
}

bool IgnoredByCaller(int sig) { return CallerIgnored(Find(sig)); }

void SignalsToDefaultInChild(sigset_t* set) {
  sigemptyset(set);
  Managed* table = Table();
  for (size_t i = 0; i < kManagedCount; ++i) {
    if (!CallerIgnored(table[i])) sigaddset(set, table[i].sig);
  }
  sigaddset(set, SIGCHLD);
}

}  // namespace gitmsg
