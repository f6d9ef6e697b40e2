/*
 * Checks when a TempFile's file exists and who deletes it: its owner's destructor, or the cleanup
 * run by a signal, but never a forked copy. Tests that raise signals do so in child processes and
 * judge them by wait status, with distinct exit codes telling a setup failure from a wrong result.
 * The fixture's InChild also hands back the file's path, so that the parent can look for the file
 * after the child is gone. Files go into a scratch directory that TearDown deletes.
 */
#include "system/temp_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/scratch_dir.h"

namespace gitmsg {
namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

class TempFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Create("tempfile_test"));
    dir_ = scratch_.path();
  }
  void TearDown() override { EXPECT_TRUE(scratch_.Remove()); }

  // Runs `body` in a child process, which writes the file's path to a pipe
  // once it exists. Returns the child's wait status; *path gets the path.
  template <typename Body>
  int InChild(Body body, std::string* path) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    // The child leaves by _exit or a signal, so it never runs the parent's remaining tests, and
    // `file` is not destroyed there.
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      TempFile file;
      if (!file.Create(dir_).ok()) _exit(99);
      ssize_t n = write(fds[1], file.path().data(), file.path().size());
      close(fds[1]);
      if (n < 0) _exit(98);
      body(file);
      _exit(0);
    }
    // The parent's copy of the write end must go first, or the read would never see the end of the
    // pipe if the child failed before writing.
    close(fds[1]);
    char buf[4096];
    ssize_t n = read(fds[0], buf, sizeof buf);
    close(fds[0]);
    // Empty when the child wrote nothing, which callers can test for.
    path->assign(buf, n > 0 ? static_cast<size_t>(n) : 0);
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }

  gitmsg_test::ScratchDir scratch_;
  std::string dir_;
};

TEST_F(TempFileTest, CaughtSignalsRemoveTheFileAndStillEndTheProcess) {
  for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGXFSZ}) {
    std::string path;
    // If the signal were swallowed, the child would go on to _exit(0) and WIFSIGNALED would be
    // false.
    int status = InChild([sig](TempFile&) { raise(sig); }, &path);
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(WIFSIGNALED(status)) << sig;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_FALSE(Exists(path)) << "left behind after signal " << sig;
  }
}

TEST_F(TempFileTest, ASignalIgnoredBeforehandStaysIgnored) {
  pid_t pid = fork();
  if (pid == 0) {
    // Set before the TempFile is made, because the file's registration must find the signal
    // already ignored.
    signal(SIGHUP, SIG_IGN);  // as under nohup
    TempFile file;
    if (!file.Create(dir_).ok()) _exit(99);
    raise(SIGHUP);
    // 7 means that the file outlived the signal, 8 that it was deleted although the process lived
    // on.
    _exit(Exists(file.path()) ? 7 : 8);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST_F(TempFileTest, OnlyTheProcessThatMadeTheFileRemovesIt) {
  std::string path;
  int status = InChild(
      [&](TempFile& file) {
        pid_t child = fork();
        if (child == 0) {
          // The fork copied the handler and the registration, so only a check of the owning
          // process keeps the file from being deleted here.
          raise(SIGTERM);  // a forked copy dies of the signal...
          _exit(0);
        }
        int child_status;
        waitpid(child, &child_status, 0);
        // ...and the file is still there for the process that made it.
        _exit(WIFSIGNALED(child_status) && Exists(file.path()) ? 7 : 8);
      },
      &path);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST_F(TempFileTest, DispositionsAreRestoredOnceTheFileIsGone) {
  struct sigaction before, after;
  sigaction(SIGTERM, nullptr, &before);
  {
    TempFile file;
    ASSERT_TRUE(file.Create(dir_).ok());
    struct sigaction during;
    sigaction(SIGTERM, nullptr, &during);
    // Shows that a handler was really installed, without which the comparison after the block
    // would prove nothing.
    EXPECT_NE(during.sa_handler, before.sa_handler);
    EXPECT_TRUE(Exists(file.path()));
  }
  sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_F(TempFileTest, NewFileIsPrivateEmptyAndRemovedAfterwards) {
  std::string first_path;
  {
    TempFile first;
    // The slash at the end must not be doubled: the path still has to start with the directory,
    // one slash and the prefix.
    ASSERT_TRUE(first.Create(dir_ + "/").ok());
    first_path = first.path();
    EXPECT_EQ(first_path.rfind(dir_ + "/git_commit_", 0), 0u);
    struct stat st;
    ASSERT_EQ(stat(first_path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);
  }
  EXPECT_FALSE(Exists(first_path));
}

}  // namespace
}  // namespace gitmsg
