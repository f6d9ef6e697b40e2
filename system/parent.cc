#include "system/parent.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

// The BSDs tell a process's end through kqueue (EVFILT_PROC, NOTE_EXIT);
// Linux sends a signal (PR_SET_PDEATHSIG).
#if defined(__NetBSD__) || defined(__FreeBSD__) || defined(__OpenBSD__) || \
    defined(__DragonFly__) || defined(__APPLE__)
#define GIT_MSG_PARENT_KQUEUE 1
#endif
#if defined(GIT_MSG_PARENT_KQUEUE)
#include <sys/types.h>
// (<sys/event.h> needs the types first.)
#include <sys/event.h>
#include <sys/time.h>
#elif defined(__linux__)
#include <sys/prctl.h>
#endif

namespace gitmsg {
namespace {

pid_t g_parent = 0;    // 0 until recorded
bool g_ended = false;  // the watch said the parent ended
int g_watch = -1;      // the kqueue watching the parent, or -1

}  // namespace

void RecordParent() { g_parent = getppid(); }

bool ParentGone() {
  return g_parent != 0 && (g_ended || getppid() != g_parent);
}

bool SignalWhenParentGoes(int sig) {
#if defined(GIT_MSG_PARENT_KQUEUE)
  if (g_watch >= 0) {
    close(g_watch);
    g_watch = -1;
  }
  if (sig == 0 || g_parent <= 1) return sig == 0;
  int watch = kqueue();
  if (watch < 0) return false;
  fcntl(watch, F_SETFD, FD_CLOEXEC);
  struct kevent change;
  EV_SET(&change, g_parent, EVFILT_PROC, EV_ADD | EV_ONESHOT, NOTE_EXIT, 0, 0);
  if (kevent(watch, &change, 1, nullptr, 0, nullptr) != 0) {
    close(watch);
    // No such process: gone before the request was made.
    if (ParentGone() || getppid() != g_parent) kill(getpid(), sig);
    return false;
  }
  g_watch = watch;
  return true;
#elif defined(__linux__)
  if (prctl(PR_SET_PDEATHSIG, sig) != 0) return false;
  // Gone before the request was made: it would never come.
  if (sig != 0 && ParentGone()) kill(getpid(), sig);
  return true;
#else
  (void)sig;
  return false;
#endif
}

int ParentWatch() { return g_watch; }

void SeeParentWatch() {
#if defined(GIT_MSG_PARENT_KQUEUE)
  if (g_watch < 0) return;
  struct kevent event;
  struct timespec none = {0, 0};
  if (kevent(g_watch, nullptr, 0, &event, 1, &none) > 0 &&
      event.filter == EVFILT_PROC && (event.fflags & NOTE_EXIT) != 0) {
    g_ended = true;
  }
#endif
}

}  // namespace gitmsg
