// Runs git-msg as a user would, in a scratch directory of its own.
#ifndef GIT_MSG_TESTS_HARNESS_H_
#define GIT_MSG_TESTS_HARNESS_H_

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "pty.h"
#include "scratch_dir.h"
#include "screen_text.h"

namespace gitmsg_test {

struct RunResult {
  std::string out;
  std::string err;
  int exit_code = -1;  // -1 when ended by a signal
  int signal = 0;      // the signal that ended it, or 0
};

// What stdout shows for a run whose answers are all accepted at once.
std::string QuestionsTranscript();

// Returns the command that starts git-msg: GIT_MSG_LAUNCHER's words, then
// GIT_MSG_BINARY or the program this test was built with.
std::vector<std::string> GitMsgCommand();

// `word` single-quoted for sh.
std::string ShellWord(const std::string& word);

// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content,
               int mode = 0644);

// A scratch root with home/, tmp/, repo/ and bin/ (where a stand-in git goes),
// removed afterwards. Runs see only the environment built here.
class ScratchTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ScratchDir scratch_;
  // The environment of a run: isolated HOME and git config, TMPDIR, PATH.
  std::map<std::string, std::string> env_;
  std::string root_, home_, tmp_, repo_, bin_;

  // Runs in the child just before git-msg starts, e.g. to set a limit.
  std::function<void()> before_exec_;
  // Called with git-msg's pid while it runs, until it returns true.
  std::function<bool(pid_t)> while_running_;
  // Start git-msg with standard input closed rather than a pipe.
  bool close_stdin_ = false;
  // When set, the program to start instead of the built one (the launcher,
  // if any, still goes in front of it).
  std::string program_;

  // Copies the program under test into root_ and starts that copy from now
  // on, for runs as another user, who may not reach the build tree.
  void UseCopyOfProgram();

  // Runs git-msg in `cwd` (default repo_) with `args`, feeding `input` on its
  // standard input and collecting both outputs.
  RunResult Run(const std::vector<std::string>& args, const std::string& input,
                const std::string& cwd = "");

  // Runs a shell command in repo_ with the same environment; fails the test
  // when it fails. Returns its standard output.
  std::string Sh(const std::string& command);

  // The stand-in git: FAKE_GIT_BINARY from the environment, or the one built
  // with these tests.
  static std::string FakeGitBinary();
  // Puts the stand-in git in bin_ and puts bin_ first on PATH, then only the
  // system directories.
  void UseFakeGit();
  // Only the system directories on PATH: the real git.
  void UseRealGit();

  // Names of files in `dir` that start with `prefix`: by default the message
  // files for git, which never outlive a run.
  static std::vector<std::string> MessageFiles(
      const std::string& dir, const std::string& prefix = "git_commit_");
  // The line that says where a message is kept.
  // `options` as the run had them: "", " --amend", " -S", " --amend -S".
  static std::string KeptLine(const std::string& path,
                              const std::string& options = "") {
    return "git-msg: 提交说明保存在 " + path + ", 用它提交: git commit" +
           options + " -F " + path + "\n";
  }

  std::vector<std::string> EnvStrings() const;
};

// A scratch root where the real git starts the program through its hooks
// (GIT_EDITOR=true); skipped under a launcher, which git would not use.
class GitHookTest : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    if (getenv("GIT_MSG_LAUNCHER") != nullptr) {
      GTEST_SKIP() << "git starts the hook itself: not under a launcher";
    }
    UseRealGit();
    env_["GIT_EDITOR"] = "true";
  }
};

// A scratch root whose PATH starts with the stand-in git, reporting into
// root_.
class FakeGitTest : public ScratchTest {
 protected:
  void SetUp() override;

  // A file the stand-in git wrote about its last run ("args", "message", ...);
  // empty when git did not run.
  std::string Reported(const char* name) const;
  bool GitRan() const { return !Reported("args").empty(); }

  // The run failed before git: after the questions, exactly one line
  // "<op> "<dir>/git_commit_<N>": <reason>"; status 1; git not run. `dir`
  // is written as it is quoted (plain, or escaped).
  void ExpectFileError(const RunResult& r, const std::string& op,
                       const std::string& dir, const std::string& reason);
};

}  // namespace gitmsg_test

#endif  // GIT_MSG_TESTS_HARNESS_H_
