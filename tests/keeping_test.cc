// A message git did not commit is kept somewhere, and the line that says
// where is safe to show and to paste; a message git did commit is never
// kept. Real git in scratch repositories; a read-only or full repository in
// a private mount namespace (unshare).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "harness.h"

namespace gitmsg_test {
namespace {

constexpr char kAnswers[] = "1\ncore\nadd login\n\n\n#7\n";
constexpr char kLaidOut[] = "feat(core): add login\n\nCloses fix #7";
constexpr char kKeptPrefix[] = "git-msg: 提交说明保存在 ";
constexpr char kCommand[] = ", 用它提交: git commit -F ";

class KeepingTest : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    UseRealGit();
    Sh("git init -q . && echo one > a.txt && git add a.txt && "
       "git commit -q -m first && echo two >> a.txt && git add a.txt");
  }
  void Hook(const std::string& dir, const std::string& name,
            const std::string& body) {
    WriteFile(dir + "/.git/hooks/" + name, "#!/bin/sh\n" + body + "\n", 0755);
  }
  // The shell word after "git commit -F " on the kept line of `err`.
  static std::string CommandWord(const std::string& err) {
    size_t at = err.find(kCommand);
    if (at == std::string::npos) return "";
    size_t end = err.find('\n', at);
    at += sizeof kCommand - 1;
    return err.substr(at, end - at);
  }
  // True iff `text` holds a C0 control but the line feed, DEL, a C1
  // control, or a bidi control.
  static bool HoldsControls(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      if ((c < 0x20 && c != '\n') || c == 0x7f) return true;
      if (c == 0xc2 && i + 1 < text.size() &&
          static_cast<unsigned char>(text[i + 1]) < 0xa0) {
        return true;
      }
      if (text.compare(i, 2, "\xe2\x80") == 0 && i + 2 < text.size()) {
        unsigned char d = static_cast<unsigned char>(text[i + 2]);
        if (d == 0x8e || d == 0x8f || (d >= 0xaa && d <= 0xae)) return true;
      }
      if (text.compare(i, 3, "\xe2\x81\xa6") == 0 ||
          text.compare(i, 3, "\xe2\x81\xa7") == 0 ||
          text.compare(i, 3, "\xe2\x81\xa8") == 0 ||
          text.compare(i, 3, "\xe2\x81\xa9") == 0) {
        return true;
      }
    }
    return false;
  }
};

// git ended after it made the commit: nothing is kept, whatever hooks did
// to the text, amending or not, and wherever git looked for the repository.
// (A hook that rewrites the header makes a commit that cannot be told
// from another run's on the same HEAD: the message is kept then.)
TEST_F(KeepingTest, GitEndedAfterItCommittedKeepsNothing) {
  struct {
    const char* name;
    const char* commit_msg_hook;  // nullptr: none
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    bool kept = false;
  } const kCases[] = {
      {"as laid out", nullptr, {}, {}},
      {"a trailer added", "printf '\\nChange-Id: I1\\n' >> \"$1\"", {}, {}},
      {"the body rewritten", "sed -i '3s/^/changed: /' \"$1\"", {}, {}},
      {"the subject rewritten", "sed -i 's/add/ADD/' \"$1\"", {}, {}, true},
      {"amending", nullptr, {"-amend"}, {}},
      {"with ceilings", nullptr, {}, {{"GIT_CEILING_DIRECTORIES", root_}}},
      {"with an empty ceiling", nullptr, {}, {{"GIT_CEILING_DIRECTORIES", ""}}},
      {"with the common directory named",
       nullptr,
       {},
       {{"GIT_COMMON_DIR", repo_ + "/.git"}}},
  };
  Hook(repo_, "post-commit", "kill -TERM $PPID");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Sh("rm -f .git/hooks/commit-msg && date +%N >> a.txt && git add a.txt");
    if (c.commit_msg_hook) Hook(repo_, "commit-msg", c.commit_msg_hook);
    std::string before = Sh("git rev-list --count HEAD");
    for (const auto& [name, value] : c.env) env_[name] = value;
    RunResult r = Run(c.args, kAnswers);
    for (const auto& entry : c.env) env_.erase(entry.first);
    EXPECT_EQ(r.exit_code, 1);
    if (c.kept) {
      EXPECT_NE(r.err.find("git-msg: 提交说明保存在 "), std::string::npos)
          << r.err;
    } else {
      EXPECT_EQ(r.err, "");
    }
    EXPECT_EQ(std::stoi(Sh("git rev-list --count HEAD")),
              std::stoi(before) + (c.args.empty() ? 1 : 0));
    EXPECT_NE(Sh("git log -1 --format=%s").find("login"), std::string::npos);
    EXPECT_TRUE(MessageFiles(tmp_, "git_").empty());
  }
}

