// git-msg as git's commit-msg hook, installed as README says, with the real
// git and pre-commit: what git commits is checked however the message was
// written, and only a message that holds is committed.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <string>

#include "harness.h"

namespace gitmsg_test {
namespace {

class CheckHookTest : public GitHookTest {
 protected:
  void SetUp() override {
    GitHookTest::SetUp();
    if (IsSkipped()) return;
    // The program and its link as an install lays them out.
    hooks_ = root_ + "/share/git-msg/hooks";
    Sh("mkdir -p '" + hooks_ + "' && ln -s '" + GitMsgCommand().back() + "' '" +
       bin_ + "/git-msg' && ln -s ../../../bin/git-msg '" + hooks_ +
       "/commit-msg'");
    env_["PATH"] = bin_ + ":" + env_["PATH"];
    Sh("git init -q . && echo 0 > a.txt && git add a.txt && "
       "git commit -q -m 'chore(repo): first'");
    Sh("mkdir -p \"$(git rev-parse --git-path hooks)\" && ln -s '" + hooks_ +
       "/commit-msg' \"$(git rev-parse --git-path hooks)/\"");
  }

  // Stages a change (unless `stage` is false), runs `command` (a `git
  // commit ...`) and returns its exit status; *err gets what it said on
  // standard error.
  int Commit(const std::string& command, std::string* err = nullptr,
             bool stage = true) {
    if (stage) Sh("date +%N >> a.txt && git add a.txt");
    std::string status =
        Sh("{ " + command + "; } >/dev/null 2>'" + root_ + "/err'; echo $?");
    if (err != nullptr) *err = ReadFile(root_ + "/err");
    return std::stoi(status);
  }

  std::string Head() { return Sh("git rev-parse HEAD"); }
  std::string Subject() { return Sh("git log -1 --format=%s"); }

