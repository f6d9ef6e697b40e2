// The program on a real pseudo-terminal, typed at as a person would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

#include "harness.h"

namespace gitmsg_test {
namespace {

// git-msg running with a pseudo-terminal as its controlling terminal and
// standard streams.
class Terminal {
 public:
  Terminal(const std::vector<std::string>& env, const std::string& cwd,
           const std::vector<std::string>& args = {}) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    grantpt(master_);
    unlockpt(master_);
    std::string slave = ptsname(master_);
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
      for (int i = 3; i < 1024; ++i) close(i);
      for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
      if (chdir(cwd.c_str()) != 0) _exit(126);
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
  }

  // Reads the screen until `text` has appeared after what earlier calls
  // consumed. Returns false after `seconds` without it.
  bool WaitFor(const std::string& text, int seconds = 20) {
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

  pid_t pid() const { return pid_; }
  const std::string& screen() const { return screen_; }

 private:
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
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::string screen_;
  size_t consumed_ = 0;
};

class TerminalTest : public FakeGitTest {
 protected:
  void SetUp() override {
    FakeGitTest::SetUp();
    env_["FAKE_GIT_SAY"] = "1committed";
  }
};

TEST_F(TerminalTest, EachPromptIsOnScreenBeforeTheProgramWaitsForInput) {
  Terminal term(EnvStrings(), repo_);
  ASSERT_TRUE(
      term.WaitFor(std::string("[8] chore:\t构建变动\r\n") + kTypePrompt))
      << term.screen();
  term.Type("2\n");
  ASSERT_TRUE(term.WaitFor(std::string(kScopePrompt))) << term.screen();
  term.Type("parser\n");
  ASSERT_TRUE(term.WaitFor(kSubjectPrompt)) << term.screen();
  term.Type("handle empty input\n");
  ASSERT_TRUE(term.WaitFor(kBodyPrompt)) << term.screen();
  term.Type("\n");
  ASSERT_TRUE(term.WaitFor(kBreakingPrompt)) << term.screen();
  term.Type("\n");
  ASSERT_TRUE(term.WaitFor(kClosesPrompt)) << term.screen();
  term.Type("#12\n");
  ASSERT_TRUE(term.WaitFor("committed\r\n")) << term.screen();
  int status = term.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Reported("message"),
            "fix(parser): handle empty input\n\nCloses fix #12");
}

TEST_F(TerminalTest, CtrlDAtARequiredQuestionStopsWithoutCommitting) {
  Terminal term(EnvStrings(), repo_);
  ASSERT_TRUE(term.WaitFor(kTypePrompt)) << term.screen();
  term.Type("1\n");
  ASSERT_TRUE(term.WaitFor(kScopePrompt)) << term.screen();
  term.Type("\x04");
  ASSERT_TRUE(term.WaitFor("输入已结束, 未提交")) << term.screen();
  int status = term.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  EXPECT_EQ(Reported("args"), "");
}

TEST_F(TerminalTest, CtrlCWhileGitRunsEndsGitAndStillCleansUp) {
  std::string marker = root_ + "/git_started";
  env_["FAKE_GIT_WAIT"] = marker;
  Terminal term(EnvStrings(), repo_);
  ASSERT_TRUE(term.WaitFor(kTypePrompt)) << term.screen();
  term.Type("1\ncore\nadd login\n\n\n\n");
  ASSERT_TRUE(term.WaitFor(kClosesPrompt)) << term.screen();
  for (int i = 0; i < 400 && access(marker.c_str(), F_OK) != 0; ++i) {
    usleep(25000);
  }
  ASSERT_EQ(access(marker.c_str(), F_OK), 0) << "git never started";
  EXPECT_EQ(MessageFiles(tmp_).size(), 1u);
  term.Type("\x03");
  ASSERT_TRUE(term.WaitFor("signal: interrupt\r\n")) << term.screen();
  int status = term.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_TRUE(MessageFiles(tmp_).empty());
}

// A hook that asks on the terminal is seen while git waits for it.
using TerminalRealGitTest = ScratchTest;

TEST_F(TerminalRealGitTest, AHooksQuestionShowsBeforeGitEnds) {
  UseRealGit();
  Sh("git init -q . && echo one > a.txt && git add a.txt");
  WriteFile(repo_ + "/.git/hooks/pre-commit",
            "#!/bin/sh\nprintf 'Really commit? [y/N] '\n"
            "read answer < /dev/tty\n[ \"$answer\" = y ]\n",
            0755);
  Terminal term(EnvStrings(), repo_);
  ASSERT_TRUE(term.WaitFor(kTypePrompt)) << term.screen();
  term.Type("1\ncore\nadd login\n\n\n\n");
  ASSERT_TRUE(term.WaitFor(std::string(kClosesPrompt) + "\r\n"))
      << term.screen();
  ASSERT_TRUE(term.WaitFor("Really commit? [y/N]")) << term.screen();
  term.Type("y\n");
  ASSERT_TRUE(term.WaitFor("[main (root-commit) ")) << term.screen();
  int status = term.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Sh("git log -1 --format=%s"), "feat(core): add login\n");
}

}  // namespace
}  // namespace gitmsg_test