// Two runs at once on the same HEAD: the second's git refuses once the
// first has committed the staged change; that commit, on top of the same
// HEAD, is the first run's, not the second's: the second keeps its message
// and says where.
TEST_F(KeepingTest, AnotherRunsCommitOnTheSameHeadIsNotOurs) {
  // The first run's pre-commit says it started and waits for the second's
  // git to be running; the second's waits until the first's commit is
  // made (10 s at most each).
  const std::string wait_for =
      "i=0; while [ ! -e ../$1 ] && [ $i -lt 100 ]; "
      "do sleep 0.1; i=$((i+1)); done";
  Hook(repo_, "pre-commit",
       "await() { " + wait_for +
           "; }\n"
           "if [ -e ../a.started ]; then touch ../b.started; await a.done; "
           "else touch ../a.started; await b.started; fi");
  Hook(repo_, "post-commit", "touch ../a.done");
  std::string command;
  for (const std::string& word : GitMsgCommand()) {
    command += ShellWord(word) + " ";
  }
  Sh("(printf '1\\ncore\\nfirst run\\n\\n\\n\\n' | " + command +
     ">../a.out 2>../a.err; echo $? >../a.status) & i=0; "
     "while [ ! -e ../a.started ] && [ $i -lt 100 ]; do sleep 0.1; "
     "i=$((i+1)); done; "
     "printf '2\\ncore\\nsecond run\\n\\n\\n\\n' | " +
     command + ">../b.out 2>../b.err; echo $? >../b.status; wait");
  EXPECT_EQ(ReadFile(root_ + "/a.status"), "0\n") << ReadFile(root_ + "/a.out");
  EXPECT_EQ(Sh("git log -1 --format=%s"), "feat(core): first run\n");
  EXPECT_NE(ReadFile(root_ + "/b.status"), "0\n");
  std::string err = ReadFile(root_ + "/b.err");
  ASSERT_NE(err.find(kKeptPrefix), std::string::npos)
      << err << ReadFile(root_ + "/b.out");
  std::string word = CommandWord(err);
  EXPECT_EQ(Sh("cat " + word), "fix(core): second run\n\n") << err;
}

// Memory that runs out in a piped answer after the subject (a body line of
// any length, under a limit): the answers before it are kept, and the line
// says where.
TEST_F(KeepingTest, MemoryThatRunsOutAfterTheSubjectKeepsTheAnswers) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "a sanitizer needs more address space than the limit";
#endif
  if (getenv("GIT_MSG_LAUNCHER") != nullptr) {
    GTEST_SKIP() << "an emulator needs more address space than the limit";
  }
  std::string command;
  for (const std::string& word : GitMsgCommand()) {
    command += ShellWord(word) + " ";
  }
  std::string status =
      Sh("(printf '1\\ncore\\nadd login\\n'; head -c 600000000 /dev/zero | "
         "tr '\\0' x) 2>/dev/null | (ulimit -v 300000 && exec " +
         command + ") >/dev/null 2>../err; echo $?");
  EXPECT_EQ(status, "1\n");
  std::string err = ReadFile(root_ + "/err");
  EXPECT_NE(err.find("git-msg: 内存不足"), std::string::npos) << err;
  ASSERT_NE(err.find(kKeptPrefix), std::string::npos) << err;
  EXPECT_EQ(Sh("cat " + CommandWord(err)), "feat(core): add login\n\n");
}

