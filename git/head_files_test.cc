/*
 * Builds throwaway repositories with the real git and checks that ReadHeadFromFiles names the
 * commit `git rev-parse HEAD` names. The reader takes no argument: it goes by the process's
 * working directory and the GIT_* environment, so the tests steer it with chdir and setenv, while
 * Sh changes directory only in a child shell. No result means no repository was found; a result
 * whose head has no value means the commit could not be told. Steps within a test build on the
 * state left by earlier ones, so their order matters.
 */
#include "git/head_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace gitmsg {
namespace {

// HEAD read from the files agrees with git, in every layout it can read.
class HeadFromFilesTest : public ::testing::Test {
 protected:
  // HOME points at the empty root so that no ~/.gitconfig is picked up, and the fixed identity
  // lets `git commit` work without one. GIT_DIR is cleared because git would otherwise act on the
  // repository it names instead of the one made here.
  void SetUp() override {
    char dir[] = "/tmp/git_msg_head_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    root_ = dir;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    cwd_ = cwd;
    setenv("HOME", root_.c_str(), 1);
    setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
    setenv("GIT_AUTHOR_NAME", "T", 1);
    setenv("GIT_AUTHOR_EMAIL", "t@e", 1);
    setenv("GIT_COMMITTER_NAME", "T", 1);
    setenv("GIT_COMMITTER_EMAIL", "t@e", 1);
    unsetenv("GIT_DIR");
  }
  void TearDown() override {
    // Goes back first: the test may stand inside root_, which is about to be deleted, and getcwd
    // in the next SetUp would fail in a removed directory.
    ASSERT_EQ(chdir(cwd_.c_str()), 0);
    unsetenv("GIT_DIR");
    unsetenv("GIT_COMMON_DIR");
    unsetenv("GIT_CEILING_DIRECTORIES");
    Sh("rm -rf '" + root_ + "'");
  }
  // Runs `command` in root_ and returns its output, trimmed of one line
  // feed.
  std::string Sh(const std::string& command) {
    std::string full = "cd '" + root_ + "' && " + command;
    FILE* pipe = popen(full.c_str(), "r");
    std::string output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
      output.append(buffer, n);
    }
    EXPECT_EQ(pclose(pipe), 0) << command;
    if (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
  }

