// Running a piece of a test in a forked child, for cases that change the
// process's own state (signal dispositions, the signal owner's records).
#ifndef GIT_MSG_TESTS_IN_CHILD_H_
#define GIT_MSG_TESTS_IN_CHILD_H_

#include <sys/wait.h>
#include <unistd.h>

namespace gitmsg_test {

// Runs `body` in a forked child and returns its exit status (what `body`
// returned), or 128 + the signal that ended it.
template <typename Body>
int InChild(Body body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace gitmsg_test

#endif  // GIT_MSG_TESTS_IN_CHILD_H_