// HEAD moved, but not to the commit git was asked for (a hook that moves
// the branch, then refuses): the message is kept.
TEST_F(KeepingTest, AHeadMovedElsewhereIsNoCommitOfOurs) {
  struct {
    const char* name;
    const char* pre_commit_hook;
    std::vector<std::string> args;
  } const kCases[] = {
      {"the branch moved back", "git update-ref HEAD HEAD~1 && exit 1", {}},
      {"another commit first",
       "git commit -q --no-verify --allow-empty -m other && exit 1",
       {"-amend"}},
  };
  Sh("git commit -q -m second");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Sh("rm -f .git/COMMIT_EDITMSG && date +%N >> a.txt && git add a.txt");
    Hook(repo_, "pre-commit", c.pre_commit_hook);
    std::string head = Sh("git rev-parse HEAD");
    RunResult r = Run(c.args, kAnswers);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(Sh("git rev-parse HEAD"), head);
    EXPECT_EQ(r.err, KeptLine(repo_ + "/.git/COMMIT_EDITMSG",
                              c.args.empty() ? "" : " --amend"));
    EXPECT_EQ(ReadFile(repo_ + "/.git/COMMIT_EDITMSG"), kLaidOut);
  }
}

// The kept command redoes what the run was asked: pasted into a shell once
// the fault is mended, it amends after a refused -amend, and signs after a
// -S that could not sign (a throwaway ssh key).
TEST_F(KeepingTest, TheKeptCommandAmendsAndSignsAsTheRunWould) {
  const std::string kFrom = "用它提交: ";
  auto command_of = [&](const std::string& err) {
    size_t at = err.find(kFrom);
    if (at == std::string::npos) return std::string();
    at += kFrom.size();
    return err.substr(at, err.find('\n', at) - at);
  };
  // -amend refused by a pre-commit hook.
  Sh("git commit -q -m second");
  std::string count = Sh("git rev-list --count HEAD");
  Hook(repo_, "pre-commit", "exit 1");
  RunResult r = Run({"-amend"}, kAnswers);
  EXPECT_EQ(r.exit_code, 1);
  std::string command = command_of(r.err);
  EXPECT_EQ(command.rfind("git commit --amend -F ", 0), 0u) << r.err;
  Sh("rm .git/hooks/pre-commit");
  env_["LINE"] = command;
  Sh("sh -c \"$LINE\" >/dev/null");
  EXPECT_EQ(Sh("git rev-list --count HEAD"), count);
  EXPECT_EQ(Sh("git log -1 --format=%B"), std::string(kLaidOut) + "\n\n");
  // -S with a signing key that is not there.
  Sh("ssh-keygen -q -t ed25519 -N '' -f ../key && git config gpg.format ssh "
     "&& git config user.signingkey ../missing.pub && date +%N >> a.txt && "
     "git add a.txt");
  r = Run({"-S"}, kAnswers);
  EXPECT_EQ(r.exit_code, 128) << r.err;  // git's own status
  command = command_of(r.err);
  EXPECT_EQ(command.rfind("git commit -S -F ", 0), 0u) << r.err;
  Sh("git config user.signingkey \"$PWD/../key.pub\"");
  env_["LINE"] = command;
  Sh("sh -c \"$LINE\" >/dev/null");
  EXPECT_NE(Sh("git cat-file commit HEAD").find("gpgsig"), std::string::npos);
  EXPECT_EQ(Sh("git log -1 --format=%s"), "feat(core): add login\n");
}

// Another `git commit` waits for its editor (it holds no lock meanwhile)
// while a commit of ours is refused: its COMMIT_EDITMSG is left alone, and
// ours goes to a private file.
TEST_F(KeepingTest, AnotherCommitsMessageInItsEditorIsLeftAlone) {
  const std::string editing = root_ + "/editing", go = root_ + "/go";
  env_["GIT_EDITOR"] = "touch " + ShellWord(editing) + "; while [ ! -e " +
                       ShellWord(go) + " ]; do sleep 0.05; done; true";
  Sh("(git commit -q -e -m theirs > ../other.log 2>&1; echo $? > ../other) "
     "</dev/null >/dev/null 2>&1 &");
  for (int i = 0; i < 400 && access(editing.c_str(), F_OK) != 0; ++i) {
    usleep(25000);
  }
  ASSERT_EQ(access(editing.c_str(), F_OK), 0) << "the other commit never "
                                                 "reached its editor";
  env_.erase("GIT_EDITOR");
  Hook(repo_, "pre-commit", "exit 1");
  RunResult r = Run({}, kAnswers);
  Sh("rm .git/hooks/pre-commit && touch ../go");
  for (int i = 0; i < 400 && ReadFile(root_ + "/other").empty(); ++i) {
    usleep(25000);
  }
  EXPECT_EQ(ReadFile(root_ + "/other"), "0\n")
      << ReadFile(root_ + "/other.log");
  EXPECT_EQ(Sh("git log -1 --format=%B"), "theirs\n\n");
  EXPECT_EQ(r.exit_code, 1);
  std::vector<std::string> kept = MessageFiles(tmp_, "git_msg_kept_");
  ASSERT_EQ(kept.size(), 1u) << r.err;
  EXPECT_EQ(r.err, KeptLine(tmp_ + "/" + kept[0]));
  EXPECT_EQ(ReadFile(tmp_ + "/" + kept[0]), kLaidOut);
}

