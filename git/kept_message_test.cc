/*
 * Checks what a person is told about a message git did not commit: the quoted path and command,
 * the text printed when no file could hold it, and the file KeepMessage chose. Only the
 * KeepMessage test writes files; it points TMPDIR at its own directory so that the fallback files
 * land where it can inspect and remove them.
 */
#include "git/kept_message.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "common/text.h"
#include "system/small_file.h"

namespace gitmsg {
namespace {

TEST(KeptMessageLineTest, QuotesAPathOnlyWhereAShellNeedsIt) {
  // One byte outside the plain set puts the whole path in single quotes, where `$`, `*` and `~`
  // are literal. Only a quote needs more: in `it's` the quoting is closed, an escaped quote added,
  // and the quoting opened again.
  struct {
    const char* path;
    const char* word;
  } const kCases[] = {
      {"/tmp/git_msg_kept_1", "/tmp/git_msg_kept_1"},
      {"/r/a-b_c.d+e,f:g@h/x", "/r/a-b_c.d+e,f:g@h/x"},
      {"/r/a b/x", "'/r/a b/x'"},
      {"/r/it's/x", "'/r/it'\\''s/x'"},
      {"/r/$HOME/x", "'/r/$HOME/x'"},
      {"/r/~x/*", "'/r/~x/*'"},
      {"/r/=x/x", "'/r/=x/x'"},
      {"/r/中文/x", "'/r/中文/x'"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(KeptMessageLine(c.path, false, false),
              std::string("git-msg: 提交说明保存在 ") + c.word +
                  ", 用它提交: git commit -F " + c.word);
  }
}

// The command redoes what the run was asked, in the order the run gives
// git its options.
TEST(KeptMessageLineTest, TheCommandKeepsAmendAndSign) {
  const std::string kPath = "/tmp/git_msg_kept_1";
  EXPECT_NE(KeptMessageLine(kPath, true, false)
                .find(": git commit --amend -F /tmp/git_msg_kept_1"),
            std::string::npos);
  EXPECT_NE(KeptMessageLine(kPath, false, true)
                .find(": git commit -S -F /tmp/git_msg_kept_1"),
            std::string::npos);
  EXPECT_TRUE(EndsWith(KeptMessageLine(kPath, true, true),
                       ": git commit --amend -S -F /tmp/git_msg_kept_1"));
}

TEST(KeptMessageLineTest, WhatCannotBeShown) {
  for (const char* path :
       {"/r/a\nb", "/r/a\tb", "/r/\xe2\x80\xae", "/r/\xc2\x9b", "/r/\x1b[2J",
        "/r/\xff", "/r/a\xe2\x80\x8b"}) {
    EXPECT_FALSE(ShowablePath(path)) << path;
  }
  // A space or a quote matters to a shell, not to a terminal, so such paths may be shown;
  // ShellWord deals with them.
  for (const char* path : {"/r/a b", "/r/中文", "/r/it's"}) {
    EXPECT_TRUE(ShowablePath(path)) << path;
  }
}

TEST(ShowMessageInsteadTest, EscapesWhatCouldActOnTheTerminal) {
  std::ostringstream err;
  // Only the last line holds terminal controls, so only it comes out quoted and escaped; the tab
  // in the line before is left alone. The message lacks a final line feed, yet the end marker
  // still gets its own line.
  ShowMessageInstead("fix(a): b\n\n\tindented 中文\nbad \x1b[2J\xc2\x9b", err);
  EXPECT_EQ(err.str(),
            "git-msg: 没有文件能保存这条提交说明, 它在下面两行标记之间\n"
            "----- git-msg: 提交说明 -----\n"
            "fix(a): b\n\n\tindented 中文\n\"bad \\x1b[2J\\u009b\"\n"
            "----- git-msg: 提交说明到此为止 -----\n");
}

// COMMIT_EDITMSG cannot be written: the temporary directory keeps it.
TEST(KeepMessageTest, FallsBackToAPrivateFile) {
  char dir[] = "/tmp/git_msg_keep_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string root = dir;
  const char* old_tmpdir = getenv("TMPDIR");
  // Copied before setenv, which may invalidate the pointer getenv returned. Afterwards old_tmpdir
  // is only tested for null, to tell an unset variable from an empty one.
  std::string saved = old_tmpdir ? old_tmpdir : "";
  setenv("TMPDIR", root.c_str(), 1);
  // The second case fails inside the repository. The third is written there, but its path holds a
  // line feed, so a private copy is made as well and that one is shown.
  struct {
    const char* name;
    std::string edit_message;
    bool in_repository;
  } const kCases[] = {
      {"written", root + "/COMMIT_EDITMSG", true},
      {"no such directory", root + "/missing/COMMIT_EDITMSG", false},
      {"a path that cannot be shown", root + "/a\nb", false},
  };
  for (const auto& c : kCases) {
    Repository repository;
    // Only the lock's path is derived from this; no index has to exist.
    repository.index = root + "/index";
    repository.edit_message = c.edit_message;
    std::string shown;
    ASSERT_TRUE(
        KeepMessage("fix(a): b\n", &repository, std::nullopt, &shown).ok())
        << c.name;
    EXPECT_EQ(ReadSmallFile(shown, 100), "fix(a): b\n") << c.name;
    if (c.in_repository) {
      EXPECT_EQ(shown, c.edit_message) << c.name;
    } else {
      EXPECT_EQ(shown.rfind(root + "/git_msg_kept_", 0), 0u) << shown;
      struct stat st;
      ASSERT_EQ(stat(shown.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0600u) << c.name;
    }
    // The lock is never left behind.
    EXPECT_NE(access((root + "/index.lock").c_str(), F_OK), 0) << c.name;
  }
  if (old_tmpdir) {
    setenv("TMPDIR", saved.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  std::string remove = "rm -rf '" + root + "'";
  ASSERT_EQ(system(remove.c_str()), 0);
}

}  // namespace
}  // namespace gitmsg
