// git-msg on a real pseudo-terminal, typed at as a person would.
#ifndef GIT_MSG_TESTS_TERMINAL_H_
#define GIT_MSG_TESTS_TERMINAL_H_

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "harness.h"

namespace gitmsg_test {

// git-msg running with a pseudo-terminal as its controlling terminal and
// standard streams.
class Terminal {
 public:
  // `columns` sets the window's width; `utf8_erase` leaves the line
  // discipline's own UTF-8 erase (iutf8) on or turns it off. With
  // `job_control` git-msg runs as a job of a small shell, which prints
  // kStoppedMark when the job stops and brings it back on a line "fg".
  Terminal(const std::vector<std::string>& env, const std::string& cwd,
           const std::vector<std::string>& args = {}, int columns = 80,
           bool utf8_erase = true, bool job_control = false) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    grantpt(master_);
    unlockpt(master_);
    struct winsize size = {};
    size.ws_row = 24;
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
    struct termios modes;
    if (tcgetattr(master_, &modes) == 0) {
#ifdef IUTF8
      if (utf8_erase) {
        modes.c_iflag |= IUTF8;
      } else {
        modes.c_iflag &= ~static_cast<tcflag_t>(IUTF8);
      }
#endif
      tcsetattr(master_, TCSANOW, &modes);
    }
    std::string slave = ptsname(master_);
    // Held open here too, so that the terminal and its modes outlive the
    // program, to be checked afterwards.
    slave_ = open(slave.c_str(), O_RDWR | O_NOCTTY);
    std::vector<std::string> command = GitMsgCommand();
    command.insert(command.end(), args.begin(), args.end());
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      int fd = open(slave.c_str(), O_RDWR);
      ioctl(fd, TIOCSCTTY, 0);
      dup2(fd, 0);
      dup2(fd, 1);
      dup2(fd, 2);
      for (int i = 3; i < 1024; ++i) close(i);  // slave_ too
      for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
      if (chdir(cwd.c_str()) != 0) _exit(126);
      if (job_control) RunAsJob();
      std::vector<char*> argv = CStrings(command), envp = CStrings(env);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
  }
  ~Terminal() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(master_);
    if (slave_ >= 0) close(slave_);
  }

  // Reads the screen until `text` has appeared after what earlier calls
  // consumed. Returns false after `seconds` without it.
  bool WaitFor(const std::string& text, int seconds = 10) {
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      size_t at = screen_.find(text, consumed_);
      if (at != std::string::npos) {
        consumed_ = at + text.size();
        return true;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !ReadScreen(static_cast<int>(left.count()))) {
        return false;
      }
    }
  }

  void Type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()),
              static_cast<ssize_t>(keys.size()));
  }

  // Waits for the program to end, reading the rest of the screen.
  int Wait() {
    int status = 0;
    for (int i = 0; i < 200; ++i) {
      while (ReadScreen(0)) {
      }
      if (waitpid(pid_, &status, WNOHANG) == pid_) break;
      usleep(50000);
    }
    reaped_ = true;
    return status;
  }

  // The terminal's modes now, as the program sees them.
  struct termios Modes() const {
    struct termios modes = {};
    tcgetattr(master_, &modes);
    return modes;
  }

  static constexpr const char* kStoppedMark = "[git-msg stopped]";

  pid_t pid() const { return pid_; }
  const std::string& screen() const { return screen_; }

 private:
  // In the session leader, on the way to exec: forks; the child returns, in
  // a process group of its own that owns the terminal, and this process
  // stays behind as its job-control shell, ending as the job ends.
  static void RunAsJob() {
    signal(SIGTTOU, SIG_IGN);  // to take the terminal back from the background
    pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);
      tcsetpgrp(0, getpid());
      signal(SIGTTOU, SIG_DFL);
      return;
    }
    setpgid(job, job);
    tcsetpgrp(0, job);
    for (;;) {
      int status = 0;
      if (waitpid(job, &status, WUNTRACED) != job) _exit(125);
      if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
      if (WIFSIGNALED(status)) {
        signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
        _exit(125);
      }
      tcsetpgrp(0, getpgrp());
      std::string mark = std::string("\n") + kStoppedMark + "\n";
      if (write(1, mark.data(), mark.size()) < 0) _exit(125);
      char line[64];
      ssize_t n = read(0, line, sizeof line);
      if (n < 2 || std::string(line, 2) != "fg") _exit(124);
      tcsetpgrp(0, job);
      kill(-job, SIGCONT);
    }
  }

  // Appends to screen_ what the terminal shows within `timeout_ms`. Returns
  // false when nothing came or the terminal is gone.
  bool ReadScreen(int timeout_ms) {
    pollfd pfd = {master_, POLLIN, 0};
    if (poll(&pfd, 1, timeout_ms) <= 0) return false;
    char buf[4096];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    screen_.append(buf, static_cast<size_t>(n));
    return true;
  }

  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::string screen_;
  size_t consumed_ = 0;
};

// Returns true iff two sets of terminal modes are the same.
inline bool SameModes(const struct termios& a, const struct termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

}  // namespace gitmsg_test

#endif  // GIT_MSG_TESTS_TERMINAL_H_