  std::string root_, cwd_;
};

TEST_F(HeadFromFilesTest, AgreesWithGit) {
  Sh("git init -q r && cd r && mkdir -p sub/deeper");
  ASSERT_EQ(chdir((root_ + "/r/sub/deeper").c_str()), 0);
  // The branch has no commit yet, so head is present but empty. The search starts two levels down
  // and must climb to r/.git.
  std::optional<HeadFromFiles> unborn = ReadHeadFromFiles();
  ASSERT_TRUE(unborn.has_value());
  EXPECT_EQ(unborn->head, "");
  EXPECT_TRUE(SameDirectory(unborn->git_dir, root_ + "/r/.git"));

  // The cases share one repository and run in order. The third commit moves a branch that was just
  // packed, so a loose ref and an older packed entry exist together and the loose one must win;
  // `HEAD~1` then needs the commits made before it.
  struct {
    const char* name;
    const char* change;  // run in the repository first
  } const kCases[] = {
      {"a loose ref", "git commit -q --allow-empty -m one"},
      {"a packed ref",
       "git commit -q --allow-empty -m two && "
       "git pack-refs --all"},
      {"packed, then loose again", "git commit -q --allow-empty -m three"},
      {"detached", "git checkout -q --detach HEAD~1"},
      {"a branch named by a symbolic ref",
       "git checkout -q -B main2 && git symbolic-ref HEAD refs/heads/main2"},
  };
  for (const auto& c : kCases) {
    Sh(std::string("cd r && ") + c.change);
    std::optional<HeadFromFiles> found = ReadHeadFromFiles();
    ASSERT_TRUE(found.has_value()) << c.name;
    EXPECT_EQ(found->head, Sh("cd r && git rev-parse HEAD")) << c.name;
  }

  // A linked work tree: its own HEAD, the shared refs.
  Sh("cd r && git worktree add -q -b side ../wt && cd ../wt && "
     "git commit -q --allow-empty -m side");
  ASSERT_EQ(chdir((root_ + "/wt").c_str()), 0);
  std::optional<HeadFromFiles> linked = ReadHeadFromFiles();
  ASSERT_TRUE(linked.has_value());
  EXPECT_EQ(linked->head, Sh("cd wt && git rev-parse HEAD"));
  EXPECT_TRUE(SameDirectory(linked->git_dir, root_ + "/r/.git/worktrees/wt"));

  // GIT_DIR names the repository from elsewhere.
  ASSERT_EQ(chdir(root_.c_str()), 0);
  // root_ holds r and wt but is no repository itself, so a search that only climbs finds nothing;
  // with GIT_DIR set, the same directory gives r's HEAD.
  EXPECT_FALSE(ReadHeadFromFiles().has_value());
  setenv("GIT_DIR", (root_ + "/r/.git").c_str(), 1);
  std::optional<HeadFromFiles> named = ReadHeadFromFiles();
  ASSERT_TRUE(named.has_value());
  EXPECT_EQ(named->head, Sh("cd r && git rev-parse HEAD"));
}

TEST_F(HeadFromFilesTest, WhatTheFilesCannotTellIsNotGuessed) {
  Sh("git init -q r && cd r && git commit -q --allow-empty -m one");
  ASSERT_EQ(chdir((root_ + "/r").c_str()), 0);
  // Earlier changes are not undone: the later cases point HEAD elsewhere, so the garbled branch no
  // longer matters to them. The branch name is asked of git because the default one depends on the
  // set-up.
  struct {
    const char* name;
    const char* change;
  } const kCases[] = {
      {"a garbled ref",
       "echo garbage > .git/refs/heads/$(git branch "
       "--show-current)"},
      {"HEAD on a ref of one work tree only",
       "git symbolic-ref HEAD refs/worktree/x"},
      {"reftable's placeholder",
       "mkdir .git/reftable && echo 'ref: refs/heads/.invalid' > .git/HEAD"},
  };
  for (const auto& c : kCases) {
    Sh(std::string("cd r && ") + c.change);
    std::optional<HeadFromFiles> found = ReadHeadFromFiles();
    // The repository is found; which commit HEAD names is not told.
    ASSERT_TRUE(found.has_value()) << c.name;
    EXPECT_TRUE(SameDirectory(found->git_dir, root_ + "/r/.git")) << c.name;
    EXPECT_FALSE(found->head.has_value()) << c.name;
  }
}

// With GIT_CEILING_DIRECTORIES or GIT_COMMON_DIR set, the files are read
// where git reads them.
TEST_F(HeadFromFilesTest, CeilingsAndTheCommonDirectoryAsGitHasThem) {
  Sh("git init -q r && cd r && git commit -q --allow-empty -m one && "
     "mkdir -p sub/deeper");
  const std::string head = Sh("cd r && git rev-parse HEAD");
  ASSERT_EQ(chdir((root_ + "/r/sub/deeper").c_str()), 0);
  // A ceiling directory is not looked at, nor is anything above it, but the starting directory is
  // exempt. From r/sub/deeper, a ceiling of r stops the climb after sub, so r/.git is missed; a
  // ceiling equal to the start changes nothing.
  struct {
    const char* name;
    std::string ceilings;
    bool found;  // as git finds the repository
  } const kCases[] = {
      {"above the repository", root_, true},
      {"the repository's own directory", root_ + "/r", false},
      {"between", root_ + "/r/sub", false},
      {"the directory itself", root_ + "/r/sub/deeper", true},
      {"a relative entry is ignored", "r/sub", true},
      {"an entry that does not exist", root_ + "/none:" + root_ + "/r", false},
      {"empty", "", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    setenv("GIT_CEILING_DIRECTORIES", c.ceilings.c_str(), 1);
    // git agrees with the table.
    EXPECT_EQ(system("git rev-parse --git-dir >/dev/null 2>&1") == 0, c.found);
    std::optional<HeadFromFiles> found = ReadHeadFromFiles();
    ASSERT_EQ(found.has_value(), c.found);
    if (c.found) {
      EXPECT_EQ(found->head, head);
    }
  }
  unsetenv("GIT_CEILING_DIRECTORIES");

  // GIT_COMMON_DIR set, in a linked work tree, naming a copy whose branch
  // names another commit: HEAD is what git reads.
  Sh("cd r && git worktree add -q -b side ../wt && cd ../wt && "
     "git commit -q --allow-empty -m side && cd .. && "
     "git clone -q --bare r copy.git && "
     "git -C copy.git update-ref refs/heads/side " +
     head);
  ASSERT_EQ(chdir((root_ + "/wt").c_str()), 0);
  setenv("GIT_COMMON_DIR", (root_ + "/copy.git").c_str(), 1);
  // `side` now names its new commit in r and the older `head` in the copy. git is asked under the
  // same GIT_COMMON_DIR, which the child shell inherits, so both choose between the same two.
  std::string git_reads = Sh("cd wt && git rev-parse HEAD");
  std::optional<HeadFromFiles> found = ReadHeadFromFiles();
  unsetenv("GIT_COMMON_DIR");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->head, git_reads);
}

}  // namespace
}  // namespace gitmsg
