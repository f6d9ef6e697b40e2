#include "system/parent.h"

#include <signal.h>
#include <unistd.h>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace gitmsg {
namespace {

pid_t g_parent = 0;  // 0 until recorded

}  // namespace

void RecordParent() { g_parent = getppid(); }

bool ParentGone() { return g_parent != 0 && getppid() != g_parent; }

bool SignalWhenParentGoes(int sig) {
#if defined(__linux__)
  if (prctl(PR_SET_PDEATHSIG, sig) != 0) return false;
  // Gone before the request was made: it would never come.
  if (sig != 0 && ParentGone()) kill(getpid(), sig);
  return true;
#else
  (void)sig;
  return false;
#endif
}

}  // namespace gitmsg
