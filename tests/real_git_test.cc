// The real git in scratch repositories.
#include <gtest/gtest.h>

#include "harness.h"

namespace gitmsg_test {
namespace {

class RealGitTest : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    UseRealGit();
    Sh("git init -q . && echo one > a.txt && git add a.txt");
  }
};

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
  RunResult r = Run({"-amend"}, "2\nparser\nhandle empty input\n\n\n\n");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(Sh("git rev-list --count HEAD"), "1\n");
  EXPECT_EQ(Sh("git log -1 --format=%s"), "fix(parser): handle empty input\n");
  EXPECT_EQ(Sh("git show HEAD:a.txt"), "one\ntwo\n");
}

TEST_F(RealGitTest, NothingToCommitShowsGitsOutputAndItsStatus) {
  Sh("git commit -q -m first");
  RunResult r = Run({}, "1\ncore\nagain\n\n\n\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("nothing to commit"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(MessageFiles(tmp_).empty());
}

TEST_F(RealGitTest, OutsideARepositoryShowsGitsError) {
  RunResult r = Run({}, "1\ncore\nx\n\n\n\n", home_);
  EXPECT_EQ(r.exit_code, 128);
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
  Sh("rm .git/hooks/commit-msg && git commit -q -F .git/COMMIT_EDITMSG");
  EXPECT_EQ(Sh("git log -1 --format=%B"),
            "feat(core): add login\n\nCloses fix #7\n\n");
}

TEST_F(RealGitTest, SignsWithS) {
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
