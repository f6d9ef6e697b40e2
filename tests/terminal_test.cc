// The program on a real pseudo-terminal, typed at as a person would.
#include "terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "harness.h"

namespace gitmsg_test {
namespace {

class TerminalTest : public FakeGitTest {
 protected:
  void SetUp() override {
    FakeGitTest::SetUp();
    env_["FAKE_GIT_SAY"] = "1committed";
  }
};

// The helper every terminal test relies on: a wait that runs out is a
// failure, never a clean exit, and ends the program.
TEST(PtyTest, AWaitThatRunsOutSaysSoAndEndsTheProgram) {
  Pty pty({"/bin/sleep", "30"}, {}, "/", Pty::Settings());
  ASSERT_TRUE(pty.ok());
  EXPECT_FALSE(pty.WaitFor("never shown", 1));
  int status = 0;
  EXPECT_FALSE(pty.Wait(1, &status));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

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
  // Ended by the same signal, as a shell expects (status 130).
  int status = term.Wait();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_TRUE(MessageFiles(tmp_).empty());
}

TEST_F(TerminalTest, OutputOnANonBlockingTerminalArrivesWhole) {
  env_["FAKE_GIT_BYTES"] = "400000";
  Terminal::Settings settings;
  settings.nonblocking = true;
  Terminal term(EnvStrings(), repo_, {}, settings);
  ASSERT_TRUE(term.WaitFor(kTypePrompt)) << term.screen();
  term.Type("1\ncore\nadd login\n\n\n\n");
  ASSERT_TRUE(term.WaitFor(kClosesPrompt)) << term.screen();
  int status = term.Wait(30);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::string shown = term.screen().substr(term.screen().find(kClosesPrompt));
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 'x'), 400000);
}

// The real git, and a pre-commit hook that asks on the terminal.
class TerminalRealGitTest : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    UseRealGit();
    Sh("git init -q . && echo one > a.txt && git add a.txt");
    WriteFile(repo_ + "/.git/hooks/pre-commit",
              "#!/bin/sh\nprintf 'Really commit? [y/N] '\n"
              "read answer < /dev/tty\n[ \"$answer\" = y ]\n",
              0755);
  }
};

// A type that names none is said, quoted, before the list comes again; a
// blank one is simply asked again.
TEST_F(TerminalRealGitTest, AWrongTypeIsSaidBeforeTheListComesAgain) {
  env_["TERM"] = "xterm-256color";  // the line editor
  Terminal term(EnvStrings(), repo_);
  ASSERT_TRUE(term.WaitFor(kTypePrompt)) << term.screen();
  term.Type("build\r");
  ASSERT_TRUE(term.WaitFor(
      "\"build\" 不是可用的类型, 请输入 1 到 8 的编号或类型的名字"))
      << term.screen();
  term.Type("\r9\r");
  ASSERT_TRUE(term.WaitFor("\"9\" 不是可用的类型")) << term.screen();
  EXPECT_EQ(term.screen().find("\"\" 不是"), std::string::npos)
      << term.screen();
  term.Type("1\r");
  ASSERT_TRUE(term.WaitFor(PromptEnd(kScopePrompt))) << term.screen();
}

// The hook's question is seen while git waits for it.

TEST_F(TerminalRealGitTest, AHooksQuestionShowsBeforeGitEnds) {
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

TEST_F(TerminalRealGitTest, CtrlCAtAHooksQuestionKeepsTheMessage) {
  Sh("echo 'an older message' > .git/COMMIT_EDITMSG");
  Terminal term(EnvStrings(), repo_);
  struct termios before = term.StartModes();
  ASSERT_TRUE(term.WaitFor(kTypePrompt)) << term.screen();
  term.Type("1\ncore\nadd login\n\n\n\n");
  ASSERT_TRUE(term.WaitFor("Really commit? [y/N]")) << term.screen();
  term.Type("\x03");
  ASSERT_TRUE(term.WaitFor("signal: interrupt\r\n")) << term.screen();
  ASSERT_TRUE(term.WaitFor("git-msg: 提交说明保存在 ")) << term.screen();
  // Ended by Ctrl-C, as a shell sees it: status 130.
  int status = term.Wait();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_TRUE(SameModes(before, term.Modes()));
  EXPECT_EQ(Sh("git rev-list --all --count"), "0\n");
  // Nothing tells that the text there is older than HEAD's last move (HEAD
  // never moved): it may be someone's unfinished message, and stays; ours
  // is kept in a private file.
  EXPECT_EQ(ReadFile(repo_ + "/.git/COMMIT_EDITMSG"), "an older message\n");
  std::vector<std::string> kept = MessageFiles(tmp_, "git_msg_kept_");
  ASSERT_EQ(kept.size(), 1u);
  // The recovery command commits the typed message.
  Sh("rm .git/hooks/pre-commit && git commit -q -F ../tmp/" + kept[0]);
  EXPECT_EQ(Sh("git log -1 --format=%s"), "feat(core): add login\n");
}

}  // namespace
}  // namespace gitmsg_test
