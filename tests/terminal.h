// git-msg on a real pseudo-terminal, typed at as a person would.
#ifndef GIT_MSG_TESTS_TERMINAL_H_
#define GIT_MSG_TESTS_TERMINAL_H_

#include <termios.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness.h"
#include "pty.h"

namespace gitmsg_test {

// git-msg running with a pseudo-terminal as its controlling terminal and
// standard streams (see pty.h), its failures reported as test failures.
class Terminal : public Pty {
 public:
  // `columns` sets the window's width; `utf8_erase` leaves the line
  // discipline's own UTF-8 erase (iutf8) on or turns it off. With
  // `job_control` git-msg runs as a job of a small shell, which prints
  // kStoppedMark when the job stops and brings it back on a line "fg".
  Terminal(const std::vector<std::string>& env, const std::string& cwd,
           const std::vector<std::string>& args = {}, int columns = 80,
           bool utf8_erase = true, bool job_control = false)
      : Pty(Command(args), env, cwd, {columns, utf8_erase, job_control}) {
    EXPECT_TRUE(ok()) << "git-msg did not start on a pseudo-terminal";
  }

  void Type(const std::string& keys) {
    ASSERT_TRUE(Pty::Type(keys))
        << "could not type " << keys.size() << " bytes";
  }

  // Waits for git-msg to end and returns its wait status. When it is still
  // running after `seconds`, the test fails, and it is killed and reaped
  // (the status then says killed by SIGKILL).
  int Wait(int seconds = 10) {
    int status = 0;
    if (!Pty::Wait(seconds, &status)) {
      ADD_FAILURE() << "git-msg still ran after " << seconds
                    << " s and was killed; the screen:\n"
                    << screen();
    }
    return status;
  }

 private:
  static std::vector<std::string> Command(
      const std::vector<std::string>& args) {
    std::vector<std::string> command = GitMsgCommand();
    command.insert(command.end(), args.begin(), args.end());
    return command;
  }
};

// Returns true iff two sets of terminal modes are the same.
inline bool SameModes(const struct termios& a, const struct termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

}  // namespace gitmsg_test

#endif  // GIT_MSG_TESTS_TERMINAL_H_
