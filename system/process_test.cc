#include "system/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/scratch_dir.h"

namespace gitmsg {
namespace {

// A scratch directory tree with a few candidate programs; the test changes
// into it and sets PATH, restoring both afterwards.
class LookPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Create("lookpath"));
    root_ = scratch_.path();
    for (const char* dir : {"/bin", "/noexec", "/dir", "/rel"}) {
      ASSERT_EQ(mkdir((root_ + dir).c_str(), 0755), 0);
    }
    MakeFile("/bin/git", 0755);
    MakeFile("/noexec/git", 0644);
    ASSERT_EQ(mkdir((root_ + "/dir/git").c_str(), 0755), 0);
    MakeFile("/rel/git", 0755);
    MakeFile("/git", 0755);
    const char* path = getenv("PATH");
    saved_path_ = path != nullptr ? path : "";
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    saved_cwd_ = cwd;
    ASSERT_EQ(chdir(root_.c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(saved_cwd_.c_str()), 0);
    setenv("PATH", saved_path_.c_str(), 1);
    ASSERT_TRUE(scratch_.Remove());
  }
  void MakeFile(const char* name, mode_t mode) {
    std::string path = root_ + name;
    std::ofstream(path) << "#!/bin/sh\n";
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
  }

  gitmsg_test::ScratchDir scratch_;
  std::string root_, saved_path_, saved_cwd_;
};

TEST_F(LookPathTest, UsesOnlyAbsoluteEntriesThatHoldAnExecutableFile) {
  const std::string not_found =
      "exec: \"git\": executable file not found in $PATH";
  const std::string relative =
      "exec: \"git\": cannot run executable found relative to current "
      "directory";
  struct {
    std::string path_env;
    std::string found;  // empty: the error below
    std::string error;
  } const kCases[] = {
      {root_ + "/bin", root_ + "/bin/git", ""},
      {root_ + "/bin/", root_ + "/bin/git", ""},
      {root_ + "/noexec:" + root_ + "/dir:" + root_ + "/bin",
       root_ + "/bin/git", ""},
      {".:" + root_ + "/bin", root_ + "/bin/git", ""},
      {root_ + "/noexec", "", not_found},
      {root_ + "/dir", "", not_found},
      {"", "", not_found},
      {".", "", relative},
      {":" + root_ + "/noexec", "", relative},
      {root_ + "/noexec:", "", relative},
      {"rel", "", relative},
      {"noexec", "", not_found},
  };
  for (const auto& c : kCases) {
    setenv("PATH", c.path_env.c_str(), 1);
    std::string found;
    Status status = LookPath("git", &found);
    if (c.found.empty()) {
      EXPECT_FALSE(status.ok()) << c.path_env;
      EXPECT_EQ(status.text(), c.error) << c.path_env;
    } else {
      EXPECT_TRUE(status.ok()) << c.path_env << ": " << status.text();
      EXPECT_EQ(found, c.found) << c.path_env;
    }
  }
  unsetenv("PATH");
  std::string found;
  EXPECT_EQ(LookPath("git", &found).text(), not_found);
}

TEST(SignalTextTest, NamesCommonSignalsAndNumbersTheRest) {
  EXPECT_EQ(SignalText(SIGINT), "signal: interrupt");
  EXPECT_EQ(SignalText(SIGKILL), "signal: killed");
  EXPECT_EQ(SignalText(SIGSEGV), "signal: segmentation fault");
  EXPECT_EQ(SignalText(SIGTERM), "signal: terminated");
  EXPECT_EQ(SignalText(SIGTRAP), "signal: trace/breakpoint trap");
  EXPECT_EQ(SignalText(SIGWINCH), "signal " + std::to_string(SIGWINCH));
}

}  // namespace
}  // namespace gitmsg