  std::string hooks_;
};

// `git commit -m` and `-F` (an IDE's commit): a message that holds is
// committed; one that does not is refused, with each fault named.
TEST_F(CheckHookTest, RefusesAMessageThatDoesNotHold) {
  WriteFile(root_ + "/good", "feat(ui): 新的登录页\n\n正文\n\nCloses fix #3\n");
  WriteFile(root_ + "/bad", "feat(ui):新的登录页\n正文\n");
  struct {
    const char* name;
    std::string command;
    bool holds;
    const char* said;  // on standard error
  } const kCases[] = {
      {"-m, the input method's look-alikes", "git commit -m 'feat（api）：x'",
       false, "第 1 行第 5 列: \"（\" 是全角括号, 请改为半角的 \"(\""},
      {"-m, no scope", "git commit -m 'fix: x'", false, "缺少范围"},
      {"-m, holds", "git commit -m 'fix(api): 修正'", true, ""},
      {"-m, a wide header only warned of",
       "git commit -m 'feat(api): "
       "这是一个很长的标题这是一个很长的标题这是一个很长的标题用来测试'",
       true, "第 1 行: 提示: 标题宽 73 列(42 个字符)"},
      {"-F, holds", "git commit -F ../good", true, ""},
      {"-F, two faults", "git commit -F ../bad", false,
       "第 1 行第 10 列: 冒号后要有一个空格\ngit-msg: 第 2 行第 1 列: "
       "标题后要空一行\n"},
  };
  for (const auto& c : kCases) {
    std::string before = Head(), err;
    int status = Commit(c.command, &err);
    EXPECT_EQ(status == 0, c.holds) << c.name << "\n" << err;
    EXPECT_EQ(Head() != before, c.holds) << c.name;
    EXPECT_NE(err.find(c.said), std::string::npos) << c.name << "\n" << err;
    if (c.holds && *c.said == '\0') {
      EXPECT_EQ(err, "") << c.name;
    }
  }
}

// What git and its tools write themselves passes: merges, reverts,
// fixups, squashes, amends.
TEST_F(CheckHookTest, LetsGitsOwnMessagesThrough) {
  Sh("git checkout -q -b topic && echo t > t.txt && git add t.txt && "
     "git commit -q -m 'feat(t): topic' && git checkout -q -");
  struct {
    const char* name;
    std::string command;
    const char* subject;
    bool stage;
  } const kCases[] = {
      {"merge", "git merge -q --no-ff topic", "Merge branch 'topic'", false},
      {"revert", "git revert --no-edit -m 1 HEAD",
       "Revert \"Merge branch 'topic'\"", false},
      {"fixup", "git commit --fixup=HEAD", "fixup! Revert \"Merge branch",
       true},
      {"squash", "git commit --squash=HEAD -m more", "squash! fixup! Revert",
       true},
      {"amend", "git commit --fixup=amend:HEAD", "amend! squash! fixup!", true},
  };
  for (const auto& c : kCases) {
    std::string err;
    EXPECT_EQ(Commit(c.command, &err, c.stage), 0) << c.name << "\n" << err;
    EXPECT_EQ(Subject().rfind(c.subject, 0), 0u) << c.name << ": " << Subject();
  }
}

// Written in the editor: git's comment lines (by core.commentChar) and, with
// -v, the scissors line and the diff below it are not the message, however
// bad the diff looks.
TEST_F(CheckHookTest, ReadsAnEditedMessageAsGitCommitsIt) {
  // The header put on the file's first line, git's own lines right below.
  WriteFile(root_ + "/editor",
            "#!/bin/sh\nsed -i '1s/^/feat(api): x/' \"$1\"\n", 0755);
  env_["GIT_EDITOR"] = root_ + "/editor";
  WriteFile(repo_ + "/bad.txt", "feat（x）：\xe2\x80\x8b\nBREAKING CHANGE:\n");
  Sh("git add bad.txt");
  struct {
    const char* name;
    std::string setup;
    std::string command;
  } const kCases[] = {
      {"comment lines", "", "git commit"},
      {"-v: the diff", "", "git commit -v"},
      {"core.commentChar", "git config core.commentChar ';'", "git commit -v"},
      {"core.commentChar without -v", "", "git commit"},
  };
  for (const auto& c : kCases) {
    if (!c.setup.empty()) Sh(c.setup);
    std::string err;
    EXPECT_EQ(Commit(c.command, &err), 0) << c.name << "\n" << err;
    EXPECT_EQ(Sh("git log -1 --format=%B"), "feat(api): x\n\n") << c.name;
  }
  // With -F (or -m), a line starting with '#' is the message's: git keeps
  // it.
  WriteFile(root_ + "/hashed", "feat(api): y\n# kept\nmore\n");
  std::string err;
  EXPECT_EQ(Commit("git commit -F ../hashed", &err), 1);
  EXPECT_NE(err.find("第 2 行第 1 列: 标题后要空一行"), std::string::npos)
      << err;
}

// pre-commit runs the link as a local hook of the commit-msg stage.
TEST_F(CheckHookTest, PreCommitRunsItAsALocalHook) {
  if (system("command -v pre-commit >/dev/null") != 0) {
    GTEST_FAIL() << "pre-commit is not installed (install-deps.sh test)";
  }
  Sh("rm .git/hooks/commit-msg");
  WriteFile(repo_ + "/.pre-commit-config.yaml",
            "repos:\n- repo: local\n  hooks:\n  - id: git-msg-check\n"
            "    name: git-msg-check\n    entry: " +
                hooks_ +
                "/commit-msg\n    language: system\n"
                "    stages: [commit-msg]\n");
  Sh("git add .pre-commit-config.yaml && "
     "pre-commit install --hook-type commit-msg >/dev/null");
  std::string before = Head(), err;
  EXPECT_NE(Commit("git commit -m 'feat（api）：x'", &err), 0);
  EXPECT_EQ(Head(), before);
  EXPECT_NE(err.find("全角括号"), std::string::npos) << err;
  EXPECT_EQ(Commit("git commit -m 'feat(api): x'", &err), 0) << err;
  EXPECT_EQ(Subject(), "feat(api): x\n");
}

// What git commits is what is checked: a line is a comment, and the
// scissors line cuts, only where git will take them so; git's own forms
// hide nothing either.
TEST_F(CheckHookTest, TheCheckCannotBeWalkedAround) {
  const std::string kBidi = "\u202e";
  WriteFile(root_ + "/fake-scissors",
            "feat(api): x\n\nbody\nx ------------------------ >8 "
            "------------------------\nhidden " +
                kBidi + "\n");
  struct {
    const char* name;
    std::string command;
    bool holds;
    const char* said;
  } const kCases[] = {
      {"a scissors line without git's comment text cuts nothing",
       "git commit -F ../fake-scissors", false,
       "第 5 行第 8 列: 有看不见的字符 U+202E"},
      {"commit.cleanup=verbatim keeps a '#' header",
       "git -c commit.cleanup=verbatim commit -m '#x" + kBidi + "'", false,
       "第 1 行第 3 列: 有看不见的字符 U+202E"},
      {"commit.cleanup=whitespace keeps a '#' line",
       "git -c commit.cleanup=whitespace commit -m 'fix(a): b' -m '#c" + kBidi +
           "'",
       false, "第 3 行第 3 列: 有看不见的字符 U+202E"},
      {"commit.cleanup=strip drops a '#' line",
       "git -c commit.cleanup=strip commit -m 'fix(a): b' -m '#c" + kBidi + "'",
       true, ""},
      {"git's own form hides nothing",
       "git commit -m 'Merge " + kBidi + "anything\001'", false,
       "第 1 行第 7 列: 有看不见的字符 U+202E"},
      {"git's own form holds", "git commit -m 'Merge branch topic'", true, ""},
  };
  for (const auto& c : kCases) {
    std::string before = Head(), err;
    int status = Commit(c.command, &err);
    EXPECT_EQ(status == 0, c.holds) << c.name << "\n" << err;
    EXPECT_EQ(Head() != before, c.holds) << c.name;
    EXPECT_NE(err.find(c.said), std::string::npos) << c.name << "\n" << err;
  }
}

// A letter as core.commentChar: git's block is told by the comment text git
// uses, whatever character it is, and its lines (a branch named with a
// zero-width space among them) are not judged.
TEST_F(CheckHookTest, GitsBlockWithALetterAsItsCommentText) {
  Sh("git config core.commentChar x && git checkout -q -b \"topic\u200b\"");
  WriteFile(root_ + "/editor",
            "#!/bin/sh\nprintf 'feat(api): x\\n' > ../header\n"
            "cat \"$1\" >> ../header && mv ../header \"$1\"\n",
            0755);
  std::string err;
  EXPECT_EQ(Commit("GIT_EDITOR=../editor git commit", &err), 0) << err;
  EXPECT_EQ(Subject(), "feat(api): x\n");
}

// A message file that is no message: a device is refused at once, and a
// message that never ends is refused once it passes 16 MiB, its memory and
// what is said bounded.
TEST_F(CheckHookTest, AMessageBeyondAnyBoundIsRefusedBounded) {
  std::string check = hooks_ + "/commit-msg";
  std::string said = Sh("'" + check + "' /dev/zero 2>&1; echo $?");
  EXPECT_NE(said.find("不是普通文件, 也不是管道"), std::string::npos) << said;
  EXPECT_EQ(said.substr(said.size() - 2), "1\n") << said;
  // One word of 300 MB as the header, through a pipe.
  std::string out =
      Sh("{ yes abcdefghij | tr -d '\\n' | head -c 300000000 | '" + check +
         "' /dev/stdin; } 2>../said; echo $?");
  EXPECT_EQ(out, "1\n");
  std::string err = ReadFile(root_ + "/said");
  EXPECT_LT(err.size(), 4096u) << err.substr(0, 200);
  EXPECT_NE(err.find("16 MiB"), std::string::npos) << err.substr(0, 200);
  // Read in linear time and bounded memory: the largest process of the
  // pipe, the check among them, stays far below the 300 MB it was given.
  struct rusage usage;
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
  EXPECT_LT(usage.ru_maxrss, 200 * 1024) << "KiB";
  // A header of 10 MB is told of in a line of its own length, cut.
  WriteFile(root_ + "/long", std::string(10 * 1000 * 1000, 'x') + ": y\n");
  Sh("'" + check + "' ../long 2>../said; true");
  err = ReadFile(root_ + "/said");
  EXPECT_LT(err.size(), 4096u) << err.substr(0, 200);
  EXPECT_NE(err.find("…"), std::string::npos) << err.substr(0, 200);
}

}  // namespace
}  // namespace gitmsg_test