// A git that reached no repository (a stand-in that refuses every
// command, one killed by a signal) leaves no kept message behind, outside
// a repository: its output, and nothing else.
TEST_F(KeepingTest, NothingIsKeptWhereNoRepositoryWasSeen) {
  struct {
    const char* name;
    const char* script;
    int status;
  } const kCases[] = {
      {"it refuses every command", "echo 'hook: no'; exit 1", 1},
      {"it prints an answer of another form",
       "[ \"$1\" = commit ] && exit 1; printf '%s\\n' relative index M L", 1},
      {"it is killed", "kill -KILL $$", 1},
  };
  const std::string plain = root_ + "/plain";
  Sh("mkdir " + plain);
  env_["PATH"] = bin_ + ":/usr/bin:/bin";
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    WriteFile(bin_ + "/git", std::string("#!/bin/sh\n") + c.script + "\n",
              0755);
    RunResult r = Run({}, kAnswers, plain);
    EXPECT_EQ(r.exit_code, c.status);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(MessageFiles(tmp_, "git_").empty());
    EXPECT_EQ(MessageFiles(plain, "").size(), 2u);  // "." and ".."
  }
}

// A repository that cannot take the message: it goes to the temporary
// directory, and the printed command commits it; where no file can hold
// it, it is shown between two marker lines.
TEST_F(KeepingTest, ARepositoryThatCannotTakeTheMessage) {
  if (getenv("GIT_MSG_LAUNCHER") != nullptr) {
    GTEST_SKIP() << "runs git-msg in a mount namespace, not under a launcher";
  }
  if (system("unshare -rm true >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no private mount namespace here (unshare -rm)";
  }
  struct {
    const char* name;
    std::string setup;  // run in the namespace, in the repository
  } const kCases[] = {
      {"read-only", "mount --bind .git .git && mount -o remount,bind,ro .git"},
      {"full",
       "mkdir -p ../full && mount -t tmpfs -o size=512k none ../full && "
       "cp -a . ../full/repo && cd ../full/repo && "
       "(dd if=/dev/zero of=../fill bs=4k 2>/dev/null || true)"},
  };
  WriteFile(root_ + "/in_namespace",
            "#!/bin/sh\nset -e\neval \"$SETUP\"\nexec \"$GIT_MSG\"\n", 0755);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    env_["SETUP"] = c.setup;
    env_["GIT_MSG"] = GitMsgCommand().back();
    program_ = "/usr/bin/unshare";
    RunResult r = Run({"-rm", root_ + "/in_namespace"}, kAnswers);
    program_.clear();
    EXPECT_NE(r.exit_code, 0) << r.out;
    EXPECT_EQ(Sh("git rev-list --count HEAD"), "1\n");
    std::vector<std::string> kept = MessageFiles(tmp_, "git_msg_kept_");
    ASSERT_EQ(kept.size(), 1u) << r.out << r.err;
    std::string path = tmp_ + "/" + kept[0];
    EXPECT_EQ(r.err, KeptLine(path));
    Sh("git commit -q -F " + CommandWord(r.err) + " && rm " + path);
    EXPECT_EQ(Sh("git log -1 --format=%B"),
              "feat(core): add login\n\nCloses fix #7\n\n");
    Sh("git reset -q --soft HEAD~1");
  }
}

