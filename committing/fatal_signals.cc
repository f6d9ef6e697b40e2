#include "committing/fatal_signals.h"

#include <assert.h>
#include <unistd.h>

#include <cstring>

#include "common/ending_signals.h"

namespace gitmsg {
namespace {

// What the handler reads. Changed only with the signals blocked, and the
// handler blocks them all while it runs, so it never sees a half-made change.
char g_path[4096];
volatile sig_atomic_t g_has_path = 0;
pid_t g_owner = -1;
volatile pid_t g_child = 0;
bool g_installed = false;
struct sigaction g_previous[kEndingSignalCount];
bool g_replaced[kEndingSignalCount];

extern "C" void CleanUpAndDie(int sig) {
  if (getpid() == g_owner) {
    if (g_child > 0) kill(g_child, sig);
    if (g_has_path) unlink(g_path);
  }
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  // Still blocked while the handler runs; delivered, and fatal, on return.
  raise(sig);
}

void Install() {
  if (g_installed) return;
  g_installed = true;
  g_owner = getpid();
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = CleanUpAndDie;
  // One cleanup at a time: the others wait while the handler runs.
  sigemptyset(&action.sa_mask);
  for (int sig : kEndingSignals) sigaddset(&action.sa_mask, sig);
  for (size_t i = 0; i < kEndingSignalCount; ++i) {
    g_replaced[i] = sigaction(kEndingSignals[i], &action, &g_previous[i]) == 0;
    // A signal the caller chose to ignore stays ignored.
    if (g_replaced[i] && g_previous[i].sa_handler == SIG_IGN) {
      sigaction(kEndingSignals[i], &g_previous[i], nullptr);
      g_replaced[i] = false;
    }
  }
}

void UninstallIfUnused() {
  if (!g_installed || g_has_path || g_child > 0) return;
  for (size_t i = 0; i < kEndingSignalCount; ++i) {
    if (g_replaced[i]) sigaction(kEndingSignals[i], &g_previous[i], nullptr);
    g_replaced[i] = false;
  }
  g_installed = false;
}

}  // namespace

FatalSignalsBlocked::FatalSignalsBlocked() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kEndingSignals) sigaddset(&set, sig);
  sigprocmask(SIG_BLOCK, &set, &old_);
}

FatalSignalsBlocked::~FatalSignalsBlocked() {
  sigprocmask(SIG_SETMASK, &old_, nullptr);
}

void RegisterFileToDelete(const std::string& path) {
  assert(!g_has_path && "one message file at a time");
  Install();
  if (path.size() >= sizeof g_path) return;
  std::memcpy(g_path, path.c_str(), path.size() + 1);
  g_has_path = 1;
}

void UnregisterFileToDelete() {
  g_has_path = 0;
  UninstallIfUnused();
}

void RegisterChildToSignal(pid_t pid) {
  g_child = pid;
  if (pid > 0) {
    Install();
  } else {
    UninstallIfUnused();
  }
}

}  // namespace gitmsg
