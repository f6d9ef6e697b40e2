// git-msg as a job of an interactive bash, as a person runs it: started in
// the background with `&`, or sent there with Ctrl-Z and `bg` while it
// asks; it stops as a job does, and `fg` brings the questions back with
// nothing lost, both as `git msg` and as git's hook.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "terminal.h"

namespace gitmsg_test {
namespace {

class JobControlTest : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    if (getenv("GIT_MSG_LAUNCHER") != nullptr) {
      GTEST_SKIP() << "git runs git-msg itself here, not through a launcher";
    }
    UseRealGit();
    Sh("git init -q . && echo 0 > a.txt && git add a.txt");
    // `git msg` and the hook find the program under test.
    const std::string path = root_ + "/path";
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    ASSERT_EQ(
        symlink(GitMsgCommand().back().c_str(), (path + "/git-msg").c_str()),
        0);
    env_["PATH"] = path + ":" + env_["PATH"];
    env_["TERM"] = "xterm-256color";
    env_["PS1"] = "shell> ";
  }

  // An interactive bash on a fresh terminal, in repo_, with core files
  // allowed, so that one would be seen; the terminal's modes noted.
  void StartShell() {
    shell_ = std::make_unique<Pty>(
        std::vector<std::string>{"/bin/bash", "--norc", "--noprofile", "-i"},
        EnvStrings(), repo_, Pty::Settings());
    ASSERT_TRUE(shell_->ok());
    // set -b: a job's stop is told at once, not at the next prompt.
    Command("set -b; ulimit -c unlimited; stty -g > ../before");
  }

  // Types `line` at the shell and waits until it has run.
  void Command(const std::string& line) {
    Type(line + "; echo =$((40 + 2))=\r");
    ASSERT_TRUE(shell_->WaitFor("=42=")) << shell_->screen();
  }

  void Type(const std::string& keys) { ASSERT_TRUE(shell_->Type(keys)); }

  void WaitFor(const std::string& text) {
    ASSERT_TRUE(shell_->WaitFor(text)) << "not shown: " << text << "\n"
                                       << shell_->screen();
  }

  // The job stopped, as bash tells it.
  void WaitForStopped() { WaitFor("Stopped"); }

  // The commit is made, no core file was left, and the terminal is as it
  // was before.
  void ExpectCommitted(const std::string& message) {
    Command("stty -g > ../after");
    EXPECT_EQ(Sh("git log -1 --format=%B"), message);
    EXPECT_EQ(Sh("ls | grep core || true"), "");
    std::string before = ReadFile(root_ + "/before");
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(ReadFile(root_ + "/after"), before);
  }

  std::unique_ptr<Pty> shell_;
};

// Started with `&`: the job stops before it asks, and `fg` asks.
TEST_F(JobControlTest, StartedInTheBackgroundItWaitsForFg) {
  StartShell();
  Type("git msg &\r");
  WaitForStopped();
  Type("fg\r");
  WaitFor(kTypePrompt);
  Type("1\rcore\rfrom the background\r\r\r\r");
  WaitFor("shell> ");
  ExpectCommitted("feat(core): from the background\n\n");
}

// Ctrl-Z then `bg` with part of the body typed: the job stops again rather
// than read from the background; `fg` brings the line back to finish.
TEST_F(JobControlTest, SentToTheBackgroundItWaitsForFgWithTheLine) {
  StartShell();
  Type("git msg\r");
  WaitFor(kTypePrompt);
  Type("2\rparser\rhandle it\rpart of");
  WaitFor("part of");
  Type("\x1a");  // Ctrl-Z
  WaitForStopped();
  Type("bg\r");
  WaitForStopped();
  Type("fg\r");
  WaitFor("part of");
  Type(" the body\r\r\r");
  WaitFor("shell> ");
  ExpectCommitted("fix(parser): handle it\n\npart of the body\n\n");
}

// The same keys at the hook's questions, inside `git commit`.
TEST_F(JobControlTest, TheHookSentToTheBackgroundWaitsForFg) {
  Sh("ln -s \"$(command -v git-msg)\" .git/hooks/prepare-commit-msg");
  env_["GIT_EDITOR"] = "true";
  StartShell();
  Type("git commit -q\r");
  WaitFor(kTypePrompt);
  Type("3\rreadme\rin the hook\rsome");
  WaitFor("some");
  Type("\x1a");
  WaitForStopped();
  Type("bg\r");
  WaitForStopped();
  Type("fg\r");
  WaitFor("some");
  Type(" words\r\r\r");
  WaitFor("shell> ");
  ExpectCommitted("docs(readme): in the hook\n\nsome words\n\n");
}

}  // namespace
}  // namespace gitmsg_test