// Neither the repository nor the temporary directory can take it (a hook
// puts a directory where COMMIT_EDITMSG goes and a file where TMPDIR was):
// the message is shown, what could act on the terminal escaped.
TEST_F(KeepingTest, WhenNoFileCanHoldItTheMessageIsShown) {
  Hook(repo_, "pre-commit",
       "mv \"$TMPDIR\" \"$TMPDIR.gone\" && touch \"$TMPDIR\" && "
       "rm -f .git/COMMIT_EDITMSG && mkdir .git/COMMIT_EDITMSG && exit 1");
  RunResult r = Run({}, "1\ncore\nadd \x1b[2Jlogin\n\n\n#7\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_FALSE(HoldsControls(r.err)) << r.err;
  EXPECT_EQ(r.err.rfind("git-msg: 没有文件能保存这条提交说明", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("\n----- git-msg: 提交说明 -----\n\"feat(core): "
                       "add \\x1b[2Jlogin\"\n\nCloses fix #7\n"
                       "----- git-msg: 提交说明到此为止 -----\n"),
            std::string::npos)
      << r.err;
}

// Whatever the repository's path holds, the line shows nothing raw, and the
// command on it commits the message in sh, bash and zsh.
TEST_F(KeepingTest, TheKeptLineIsSafeToShowAndToPaste) {
  struct {
    const char* name;
    std::string dir;
    bool in_repository;  // the line names its COMMIT_EDITMSG
  } const kCases[] = {
      {"a space", "a b", true},
      {"a quote", "it's", true},
      {"a line feed", "new\nline", false},
      {"a bidi override",
       "\xe2\x80\xae"
       "evil",
       false},
      {"a C1 control", "c1\xc2\x9b", false},
      {"a tab", "a\tb", false},
  };
  std::vector<std::string> shells;
  for (const char* shell : {"sh", "bash", "zsh"}) {
    std::string found = "command -v " + std::string(shell) + " >/dev/null";
    if (system(found.c_str()) == 0) shells.push_back(shell);
  }
  EXPECT_GE(shells.size(), 2u);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string dir = root_ + "/" + c.dir;
    env_["D"] = dir;
    Sh("git init -q \"$D\" && cd \"$D\" && echo one > a.txt && git add a.txt "
       "&& git commit -q -m first && echo two >> a.txt && git add a.txt");
    Hook(dir, "pre-commit", "exit 1");
    RunResult r = Run({}, kAnswers, dir);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err.rfind(kKeptPrefix, 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_FALSE(HoldsControls(r.err)) << r.err;
    std::string word = CommandWord(r.err);
    std::string path = Sh("printf '%s' " + word);
    if (c.in_repository) {
      EXPECT_EQ(path, dir + "/.git/COMMIT_EDITMSG");
    } else {
      EXPECT_EQ(path.rfind(tmp_ + "/git_msg_kept_", 0), 0u) << path;
    }
    Sh("cd \"$D\" && rm .git/hooks/pre-commit");
    for (const std::string& shell : shells) {
      SCOPED_TRACE(shell);
      env_["LINE"] = "git commit -q -F " + word;
      Sh("cd \"$D\" && " + shell + " -c \"$LINE\"");
      EXPECT_EQ(Sh("cd \"$D\" && git log -1 --format=%B"),
                "feat(core): add login\n\nCloses fix #7\n\n");
      Sh("cd \"$D\" && git reset -q --soft HEAD~1");
    }
  }
}

// The commit object says it is UTF-8, whatever i18n.commitEncoding says,
// and a caller's `git -c` entries still count.
TEST_F(KeepingTest, TheCommitSaysWhatItHolds) {
  struct {
    const char* name;
    const char* parameters;  // GIT_CONFIG_PARAMETERS, nullptr: unset
    const char* author;
  } const kCases[] = {
      {"configured", nullptr, "Test User"},
      {"and given with git -c",
       "'user.name'='Caller' 'i18n.commitencoding'='GBK'", "Caller"},
  };
  Sh("git config i18n.commitEncoding GBK");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.parameters) env_["GIT_CONFIG_PARAMETERS"] = c.parameters;
    Sh("date +%N >> a.txt && git add a.txt");
    RunResult r = Run({}, "1\n模块\n更新接口\n\n\n\n");
    env_.erase("GIT_CONFIG_PARAMETERS");
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(Sh("git log --encoding=UTF-8 -1 --format=%s%n%an"),
              std::string("feat(模块): 更新接口\n") + c.author + "\n");
    EXPECT_EQ(Sh("git cat-file commit HEAD | grep -c '^encoding' || true"),
              "0\n");
  }
}

// Piped answers keep asking for a type marked "!".
TEST_F(KeepingTest, APipedTypeWithAMarkIsAskedAgain) {
  RunResult r = Run({}, "2!\n2\nui\ns\n\n\n\n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(Sh("git log -1 --format=%s"), "fix(ui): s\n");
  EXPECT_NE(r.out.find("[1] feat"), r.out.rfind("[1] feat")) << r.out;
}

}  // namespace
}  // namespace gitmsg_test
