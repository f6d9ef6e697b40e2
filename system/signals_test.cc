/*
 * Checks that SignalCleanup, IgnoredSignals and SignalHandled change a process's signal
 * dispositions while they live and put them back when they go. Bodies report through InChild as a
 * number: the value they return or pass to _exit, or 128 plus the signal that ended them. Failures
 * are counted or coded that way because a gtest expectation recorded in a forked child would not
 * reach the parent. What a cleanup does just before its process dies is seen through a pipe
 * instead.
 */
#include "system/signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/in_child.h"

namespace gitmsg {
namespace {

// Each case runs in a forked child (InChild), whose dispositions start as
// the test sets them: the signal owner records what it finds on first use.
using gitmsg_test::InChild;

// A null new action makes sigaction only report, so asking never disturbs what is being tested.
void (*Disposition(int sig))(int) {
  struct sigaction current;
  sigaction(sig, nullptr, &current);
  return current.sa_handler;
}

// Set before the child is forked, so that the child inherits it: a cleanup is handed only the
// signal and its tag.
int g_note_fd = -1;

// A cleanup that writes its tag to g_note_fd.
void Note(int, const void* tag) {
  (void)!write(g_note_fd, static_cast<const char*>(tag), 1);
}

TEST(SignalsTest, ChangesAreUndoneInAnyOrder) {
  EXPECT_EQ(InChild([] {
              int failures = 0;
              auto expect = [&](bool ok) { failures += ok ? 0 : 1; };
              expect(Disposition(SIGINT) == SIG_DFL);
              {
                SignalCleanup cleanup(Note, "a");
                expect(Disposition(SIGINT) != SIG_DFL &&
                       Disposition(SIGINT) != SIG_IGN);
                IgnoredSignals ignored({SIGINT});
                expect(Disposition(SIGINT) == SIG_IGN);
                cleanup.Unregister();  // not in the order made
                // Dropping the cleanup must not bring back SIGINT's default while `ignored` still
                // lives; SIGTERM, which `ignored` does not name, is back at once.
                expect(Disposition(SIGINT) == SIG_IGN);
                expect(Disposition(SIGTERM) == SIG_DFL);
              }
              expect(Disposition(SIGINT) == SIG_DFL);
              return failures;
            }),
            0);
}

TEST(SignalsTest, CleanupsRunThenTheProcessDiesOfTheSignal) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  g_note_fd = fds[1];
  int ended_by = InChild([] {
    SignalCleanup first(Note, "a");
    SignalCleanup second(Note, "b");
    { SignalCleanup gone(Note, "x"); }
    raise(SIGUSR1);
    return 0;
  });
  // Without this the read below would wait forever if no cleanup had written, as the pipe would
  // still have a writer.
  close(fds[1]);
  EXPECT_EQ(ended_by, 128 + SIGUSR1);
  char notes[8] = {};
  ssize_t n = read(fds[0], notes, sizeof notes);
  close(fds[0]);
  // One byte for each cleanup still registered; their order is left open.
  ASSERT_EQ(n, 2);
  EXPECT_EQ(std::string(notes, 2).find('x'), std::string::npos);
}

TEST(SignalsTest, ASignalTheCallerIgnoredStaysIgnored) {
  EXPECT_EQ(InChild([] {
              signal(SIGHUP, SIG_IGN);
              signal(SIGWINCH, SIG_IGN);
              SignalCleanup cleanup(Note, "a");
              SignalHandled handled(
                  SIGWINCH, [](int) { _exit(9); }, 0);
              // Neither raise may end the child: SIGHUP has a cleanup and SIGWINCH a handler, but
              // the caller's SIG_IGN comes first.
              raise(SIGHUP);
              raise(SIGWINCH);
              sigset_t in_child;
              SignalsToDefaultInChild(&in_child);
              if (!IgnoredByCaller(SIGHUP) || IgnoredByCaller(SIGTERM)) {
                return 2;
              }
              // The set leaves out what the caller ignored, so SIGHUP is absent while SIGTERM and
              // SIGCHLD are in it.
              if (sigismember(&in_child, SIGHUP) ||
                  !sigismember(&in_child, SIGTERM) ||
                  !sigismember(&in_child, SIGCHLD)) {
                return 3;
              }
              return 0;
            }),
            0);
}

TEST(SignalsTest, AHandledSignalRunsItsHandlerAndIsPutBackAfterwards) {
  EXPECT_EQ(InChild([] {
              {
                SignalHandled handled(
                    SIGWINCH, [](int) { _exit(7); }, 0);
                raise(SIGWINCH);
              }
              return 1;
            }),
            7);
  EXPECT_EQ(InChild([] {
              {
                SignalHandled handled(
                    SIGWINCH, [](int) { _exit(7); }, 0);
              }
              // A handler left installed would end the child with 7 here instead of 0.
              raise(SIGWINCH);  // its default is to do nothing
              return Disposition(SIGWINCH) == SIG_DFL ? 0 : 1;
            }),
            0);
}

}  // namespace
}  // namespace gitmsg
