// git-msg as the gate on what is pushed: pre-receive and update on a bare
// repository that the real `git receive-pack` serves (over a path, git
// daemon, smart HTTP through lighttpd, ssh with gitolite), pre-push at the
// real `git push`, and README's CI line in clones made as CI makes them.
// Only the commits the other side lacks are judged; every one that does not
// hold is named; a push with one is refused whole; nothing raw reaches the
// pusher's terminal.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"

namespace gitmsg_test {
namespace {

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + what.size())) {
    ++count;
  }
  return count;
}

class PushGateTest : public GitHookTest {
 protected:
  void SetUp() override {
    GitHookTest::SetUp();
    if (IsSkipped()) return;
    // The program and its links as an install lays them out.
    share_ = root_ + "/share/git-msg";
    Sh("mkdir -p '" + share_ + "/hooks' '" + share_ +
       "/server-hooks' && ln -s '" + GitMsgCommand().back() + "' '" + bin_ +
       "/git-msg'");
    for (const char* hook : {"pre-push"}) {
      Sh(std::string("ln -s ../../../bin/git-msg '") + share_ + "/hooks/" +
         hook + "'");
    }
    for (const char* hook : {"pre-receive", "update"}) {
      Sh(std::string("ln -s ../../../bin/git-msg '") + share_ +
         "/server-hooks/" + hook + "'");
    }
    env_["PATH"] = bin_ + ":" + env_["PATH"];
    server_ = root_ + "/srv.git";
    // History from before the convention, on the server before the gate.
    Sh("git init -q --bare '" + server_ +
       "' && git init -q . && "
       "git remote add origin '" +
       server_ + "'");
    Commit("Initial import");
    Commit("WIP stuff");
    Sh("git checkout -q -b legacy");
    Commit("hack on legacy");
    Sh("git checkout -q main");
    Commit("Update renovate.json");
    Sh("git push -q origin main legacy 2>&1");
  }

  // Installs the server's hook `name` (pre-receive or update).
  void ServerHook(const std::string& name) {
    Sh("ln -sf '" + share_ + "/server-hooks/" + name + "' '" + server_ +
       "/hooks/" + name + "'");
  }

  // Commits `message` (no hook in this clone), returns its full id.
  std::string Commit(const std::string& message) {
    WriteFile(root_ + "/msg", message);
    Sh("git commit -q --allow-empty --cleanup=verbatim -F ../msg");
    return Trimmed(Sh("git rev-parse HEAD"));
  }

  // Runs `command` in the clone; returns its status, *out what it wrote on
  // both outputs.
  int Try(const std::string& command, std::string* out) {
    std::string status =
        Sh("{ " + command + "; } >'" + root_ + "/out' 2>&1; echo $?");
    *out = ReadFile(root_ + "/out");
    return std::stoi(status);
  }

  // The server's value of `ref`, "" when it has none.
  std::string OnServer(const std::string& ref) {
    return Trimmed(Sh("git -C '" + server_ + "' rev-parse -q --verify '" + ref +
                      "^{commit}' || true"));
  }

  std::string share_, server_;
};

std::string Short(const std::string& id) { return id.substr(0, 12); }

