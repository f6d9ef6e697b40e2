// The real git in scratch repositories.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "harness.h"

namespace gitmsg_test {
namespace {

// Runs git-msg against the real git and checks the exit status, the output and what the repository
// then holds. SetUp stages a.txt but commits nothing, so a first successful run makes a root
// commit, and tests that need history commit first. Hooks put a run into a chosen state: refused,
// delayed, or with git ended early. The tests also check where the message survives a failure, in
// COMMIT_EDITMSG or in a kept file, and that no temporary message file stays behind.
class RealGitTest : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    UseRealGit();
    Sh("git init -q . && echo one > a.txt && git add a.txt");
  }
  // Installs an executable hook `name` with the shell `body`.
  void Hook(const std::string& name, const std::string& body) {
    // Git skips a hook that lacks the execute bit, hence mode 0755. The body goes in verbatim, so
    // callers quote their own paths.
    WriteFile(repo_ + "/.git/hooks/" + name, "#!/bin/sh\n" + body + "\n", 0755);
  }
  // Waits up to ten seconds for `path` to exist.
  static bool Appears(const std::string& path) {
    for (int i = 0; i < 400; ++i) {
      if (access(path.c_str(), F_OK) == 0) return true;
      usleep(25000);
    }
    return false;
  }
  // Waits up to ten seconds for process `pid` to be gone (or a zombie).
  static bool Gone(pid_t pid) {
    for (int i = 0; i < 400; ++i) {
      // Signal 0 delivers nothing and only probes for the process. A zombie still answers it,
      // which is why the state in /proc is read as well.
      if (kill(pid, 0) != 0) return true;
      std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
      // The command name stands in parentheses and may itself hold a ')', so the last one is
      // searched. In "42 (git) Z 1" it is at index 7, and the three characters from there are ")
      // Z".
      size_t end = stat.rfind(')');
      if (end != std::string::npos && stat.compare(end, 3, ") Z") == 0) {
        return true;
      }
      usleep(25000);
    }
    return false;
  }
  // Counting over all refs gives 0 before the first commit, where naming HEAD would make git fail.
  int CommitCount() { return std::stoi(Sh("git rev-list --all --count")); }
};

// One line per prompt: 1 picks feat, then come the scope and the subject, two blank lines skip the
// body and the breaking change, and #7 is the issue to close.
constexpr char kAnswers[] = "1\ncore\nadd login\n\n\n#7\n";
// As git log prints it: git ends the stored message with one newline and log adds another.
constexpr char kMessage[] = "feat(core): add login\n\nCloses fix #7\n\n";

TEST_F(RealGitTest, CommitsTheLaidOutMessage) {
  RunResult r = Run({}, "1\ncore\nadd login\nwhy it matters\n\n#7\n");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("[main (root-commit) "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.back(), '\n');
  EXPECT_EQ(Sh("git log -1 --format=%B"),
            "feat(core): add login\n\nwhy it matters\n\nCloses fix #7\n\n");
  EXPECT_TRUE(MessageFiles(tmp_).empty());
}

TEST_F(RealGitTest, AmendReplacesThePreviousCommit) {
  Sh("git commit -q -m first");
  Sh("echo two >> a.txt && git add a.txt");
  // The three blank lines after the subject skip the body, the breaking change and the issues, so
  // the message is a subject alone.
  RunResult r = Run({"-amend"}, "2\nparser\nhandle empty input\n\n\n\n");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  // Still one commit, so the first was replaced and not followed by a second; its a.txt must also
  // hold the newly staged line.
  EXPECT_EQ(Sh("git rev-list --count HEAD"), "1\n");
  EXPECT_EQ(Sh("git log -1 --format=%s"), "fix(parser): handle empty input\n");
  EXPECT_EQ(Sh("git show HEAD:a.txt"), "one\ntwo\n");
}

