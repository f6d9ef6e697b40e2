// A program on a fresh pseudo-terminal, typed at as a person would: shared by
// the end-to-end tests (terminal.h) and the benchmark, so it uses nothing of
// GoogleTest. Every wait has a time limit and says whether it was met.
#ifndef GIT_MSG_TESTS_PTY_H_
#define GIT_MSG_TESTS_PTY_H_

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace gitmsg_test {

// A NULL-ended array of pointers into `strings`, for execve; valid while
// `strings` lives unchanged.
inline std::vector<char*> CStrings(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& s : strings) {
    pointers.push_back(const_cast<char*>(s.c_str()));
  }
  pointers.push_back(nullptr);
  return pointers;
}

class Pty {
 public:
  struct Settings {
    int columns = 80;
    int rows = 24;
    // The line discipline's own UTF-8 erase (iutf8), on or off.
    bool utf8_erase = true;
    // Run the program as a job of a small shell, which prints kStoppedMark
    // when the job stops and brings it back on a line "fg".
    bool job_control = false;
    // Leave the terminal's open file non-blocking (standard input and
    // output share it), as a careless parent may.
    bool nonblocking = false;
  };
  static constexpr const char* kStoppedMark = "[git-msg stopped]";

  // Starts `argv` with the terminal as its controlling terminal and standard
  // streams, in `cwd`, with exactly `env`. ok() tells whether it started.
  Pty(const std::vector<std::string>& argv, const std::vector<std::string>& env,
      const std::string& cwd, const Settings& settings) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    struct winsize size = {};
    size.ws_row = static_cast<unsigned short>(settings.rows);
    size.ws_col = static_cast<unsigned short>(settings.columns);
    ioctl(master_, TIOCSWINSZ, &size);
    struct termios modes;
    if (tcgetattr(master_, &modes) == 0) {
#ifdef IUTF8
      if (settings.utf8_erase) {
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
    tcgetattr(master_, &start_modes_);
    std::vector<char*> args = CStrings(argv), envp = CStrings(env);
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      int fd = open(slave.c_str(), O_RDWR);
      ioctl(fd, TIOCSCTTY, 0);
      dup2(fd, 0);
      dup2(fd, 1);
      dup2(fd, 2);
      for (int i = 3; i < 1024; ++i) close(i);  // slave_ too
      if (settings.nonblocking) fcntl(0, F_SETFL, O_RDWR | O_NONBLOCK);
      for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
      if (chdir(cwd.c_str()) != 0) _exit(126);
      if (settings.job_control) RunAsJob();
      execve(args[0], args.data(), envp.data());
      _exit(127);
    }
  }
  ~Pty() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  bool ok() const { return pid_ > 0; }

  // Reads the screen until `text` has appeared after what earlier calls
  // consumed. Returns false after `seconds` without it.
  bool WaitFor(const std::string& text, int seconds = 10) {
    auto deadline = Deadline(seconds);
    for (;;) {
      size_t at = screen_.find(text, consumed_);
      if (at != std::string::npos) {
        consumed_ = at + text.size();
        return true;
      }
      int left = MillisecondsUntil(deadline);
      if (left <= 0 || !ReadScreen(left)) return false;
    }
  }

  // Waits until the program reads keys one by one, as a line editor does.
  // Returns false after `seconds` in line mode.
  bool WaitForRawMode(int seconds = 10) {
    auto deadline = Deadline(seconds);
    while ((Modes().c_lflag & ICANON) != 0) {
      if (MillisecondsUntil(deadline) <= 0) return false;
      usleep(200);
    }
    return true;
  }

  // Returns false when not every key could be written.
  bool Type(const std::string& keys) {
    return write(master_, keys.data(), keys.size()) ==
           static_cast<ssize_t>(keys.size());
  }

  // Writes all of `bytes`, however many, reading the screen meanwhile, so
  // that a program that draws as it reads never waits for the reader.
  // Returns false when the terminal stops taking them for `seconds`.
  bool TypeAll(const std::string& bytes, int seconds = 30) {
    // Non-blocking while it types: the terminal may take fewer bytes than
    // offered, and a blocked write would wait for a program that waits for
    // its screen to be read.
    int flags = fcntl(master_, F_GETFL);
    fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    auto deadline = Deadline(seconds);
    bool typed = true;
    for (size_t at = 0; at < bytes.size();) {
      pollfd pfd = {master_, POLLIN | POLLOUT, 0};
      if (poll(&pfd, 1, 100) < 0 && errno != EINTR) {
        typed = false;
        break;
      }
      if (pfd.revents & POLLIN) ReadScreen(0);
      if (pfd.revents & POLLOUT) {
        size_t piece = std::min<size_t>(bytes.size() - at, 4096);
        ssize_t n = write(master_, bytes.data() + at, piece);
        if (n > 0) {
          at += static_cast<size_t>(n);
          deadline = Deadline(seconds);
        }
      }
      if (MillisecondsUntil(deadline) <= 0) {
        typed = false;
        break;
      }
    }
    fcntl(master_, F_SETFL, flags);
    return typed;
  }

  // Waits up to `seconds` for the program to end, reading the rest of the
  // screen, and stores its wait status (and, if asked, its resource use).
  // Returns false when it was still running: it is then killed and reaped,
  // and *status says so.
  bool Wait(int seconds, int* status, struct rusage* usage = nullptr) {
    struct rusage ignored;
    if (usage == nullptr) usage = &ignored;
    auto deadline = Deadline(seconds);
    for (;;) {
      while (ReadScreen(0)) {
      }
      if (wait4(pid_, status, WNOHANG, usage) == pid_) break;
      if (MillisecondsUntil(deadline) <= 0) {
        kill(pid_, SIGKILL);
        wait4(pid_, status, 0, usage);
        pid_ = -1;
        return false;
      }
      // Output or a short nap, whichever comes first.
      pollfd pfd = {master_, POLLIN, 0};
      poll(&pfd, 1, 5);
    }
    pid_ = -1;
    return true;
  }

  // Hangs the terminal up, as a dropped connection does: the program gets
  // SIGHUP, and its reads and writes fail from then on.
  void HangUp() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }

  // Changes the window's size; the terminal sends SIGWINCH to the program.
  void Resize(int columns, int rows) {
    struct winsize size = {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
  }

  // The terminal's modes before the program started.
  const struct termios& StartModes() const { return start_modes_; }

  // The terminal's modes now, as the program sees them.
  struct termios Modes() const {
    struct termios modes = {};
    tcgetattr(master_, &modes);
    return modes;
  }

  pid_t pid() const { return pid_; }
  const std::string& screen() const { return screen_; }

 private:
  using Clock = std::chrono::steady_clock;

  static Clock::time_point Deadline(int seconds) {
    return Clock::now() + std::chrono::seconds(seconds);
  }
  static int MillisecondsUntil(Clock::time_point deadline) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                              Clock::now())
            .count());
  }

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
  struct termios start_modes_ = {};
  pid_t pid_ = -1;
  std::string screen_;
  size_t consumed_ = 0;
};

}  // namespace gitmsg_test

#endif  // GIT_MSG_TESTS_PTY_H_