// A push with one bad commit among good ones is refused whole, that commit
// named with its problems as the commit-msg check says them; the objects
// never reach the repository. Mended, the push lands.
TEST_F(PushGateTest, OneBadCommitRefusesThePushWhole) {
  ServerHook("pre-receive");
  std::string before = OnServer("main");
  Commit("feat(api): one");
  std::string bad = Commit("fix（api）：two");
  Commit("docs(api): three");
  std::string out;
  EXPECT_EQ(Try("git push origin main", &out), 1) << out;
  EXPECT_NE(out.find("remote: git-msg: 提交 " + Short(bad) +
                     " \"fix（api）：two\" 不合格式:"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("remote: git-msg: 第 1 行第 4 列: \"（\" 是全角括号"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("remote: git-msg: 推送的 3 个新提交中有 1 个不合格式, "
                     "推送被拒绝"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("git rebase -i " + Short(before)), std::string::npos)
      << out;
  EXPECT_NE(out.find("pre-receive hook declined"), std::string::npos) << out;
  EXPECT_EQ(OnServer("main"), before);
  // The pushed objects waited in the quarantine, and went with it.
  EXPECT_EQ(Trimmed(Sh("git -C '" + server_ + "' cat-file -e " + bad +
                       " 2>/dev/null; echo $?")),
            "1");
  // Mended (the bad one reworded), the same push lands, and says nothing.
  Sh("git reset -q --hard HEAD~2");
  Commit("fix(api): two");
  std::string good = Commit("docs(api): three");
  EXPECT_EQ(Try("git push -q origin main", &out), 0) << out;
  EXPECT_EQ(out.find("git-msg"), std::string::npos) << out;
  EXPECT_EQ(OnServer("main"), good);
}

// History already on the server is never judged again: a branch made from
// an old commit, a merge of an old bad branch, a tag of an old commit;
// deletions and git's notes pass; an annotated tag's own text is no commit
// message.
TEST_F(PushGateTest, OldHistoryIsNeverJudgedAgain) {
  ServerHook("pre-receive");
  struct {
    const char* name;
    std::string setup;  // run in the clone before the push
    std::string push;
  } const kCases[] = {
      {"a new branch from an old commit", "git branch old HEAD~1",
       "git push origin old"},
      {"a new branch with a good commit on old history",
       "git checkout -q -b topic legacy && git commit -q --allow-empty -m "
       "'feat(topic): x' && git checkout -q main",
       "git push origin topic"},
      {"a merge of an old bad branch",
       "git merge -q --no-ff -m \"Merge branch 'legacy'\" legacy",
       "git push origin main"},
      {"a lightweight tag of an old commit", "git tag v0.9 HEAD~1",
       "git push origin v0.9"},
      {"an annotated tag of an old commit",
       "git tag -a -m 'Release 1.0' v1.0 legacy", "git push origin v1.0"},
      {"a deletion", "true", "git push origin :legacy"},
      {"git's notes", "git notes add -m 'reviewed by: me' HEAD",
       "git push origin refs/notes/commits"},
  };
  for (const auto& c : kCases) {
    Sh(c.setup);
    std::string out;
    EXPECT_EQ(Try(c.push, &out), 0) << c.name << "\n" << out;
    EXPECT_EQ(out.find("git-msg"), std::string::npos) << c.name << "\n" << out;
  }
  EXPECT_EQ(OnServer("legacy"), "");
  EXPECT_NE(OnServer("refs/notes/commits"), "");
}

// What a push brings is judged whatever way it comes: a force push, a new
// tag of a new commit, two refs sharing a bad commit (named once).
TEST_F(PushGateTest, NewCommitsAreJudgedHoweverTheyCome) {
  ServerHook("pre-receive");
  std::string old_main = OnServer("main");
  // A force push.
  Sh("git reset -q --hard HEAD~1");
  std::string bad = Commit("forced in");
  std::string out;
  EXPECT_EQ(Try("git push --force origin main", &out), 1) << out;
  EXPECT_NE(out.find("提交 " + Short(bad)), std::string::npos) << out;
  EXPECT_NE(out.find("git rebase -i " + Short(old_main)), std::string::npos)
      << out;
  // A tag of a new commit.
  Sh("git reset -q --hard " + old_main);
  std::string tagged = Commit("feat: no scope");
  Sh("git tag -a -m 'feat(x): the tag text is not judged' v2 && git reset -q "
     "--hard " +
     old_main);
  EXPECT_EQ(Try("git push origin v2", &out), 1) << out;
  EXPECT_NE(out.find("提交 " + Short(tagged)), std::string::npos) << out;
  EXPECT_EQ(OnServer("v2"), "");
  // Two new refs at one bad commit, pushed together: it is named once, and
  // the way to mend it starts at its parent.
  bad = Commit("bad one");
  Sh("git branch one && git branch two");
  EXPECT_EQ(Try("git push origin one two", &out), 1) << out;
  EXPECT_EQ(Count(out, "提交 " + Short(bad)), 1u) << out;
  EXPECT_NE(out.find("推送的 1 个新提交中有 1 个不合格式"), std::string::npos)
      << out;
  EXPECT_NE(out.find("git rebase -i " + Short(old_main)), std::string::npos)
      << out;
  // A new branch whose every commit is new: the mend starts at the root.
  Sh("git checkout -q --orphan fresh && git commit -q --allow-empty -m 'root "
     "commit'");
  EXPECT_EQ(Try("git push origin fresh", &out), 1) << out;
  EXPECT_NE(out.find("git rebase -i --root"), std::string::npos) << out;
}

// As the update hook, the gate refuses only the ref that brings a bad
// commit; the others of the push land.
TEST_F(PushGateTest, UpdateHookRefusesOnlyTheBadRef) {
  ServerHook("update");
  Sh("git checkout -q -b good main");
  std::string good = Commit("feat(ui): fine");
  Sh("git checkout -q -b bad main");
  std::string bad = Commit("Fix the thing");
  std::string out;
  EXPECT_EQ(Try("git push origin good bad", &out), 1) << out;
  EXPECT_EQ(OnServer("good"), good);
  EXPECT_EQ(OnServer("bad"), "");
  EXPECT_NE(out.find("提交 " + Short(bad)), std::string::npos) << out;
  EXPECT_NE(out.find("\"refs/heads/bad\""), std::string::npos) << out;
  EXPECT_EQ(out.find("提交 " + Short(good)), std::string::npos) << out;
}

// A committed message is judged as it was committed: no line of it is a
// comment; git's own messages pass; an encoding the commit names is read
// as the text it says, whatever the server's log encoding.
TEST_F(PushGateTest, MessagesAreJudgedAsCommitted) {
  ServerHook("pre-receive");
  Sh("git -C '" + server_ + "' config i18n.logOutputEncoding ISO-8859-1");
  struct {
    const char* name;
    std::string message;
    bool holds;
    const char* said;
  } const kCases[] = {
      {"a header that starts with #", "#1 wip\n\nfix(a): b\n\n#2\n", false,
       "第 1 行第 1 列: 标题不是 \"类型(范围): 主题\" 的格式"},
      {"git's merge", "Merge branch 'x' into main\n", true, ""},
      {"a fixup", "fixup! feat(a): b\n", true, ""},
      {"a wide header, warned of",
       "feat(api): "
       "这是一个很长的标题这是一个很长的标题这是一个很长的标题用来测试\n",
       true, "第 1 行: 提示: 标题宽 73 列"},
      {"a good one in Chinese", "fix(登录): 修正\n\n正文\n", true, ""},
  };
  for (const auto& c : kCases) {
    std::string before = OnServer("main");
    std::string id = Commit(c.message);
    std::string out;
    EXPECT_EQ(Try("git push origin main", &out) == 0, c.holds) << c.name << "\n"
                                                               << out;
    EXPECT_NE(out.find(c.said), std::string::npos) << c.name << "\n" << out;
    if (!c.holds) Sh("git reset -q --hard " + before);
  }
  // A GBK message that names its encoding: read as its text, it holds.
  Sh("printf 'fix(a): \\326\\320\\316\\304\\n' >../gbk && "
     "git -c i18n.commitEncoding=GBK commit -q --allow-empty -F ../gbk");
  std::string out;
  EXPECT_EQ(Try("git push origin main", &out), 0) << out;
  // The same bytes in a commit that names no encoding are no UTF-8 (git
  // commit would convert them: the commit is written by hand).
  Sh("{ printf 'tree %s\nparent %s\n' $(git rev-parse HEAD^{tree} HEAD) && "
     "printf 'author A <a@b> 1 +0000\ncommitter A <a@b> 1 +0000\n\n' && "
     "cat ../gbk; } | git hash-object -t commit -w --stdin >../raw && "
     "git reset -q --hard $(cat ../raw)");
  EXPECT_EQ(Try("git push origin main", &out), 1) << out;
  EXPECT_NE(out.find("不是 UTF-8"), std::string::npos) << out;
}

// A hostile push: escape sequences and bidi controls in a message, 10 MB of
// text, a ref name with odd characters. The pusher's terminal gets every
// one quoted, and the answer is short.
TEST_F(PushGateTest, AHostilePushShowsNothingRaw) {
  ServerHook("pre-receive");
  Commit(
      "feat(a): \x1b]0;owned\x07\x1b[2J\xe2\x80\xae"
      "evil\n");
  Commit("fix(b): x\n\n" + std::string(10 * 1000 * 1000, 'y') + "\x1b[31m\n");
  Sh("git branch 'odd-ü-$(x)'");
  std::string out;
  EXPECT_EQ(Try("git push origin 'odd-ü-$(x)'", &out), 1) << out.substr(0, 400);
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << out.substr(0, 400);
  EXPECT_EQ(out.find('\x07'), std::string::npos) << out.substr(0, 400);
  EXPECT_EQ(out.find("\xe2\x80\xae"), std::string::npos) << out.substr(0, 400);
  EXPECT_NE(out.find("\\u202e"), std::string::npos) << out.substr(0, 400);
  EXPECT_NE(out.find("odd-ü-$(x)"), std::string::npos) << out.substr(0, 400);
  EXPECT_LT(out.size(), 8192u) << out.substr(0, 400);
  EXPECT_NE(out.find("推送的 2 个新提交中有 2 个不合格式"), std::string::npos)
      << out.substr(0, 400);
}

// 10,000 refs in one push: one process judges them, each new commit once.
TEST_F(PushGateTest, TenThousandRefsInOnePush) {
  ServerHook("pre-receive");
  std::string good = Commit("feat(a): good");
  std::string bad = Commit("bad");
  Sh("i=0; while [ $i -lt 10000 ]; do echo \"create refs/heads/b/$i " + bad +
     "\"; i=$((i+1)); done | git update-ref --stdin");
  std::string out;
  EXPECT_EQ(Try("git push -q origin 'refs/heads/b/*:refs/heads/b/*'", &out), 1)
      << out.substr(0, 400);
  EXPECT_EQ(Count(out, "提交 " + Short(bad)), 1u) << out.substr(0, 400);
  EXPECT_EQ(Count(out, "提交 " + Short(good)), 0u) << out.substr(0, 400);
  EXPECT_NE(out.find("推送的 2 个新提交中有 1 个不合格式"), std::string::npos)
      << out.substr(0, 400);
  EXPECT_EQ(OnServer("b/0"), "");
}

// A gate fails closed: what it cannot read or git cannot answer refuses
// the push, with the reason.
TEST_F(PushGateTest, FailsClosed) {
  std::string hooks = share_ + "/server-hooks/";
  const std::string kMissing(40, 'e');
  const std::string kZero(40, '0');
  struct {
    const char* name;
    std::string command;  // run in the server's repository
    const char* said;
  } const kCases[] = {
      {"a new value the repository lacks",
       "echo '" + kZero + " " + kMissing + " refs/heads/x' | '" + hooks +
           "pre-receive'",
       "推送被拒绝: git log: 退出码 128"},
      {"a line that is not git's",
       "echo 'garbage' | '" + hooks + "pre-receive'",
       "标准输入第 1 行读不懂: \"garbage\""},
      {"update with two arguments",
       "'" + hooks + "update' refs/heads/x " + kZero, "update 钩子要三个参数"},
      {"no git on PATH",
       "echo '" + kZero + " " + kMissing +
           " refs/heads/x' | env PATH=/nowhere '" + hooks + "pre-receive'",
       "exec: \"git\": executable file not found in $PATH"},
  };
  for (const auto& c : kCases) {
    std::string out;
    EXPECT_EQ(Try("cd '" + server_ + "' && " + c.command, &out), 1)
        << c.name << "\n"
        << out;
    EXPECT_NE(out.find(c.said), std::string::npos) << c.name << "\n" << out;
  }
}

// pre-push: the commits the remote lacks are judged before anything is
// sent; `--no-verify` skips it, as every pre-push hook; a remote commit
// this clone lacks stops the push with the reason.
TEST_F(PushGateTest, PrePushJudgesWhatTheRemoteLacks) {
  Sh("ln -s '" + share_ + "/hooks/pre-push' .git/hooks/");
  std::string before = OnServer("main");
  std::string bad = Commit("oops");
  // Another remote's refs whose name starts alike hold nothing the remote
  // has.
  Sh("git update-ref refs/remotes/origin-fork/main " + bad);
  std::string out;
  EXPECT_EQ(Try("git push origin main", &out), 1) << out;
  EXPECT_NE(out.find("git-msg: 提交 " + Short(bad) + " \"oops\" 不合格式:"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("要推送的 1 个新提交中有 1 个不合格式, 没有推送"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("remote:"), std::string::npos) << out;
  EXPECT_EQ(OnServer("main"), before);
  // --no-verify: git runs no pre-push hook.
  EXPECT_EQ(Try("git push -q --no-verify origin main", &out), 0) << out;
  EXPECT_EQ(OnServer("main"), bad);
  // A new branch on history the remote has: only its own commit is judged.
  Sh("git checkout -q -b topic legacy");
  Commit("feat(topic): x");
  EXPECT_EQ(Try("git push -q origin topic", &out), 0) << out;
  // Another clone moved main; this one has not fetched: a force push would
  // throw away what it never saw judged, so it stops.
  Sh("git clone -q '" + server_ +
     "' ../other && cd ../other && "
     "git commit -q --allow-empty -m 'feat(other): y' && git push -q origin "
     "main");
  Sh("git checkout -q main");
  Commit("feat(api): z");
  EXPECT_EQ(Try("git push --force origin main", &out), 1) << out;
  EXPECT_NE(out.find("这个克隆里没有, 分不出哪些提交是新的: 请先 git fetch"),
            std::string::npos)
      << out;
  Sh("git fetch -q origin");
  EXPECT_EQ(Try("git push -q --force origin main", &out), 0) << out;
}

// Under pre-commit's pre-push stage the hook gets none of git's lines: it
// says so and stops the push, rather than pass what it never saw.
TEST_F(PushGateTest, UnderPreCommitsPrePushStageItStopsAndSaysWhy) {
  if (system("command -v pre-commit >/dev/null") != 0) {
    GTEST_FAIL() << "pre-commit is not installed (install-deps.sh test)";
  }
  // The stage is "pre-push" since pre-commit 3.2, "push" before (Debian
  // 12's).
  for (const char* stage : {"pre-push", "push"}) {
    WriteFile(repo_ + "/.pre-commit-config.yaml",
              "repos:\n- repo: local\n  hooks:\n  - id: git-msg-push\n"
              "    name: git-msg-push\n    entry: " +
                  share_ +
                  "/hooks/pre-push\n    language: system\n"
                  "    stages: [" +
                  stage + "]\n    verbose: true\n");
    if (Sh("pre-commit validate-config .pre-commit-config.yaml >/dev/null "
           "2>&1 && echo ok || true") == "ok\n") {
      break;
    }
  }
  Sh("git add .pre-commit-config.yaml && git commit -q -m 'chore(ci): hooks' "
     "&& pre-commit install --hook-type pre-push >/dev/null");
  Commit("oops");
  std::string before = OnServer("main"), out;
  EXPECT_NE(Try("git push origin main", &out), 0) << out;
  EXPECT_NE(out.find("pre-commit 不把 git 的推送行交给钩子"), std::string::npos)
      << out;
  EXPECT_EQ(OnServer("main"), before);
}

// README's CI line, run as written there, in a clone made as GitHub Actions
// makes one (all branches under refs/remotes/origin, head detached): it
// judges base..head and nothing else; in a shallow clone, where base is
// missing, it fails and says why.
TEST_F(PushGateTest, ReadmesCiLineJudgesBaseToHead) {
  std::string readme = ReadFile(std::string(GIT_MSG_SOURCE_DIR) + "/README.md");
  size_t at = readme.find("| \"$(dirname \"$(command -v git-msg)\")");
  ASSERT_NE(at, std::string::npos) << "README has no CI line";
  size_t start = readme.rfind('\n', at) + 1;
  std::string line = readme.substr(start, readme.find('\n', at) - start);
  ASSERT_NE(line.find("pre-push"), std::string::npos) << line;
  WriteFile(root_ + "/ci", line + "\n");
  // The pull request: one good commit and one bad on top of main.
  std::string base = OnServer("main");
  Sh("git checkout -q -b pr main");
  Commit("feat(ci): good");
  std::string bad = Commit("Bad PR commit");
  Sh("git push -q origin pr");
  std::string head = bad;
  auto run_in = [&](const std::string& clone, std::string* out) {
    return Try("cd '" + clone + "' && base=" + base + " head=" + head +
                   " && . '" + root_ + "/ci'",
               out);
  };
  std::string clone = root_ + "/actions";
  Sh("git init -q '" + clone + "' && cd '" + clone +
     "' && git remote add "
     "origin '" +
     server_ +
     "' && git fetch -q origin "
     "'+refs/heads/*:refs/remotes/origin/*' && git checkout -q --detach " +
     head);
  std::string out;
  EXPECT_EQ(run_in(clone, &out), 1) << out;
  EXPECT_NE(out.find("提交 " + Short(bad)), std::string::npos) << out;
  EXPECT_NE(out.find("要推送的 2 个新提交中有 1 个不合格式"), std::string::npos)
      << out;
  // A good pull request passes.
  head = Trimmed(Sh("git rev-parse HEAD~1"));
  EXPECT_EQ(run_in(clone, &out), 0) << out;
  // A shallow clone of the pull request lacks base.
  head = bad;
  std::string shallow = root_ + "/shallow";
  Sh("git clone -q --depth=1 --branch pr 'file://" + server_ + "' '" + shallow +
     "'");
  EXPECT_EQ(run_in(shallow, &out), 1) << out;
  EXPECT_NE(out.find("这是浅克隆"), std::string::npos) << out;
}

// The servers a team runs: each serves the push through the real
// receive-pack, which starts the gate; the pusher sees its lines.
class ServedPushTest : public PushGateTest {
 protected:
  void TearDown() override {
    for (pid_t pid : servers_) {
      kill(-pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    PushGateTest::TearDown();
  }

  // A port on loopback that nothing listens on now.
  static int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      close(fd);
      return -1;
    }
    close(fd);
    return ntohs(address.sin_port);
  }

  // Starts `command` (a shell command, run in root_) in a process group of
  // its own, stopped with the test; then waits until `port` takes
  // connections, failing the test after 20 s.
  void Serve(const std::string& command, int port) {
    std::string script = "cd '" + root_ + "' && ";
    for (const auto& [key, value] : env_) {
      script += "export " + key + "=" + ShellWord(value) + "; ";
    }
    script += "exec " + command + " >>'" + root_ + "/server.log' 2>&1";
    pid_t pid = fork();
    if (pid == 0) {
      setpgid(0, 0);
      execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(pid, 0);
    setpgid(pid, pid);
    servers_.push_back(pid);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      int fd = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<uint16_t>(port));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      bool up = connect(fd, reinterpret_cast<sockaddr*>(&address),
                        sizeof address) == 0;
      close(fd);
      if (up) return;
      ASSERT_LT(std::chrono::steady_clock::now(), deadline)
          << command << "\n"
          << ReadFile(root_ + "/server.log");
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  // Pushes a good commit to `url` (lands), then a bad one among good ones
  // (refused, named, nothing of it lands). `server` is the repository the
  // url reaches.
  void GoodLandsBadIsRefused(const std::string& url, const std::string& server,
                             const std::string& push_options = "") {
    std::string push = "git push " + push_options + " '" + url + "' main";
    std::string out;
    Sh("git fetch -q '" + url + "' main");
    Sh("git reset -q --hard FETCH_HEAD");
    std::string good = Commit("feat(net): good");
    EXPECT_EQ(Try(push, &out), 0) << out << ReadFile(root_ + "/server.log");
    auto on_server = [&]() {
      return Trimmed(
          Sh("git -C '" + server + "' rev-parse -q --verify main || true"));
    };
    EXPECT_EQ(on_server(), good);
    Commit("feat(net): one");
    std::string bad = Commit("fix(net):two");
    Commit("feat(net): three");
    EXPECT_EQ(Try(push, &out), 1) << out;
    EXPECT_NE(out.find("remote: git-msg: 提交 " + Short(bad) +
                       " \"fix(net):two\" 不合格式:"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("remote: git-msg: 第 1 行第 10 列: 冒号后要有一个空格"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("remote: git-msg: 推送的 3 个新提交中有 1 个不合格式"),
              std::string::npos)
        << out;
    EXPECT_EQ(on_server(), good);
  }

  std::vector<pid_t> servers_;
};

TEST_F(ServedPushTest, GitDaemon) {
  ServerHook("pre-receive");
  int port = FreePort();
  ASSERT_GT(port, 0);
  Serve("git daemon --reuseaddr --listen=127.0.0.1 --port=" +
            std::to_string(port) + " --base-path='" + root_ +
            "' --export-all --enable=receive-pack '" + root_ + "'",
        port);
  GoodLandsBadIsRefused("git://127.0.0.1:" + std::to_string(port) + "/srv.git",
                        server_);
}

TEST_F(ServedPushTest, SmartHttpThroughLighttpd) {
  ServerHook("pre-receive");
  Sh("git -C '" + server_ + "' config http.receivepack true");
  int port = FreePort();
  ASSERT_GT(port, 0);
  WriteFile(root_ + "/lighttpd.conf",
            "server.document-root = \"" + root_ +
                "\"\n"
                "server.bind = \"127.0.0.1\"\n"
                "server.port = " +
                std::to_string(port) +
                "\n"
                "server.modules = (\"mod_alias\", \"mod_cgi\", "
                "\"mod_setenv\")\n"
                "alias.url = (\"/git\" => "
                "\"/usr/lib/git-core/git-http-backend\")\n"
                "$HTTP[\"url\"] =~ \"^/git\" {\n"
                "  cgi.assign = (\"\" => \"\")\n"
                "  setenv.add-environment = (\"GIT_PROJECT_ROOT\" => \"" +
                root_ + "\", \"GIT_HTTP_EXPORT_ALL\" => \"\", \"PATH\" => \"" +
                env_["PATH"] + "\", \"HOME\" => \"" + home_ +
                "\", \"GIT_CONFIG_NOSYSTEM\" => \"1\")\n"
                "}\n");
  Serve("/usr/sbin/lighttpd -D -f '" + root_ + "/lighttpd.conf'", port);
  GoodLandsBadIsRefused(
      "http://127.0.0.1:" + std::to_string(port) + "/git/srv.git", server_);
}

// ssh to gitolite: Debian's sshd, started here on a loopback port, lets
// this user in with a throwaway key whose forced command is gitolite's
// shell; the gate is gitolite's common pre-receive hook (gitolite keeps
// `update` for itself).
TEST_F(ServedPushTest, SshToGitolite) {
  std::string gl = root_ + "/gitolite";
  Sh("mkdir -p '" + gl +
     "' && ssh-keygen -q -t ed25519 -N '' -f ../admin && "
     "ssh-keygen -q -t ed25519 -N '' -f ../hostkey");
  // gitolite's own home, apart from this user's.
  Sh("HOME='" + gl + "' gitolite setup -pk ../admin.pub >/dev/null");
  std::string served = gl + "/repositories/testing.git";
  // The repository gitolite made starts with old history, pushed with
  // gitolite push (an administrator on the server), before the gate.
  Sh("HOME='" + gl + "' gitolite push -q '" + served + "' main 2>&1");
  Sh("mkdir -p '" + gl + "/.gitolite/hooks/common' && ln -s '" + share_ +
     "/server-hooks/pre-receive' '" + gl +
     "/.gitolite/hooks/common/' && "
     "HOME='" +
     gl + "' gitolite setup --hooks-only");
  WriteFile(root_ + "/authorized_keys",
            "command=\"env HOME='" + gl + "' PATH='" + env_["PATH"] +
                "' GIT_CONFIG_NOSYSTEM=1 /usr/share/gitolite3/gitolite-shell "
                "admin\",no-port-forwarding,no-X11-forwarding,no-agent-"
                "forwarding,no-pty " +
                Trimmed(ReadFile(root_ + "/admin.pub")) + "\n");
  int port = FreePort();
  ASSERT_GT(port, 0);
  if (geteuid() == 0) Sh("mkdir -p /run/sshd");
  Serve("/usr/sbin/sshd -D -e -f /dev/null -p " + std::to_string(port) +
            " -o ListenAddress=127.0.0.1 -h '" + root_ +
            "/hostkey' -o AuthorizedKeysFile='" + root_ +
            "/authorized_keys' -o StrictModes=no -o UsePAM=no -o "
            "PermitRootLogin=yes -o PidFile=none -o PasswordAuthentication=no",
        port);
  env_["GIT_SSH_COMMAND"] =
      "ssh -i '" + root_ +
      "/admin' -o IdentitiesOnly=yes -o StrictHostKeyChecking=no -o "
      "UserKnownHostsFile=/dev/null -o LogLevel=ERROR -o BatchMode=yes";
  std::string user = Trimmed(Sh("id -un"));
  GoodLandsBadIsRefused(
      "ssh://" + user + "@127.0.0.1:" + std::to_string(port) + "/testing",
      served);
}

}  // namespace
}  // namespace gitmsg_test