TEST_F(RealGitTest, NothingToCommitShowsGitsOutputAndItsStatus) {
  Sh("git commit -q -m first");
  RunResult r = Run({}, "1\ncore\nagain\n\n\n\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("nothing to commit"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, KeptLine(repo_ + "/.git/COMMIT_EDITMSG"));
  EXPECT_TRUE(MessageFiles(tmp_).empty());
}

TEST_F(RealGitTest, OutsideARepositoryShowsGitsError) {
  RunResult r = Run({}, "1\ncore\nx\n\n\n\n", home_);
  // 128 is git's own status for a fatal error, passed through unchanged.
  EXPECT_EQ(r.exit_code, 128);
  EXPECT_EQ(Sh("ls -A '" + home_ + "'"), ".gitconfig\n");
  EXPECT_NE(r.out.find("fatal: not a git repository"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(MessageFiles(tmp_).empty());
}

TEST_F(RealGitTest, RefusedByAHookTheMessageCanBeCommittedAgain) {
  Sh("printf '#!/bin/sh\\necho rejected by hook\\nexit 1\\n' > "
     ".git/hooks/commit-msg && chmod +x .git/hooks/commit-msg");
  RunResult r = Run({}, "1\ncore\nadd login\n\n\n#7\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("rejected by hook"), std::string::npos) << r.out;
  EXPECT_TRUE(MessageFiles(tmp_).empty());
  // The hook has to go first, or it would refuse this commit too.
  Sh("rm .git/hooks/commit-msg && git commit -q -F .git/COMMIT_EDITMSG");
  EXPECT_EQ(Sh("git log -1 --format=%B"),
            "feat(core): add login\n\nCloses fix #7\n\n");
}

TEST_F(RealGitTest, RunEndsWhenGitEndsThoughAHookLeftAJobBehind) {
  std::string job = root_ + "/job.pid";
  // The sleep inherits the hook's output streams, so a run that waited for them to close, and not
  // just for git to end, would last as long as the sleep. Its pid is saved so that the test can
  // kill it at the end.
  Hook("post-commit", "sleep 30 & echo $! > '" + job + "'");
  auto start = std::chrono::steady_clock::now();
  RunResult r = Run({}, kAnswers);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("[main (root-commit) "), std::string::npos) << r.out;
  // Not a timing: the job would hold the run for 30 s.
  EXPECT_LT(took, std::chrono::seconds(20));
  EXPECT_TRUE(MessageFiles(tmp_).empty());
  Sh("kill $(cat '" + job + "')");
}

TEST_F(RealGitTest, WorksWithAnIgnoredChildSignal) {
  // An ignored SIGCHLD is inherited through exec, and under it waitpid finds no status for an
  // ended child. The run must still report git's success.
  before_exec_ = [] { signal(SIGCHLD, SIG_IGN); };
  RunResult r = Run({}, kAnswers);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("[main (root-commit) "), std::string::npos) << r.out;
  EXPECT_EQ(CommitCount(), 1);
}

TEST_F(RealGitTest, TerminatedWhileAHookRunsNoCommitAppearsLater) {
  std::string started = root_ + "/hook_started";
  std::string finished = root_ + "/hook_finished";
  std::string git_pid = root_ + "/git_pid";
  // The hook's parent is git.
  Hook("commit-msg", "echo $PPID > '" + git_pid + "'; touch '" + started +
                         "'; sleep 2; touch '" + finished + "'");
  // Returns false until the hook's marker exists, so SIGTERM is sent only once git is inside
  // commit-msg, before the commit is made.
  while_running_ = [&](pid_t pid) {
    if (access(started.c_str(), F_OK) != 0) return false;
    kill(pid, SIGTERM);
    return true;
  };
  RunResult r = Run({}, kAnswers);
  EXPECT_EQ(r.signal, SIGTERM);
  EXPECT_TRUE(MessageFiles(tmp_).empty());
  // A git left running would commit once the hook is done: wait for the
  // hook to finish and for git to be gone, then look.
  ASSERT_TRUE(Appears(finished));
  ASSERT_TRUE(Gone(std::stoi(ReadFile(git_pid))));
  EXPECT_EQ(CommitCount(), 0);
}

TEST_F(RealGitTest, TimerLeftArmedByTheCallerStillRemovesTheFile) {
  Hook("pre-commit", "sleep 3");
  // A pending alarm survives exec. It fires after 1 s, while the 3 s hook still holds git, so the
  // signal arrives in the middle of the commit.
  before_exec_ = [] { alarm(1); };
  RunResult r = Run({}, kAnswers);
  EXPECT_EQ(r.signal, SIGALRM);
  EXPECT_TRUE(MessageFiles(tmp_).empty());
}

TEST_F(RealGitTest, RelativeTmpdirWithARepositoryElsewhere) {
  ASSERT_EQ(mkdir((root_ + "/reltmp").c_str(), 0755), 0);
  // A relative TMPDIR depends on the directory of the run, here root_, while the repository is
  // named only through the two GIT_ variables.
  env_["TMPDIR"] = "reltmp";
  env_["GIT_DIR"] = repo_ + "/.git";
  env_["GIT_WORK_TREE"] = repo_;
  RunResult r = Run({}, kAnswers, root_);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  env_.erase("GIT_DIR");
  env_.erase("GIT_WORK_TREE");
  EXPECT_EQ(Sh("git log -1 --format=%B"), kMessage);
  EXPECT_TRUE(MessageFiles(root_ + "/reltmp").empty());
}

TEST_F(RealGitTest, MessageRefusedBeforeGitReadItIsKeptForTheNextTry) {
  struct {
    const char* name;
    std::string worktree;  // where to run: the repository or a linked tree
  } const kCases[] = {
      {"main work tree", ""},
      {"linked work tree", "wt"},
  };
  // A linked work tree needs a commit to check out, and the second line in a.txt gives the main
  // tree something to commit.
  Sh("git commit -q -m first && echo two >> a.txt && git add a.txt");
  // Git runs pre-commit before it writes COMMIT_EDITMSG, so this refusal comes before git has
  // saved the message itself. Linked work trees share the hook.
  Hook("pre-commit", "echo lint failed; exit 1");
  for (const auto& c : kCases) {
    std::string cwd = repo_;
    if (!c.worktree.empty()) {
      Sh("git worktree add -q ../" + c.worktree +
         " && cd ../wt && echo three > b.txt && git add b.txt");
      cwd = root_ + "/" + c.worktree;
    }
    RunResult r = Run({}, kAnswers, cwd);
    EXPECT_EQ(r.exit_code, 1) << c.name;
    EXPECT_EQ(r.out, QuestionsTranscript() + "lint failed\n") << c.name;
    EXPECT_TRUE(MessageFiles(tmp_).empty());
    std::string in = "cd '" + cwd + "' && ";
    // The refusing hook is still installed, hence --no-verify. Each work tree has its own
    // COMMIT_EDITMSG, and --git-path finds the right one.
    Sh(in +
       "git commit -q --no-verify -F \"$(git rev-parse --git-path "
       "COMMIT_EDITMSG)\"");
    EXPECT_EQ(Sh(in + "git log -1 --format=%B"), kMessage) << c.name;
  }
}

// The message as git-msg hands it to git for kAnswers.
constexpr char kLaidOut[] = "feat(core): add login\n\nCloses fix #7";

TEST_F(RealGitTest, ABusyRepositoryKeepsBothMessages) {
  Sh("git commit -q -m first && echo two >> a.txt");
  // Another commit waits in its editor, holding git's index lock, until
  // `go` appears.
  std::string ready = root_ + "/editor_ready", go = root_ + "/editor_go",
              done = root_ + "/other_done";
  // The loop gives up after 400 naps of 0.05 s, about 20 s, so a failed test does not leave the
  // editor waiting forever.
  WriteFile(root_ + "/editor",
            "#!/bin/sh\necho 'the other message' > \"$1\"\ntouch '" + ready +
                "'\ni=0\nwhile [ ! -e '" + go +
                "' ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done\n",
            0755);
  // Runs in the background with its output discarded, so it holds none of the streams of this Sh
  // call. The marker is touched once the commit has ended, whether or not it succeeded.
  Sh("(GIT_EDITOR='" + root_ + "/editor' git commit -q -a; touch '" + done +
     "') >/dev/null 2>&1 &");
  ASSERT_TRUE(Appears(ready));

  RunResult r = Run({}, kAnswers);
  EXPECT_EQ(r.exit_code, 128) << r.out;
  // COMMIT_EDITMSG belongs to the commit waiting in its editor, and writing there would replace
  // that message, so this one is expected in a file of its own, readable by its owner only.
  std::vector<std::string> kept = MessageFiles(tmp_, "git_msg_kept_");
  ASSERT_EQ(kept.size(), 1u) << r.err;
  std::string path = tmp_ + "/" + kept[0];
  EXPECT_EQ(r.err, KeptLine(path));
  EXPECT_EQ(ReadFile(path), kLaidOut);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(MessageFiles(tmp_).empty());

  // The other commit records its own message...
  WriteFile(go, "");
  ASSERT_TRUE(Appears(done));
  // This commit took the change to a.txt through -a, which leaves nothing staged; the next one
  // therefore needs --allow-empty.
  EXPECT_EQ(Sh("git log -1 --format=%B"), "the other message\n\n");
  // ...and the kept one commits as the line says.
  Sh("git commit -q --allow-empty -F '" + path + "'");
  EXPECT_EQ(Sh("git log -1 --format=%B"), kMessage);
}

TEST_F(RealGitTest, ARefusalIsKeptForARepositoryNamedFromElsewhere) {
  Hook("pre-commit", "echo lint failed; exit 1");
  env_["GIT_DIR"] = repo_ + "/.git";
  env_["GIT_WORK_TREE"] = repo_;
  RunResult r = Run({}, kAnswers, root_);
  EXPECT_EQ(r.exit_code, 1);
  // Compared with kLaidOut, which has no final newline: the file holds the message as it was
  // handed to git, not as git would store it.
  EXPECT_EQ(ReadFile(repo_ + "/.git/COMMIT_EDITMSG"), kLaidOut);
  EXPECT_EQ(r.err, KeptLine(repo_ + "/.git/COMMIT_EDITMSG"));
}

TEST_F(RealGitTest, GitEndedAfterItCommittedKeepsNothing) {
  // A post-commit hook ends git after the commit was made.
  Hook("post-commit", "kill -TERM $PPID");
  RunResult r = Run({}, kAnswers);
  EXPECT_EQ(r.exit_code, 1);
  // 19 is the length of "signal: terminated" with its newline. Git's death by signal shows up as
  // this last line and exit status 1.
  EXPECT_EQ(r.out.substr(r.out.size() - 19), "signal: terminated\n") << r.out;
  // No kept line in spite of the failure status, since the commit already holds the message.
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Sh("git log -1 --format=%B"), kMessage);
}

TEST_F(RealGitTest, OutsideARepositoryNothingIsKept) {
  RunResult r = Run({}, kAnswers, root_);
  EXPECT_EQ(r.exit_code, 128);
  EXPECT_EQ(r.err, "");
  // The shorter prefix also covers git_msg_kept_ names, so neither a temporary nor a kept file may
  // be there.
  EXPECT_TRUE(MessageFiles(tmp_, "git_").empty());
}

TEST_F(RealGitTest, SignsWithS) {
  // Signing needs only the key. The allowed signers file serves verify-commit below, which checks
  // an SSH signature against the keys listed there.
  Sh("ssh-keygen -q -t ed25519 -N '' -C test -f \"$HOME/key\" && "
     "git config gpg.format ssh && "
     "git config user.signingkey \"$HOME/key.pub\" && "
     "echo \"test@example.org $(cat \"$HOME/key.pub\")\" > \"$HOME/allowed\" "
     "&& "
     "git config gpg.ssh.allowedSignersFile \"$HOME/allowed\"");
  RunResult r = Run({"-S"}, "7\nci\nsign it\n\n\n\n");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(
      Sh("git cat-file commit HEAD").find("-----BEGIN SSH SIGNATURE-----"),
      std::string::npos);
  Sh("git verify-commit HEAD");
  EXPECT_EQ(Sh("git log -1 --format=%s"), "test(ci): sign it\n");
}

}  // namespace
}  // namespace gitmsg_test
