/* A stand-in for the BSDs' <sys/event.h>, written from their kqueue(2)
 * manual pages: enough for CI to compile the parent watch
 * (system/parent.cc with GIT_MSG_PARENT_KQUEUE) on Linux. Never part of a
 * build. */
#ifndef GIT_MSG_TESTS_BSD_SYS_EVENT_H_
#define GIT_MSG_TESTS_BSD_SYS_EVENT_H_
#include <stddef.h>
#include <stdint.h>
#include <time.h>
struct kevent {
  uintptr_t ident;
  uint32_t filter;
  uint32_t flags;
  uint32_t fflags;
  int64_t data;
  void *udata;
};
#define EVFILT_PROC 4U
#define EV_ADD 0x0001U
#define EV_ONESHOT 0x0010U
#define NOTE_EXIT 0x80000000U
#define EV_SET(kevp, a, b, c, d, e, f) \
  do {                                 \
    (kevp)->ident = (a);               \
    (kevp)->filter = (b);              \
    (kevp)->flags = (c);               \
    (kevp)->fflags = (d);              \
    (kevp)->data = (e);                \
    (kevp)->udata = (f);               \
  } while (0)
int kqueue(void);
int kevent(int kq, const struct kevent *changes, size_t nchanges,
           struct kevent *events, size_t nevents,
           const struct timespec *timeout);
#endif
