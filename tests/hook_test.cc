// git-msg as git's prepare-commit-msg hook, installed as README says, with
// the real git on a pseudo-terminal and real clients (tig in tmux,
// pre-commit). Each case checks the message git recorded byte for byte, or
// that no question was drawn and git went on as without the hook.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "harness.h"
#include "screen.h"
#include "terminal.h"

namespace gitmsg_test {
namespace {

constexpr char kAnswers[] = "1\rcore\radd\r\r\r\r";
constexpr char kAsked[] = "feat(core): add\n";
constexpr char kHookLine[] = "git-msg: 已中断, 没有提交";

class HookTest : public GitHookTest {
 protected:
  void SetUp() override {
    GitHookTest::SetUp();
    if (IsSkipped()) return;
    env_["TERM"] = "xterm-256color";
    // The link as the package installs it.
    hook_ = root_ + "/share/git-msg/hooks/prepare-commit-msg";
    Sh("mkdir -p '" + root_ + "/share/git-msg/hooks' && ln -s '" +
       GitMsgCommand().back() + "' '" + hook_ + "'");
    Sh("git init -q . && echo 0 > a.txt && git add a.txt && "
       "git commit -q -m first && echo 1 >> a.txt && git add a.txt");
    Install(repo_);
    // An editor that shows what git gave it and leaves its own message
    // when there is none.
    WriteFile(root_ + "/editor",
              "#!/bin/sh\ncp \"$1\" '" + root_ +
                  "/seen'\ngrep -q '^[^#]' \"$1\" || "
                  "echo 'from the editor' > \"$1\"\n",
              0755);
  }

  // Links the hook into the hooks folder of the repository at `dir`, as
  // README says.
  void Install(const std::string& dir) {
    Sh("cd '" + dir +
       "' && mkdir -p \"$(git rev-parse --git-path hooks)\" && ln -s '" +
       hook_ + "' \"$(git rev-parse --git-path hooks)/\"");
  }

  // Runs `command` with sh on a pseudo-terminal in `cwd` (default repo_).
  // When `keys` is given, waits for the type prompt and types them; else
  // waits for the end. Returns the wait status.
  int OnTerminal(const std::string& command, const std::string& keys,
                 const std::string& cwd = "") {
    Pty::Settings settings;
    Pty pty({"/bin/sh", "-c", command}, EnvStrings(), cwd.empty() ? repo_ : cwd,
            settings);
    EXPECT_TRUE(pty.ok());
    before_ = pty.StartModes();
    if (!keys.empty()) {
      EXPECT_TRUE(pty.WaitFor(PromptEnd(kTypePrompt))) << pty.screen();
      EXPECT_TRUE(pty.WaitForRawMode()) << pty.screen();
      pty.Type(keys);
    }
    int status = 0;
    EXPECT_TRUE(pty.Wait(20, &status)) << "still running:\n" << pty.screen();
    screen_ = pty.screen();
    after_ = pty.Modes();
    return status;
  }

  // HEAD's message as git keeps it, in the repository at `dir`.
  std::string Message(const std::string& dir = "") {
    return Sh("cd '" + (dir.empty() ? repo_ : dir) +
              "' && git cat-file commit HEAD | sed '1,/^$/d'");
  }
  bool Asked() const {
    return screen_.find(PromptEnd(kTypePrompt)) != std::string::npos;
  }

  std::string hook_;
  std::string screen_;
  struct termios before_ = {}, after_ = {};
};

// The questions come at `git commit` however it is called, and the
// message goes above what git put in the file.
TEST_F(HookTest, GitCommitAsks) {
  WriteFile(root_ + "/template", "Template title\n\n# the team's hint\n");
  struct {
    const char* name;
    std::string setup;    // run first, in the repository
    std::string command;  // run on the terminal
    std::string cwd;      // "" for the repository
    std::string message;  // what git records
  } const kCases[] = {
      {"plain", "", "git commit", "", kAsked},
      {"--no-edit", "", "git commit --no-edit", "", kAsked},
      {"-a", "echo 2 >> a.txt", "git commit -a", "", kAsked},
      {"-s", "", "git commit -s", "",
       "feat(core): add\n\nSigned-off-by: Test User <test@example.org>\n"},
      {"-v", "", "git commit -v", "", kAsked},
      {"--trailer", "", "git commit --trailer 'Reviewed-by: R <r@x>'", "",
       "feat(core): add\n\nReviewed-by: R <r@x>\n"},
      {"-t", "", "git commit -t ../template", "", kAsked},
      {"commit.template", "git config commit.template ../template",
       "git commit", "", kAsked},
      {"from a subdirectory", "mkdir -p sub", "git commit", "sub", kAsked},
      {"core.hooksPath",
       "mkdir ../shared_hooks && git config core.hooksPath ../shared_hooks",
       "git commit", "", kAsked},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Sh("git config --unset commit.template; git config --unset "
       "core.hooksPath; rm -rf ../shared_hooks; "
       "date +%N >> a.txt && git add a.txt");
    if (!c.setup.empty()) Sh(c.setup);
    if (c.name == std::string("core.hooksPath")) Install(repo_);
    int status = OnTerminal(c.command, kAnswers, repo_ + "/" + c.cwd);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen_;
    EXPECT_EQ(Message(), c.message);
    EXPECT_EQ(Sh("git status --porcelain --untracked-files=no"), "");
  }
}

TEST_F(HookTest, ALinkedWorkTreeWritesItsOwnMessageFile) {
  Sh("git commit -q -m second && git worktree add -q ../wt && cd ../wt && "
     "echo w > w.txt && git add w.txt");
  int status = OnTerminal("git commit", kAnswers, root_ + "/wt");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen_;
  EXPECT_EQ(Message(root_ + "/wt"), kAsked);
  EXPECT_EQ(Message(), "second\n");
}

// git opens its editor on the message, git's comment lines below it.
TEST_F(HookTest, GitsEditorShowsTheMessageForALastLook) {
  env_["GIT_EDITOR"] = root_ + "/editor";
  int status = OnTerminal("git commit", "2\rui\rfix it\r\r\r#5\r");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen_;
  std::string seen = ReadFile(root_ + "/seen");
  EXPECT_EQ(seen.rfind("fix(ui): fix it\n\nCloses fix #5\n\n# Please enter "
                       "the commit message",
                       0),
            0u)
      << seen;
  EXPECT_EQ(Message(), "fix(ui): fix it\n\nCloses fix #5\n");
}

// A line of the body or the breaking change that starts with git's comment
// text would be dropped by git's clean-up: Enter says so under the answer
// and keeps it open; the answer can be mended, or a second Enter takes it
// as it is, and a line says so before git's editor opens.
TEST_F(HookTest, ALineGitWillDropIsPointedOutWhileItCanBeMended) {
  constexpr char kUnder[] = "git-msg: git 会删除以 \"#\" 开头的行";
  struct {
    const char* name;
    std::string setup;
    std::string keys;
    std::string message;
    const char* dropped;  // the line git deletes, no longer shown after
  } const kCases[] = {
      {"mended", "", "2\rui\rs\r#43 相关问题\r\x1b[HRefs \r\r\r",
       "fix(ui): s\n\nRefs #43 相关问题\n", nullptr},
      {"taken as it is", "", "2\rui\rs\r#43 相关问题\r\r\r\r", "fix(ui): s\n",
       "#43 相关问题"},
      {"in the breaking change", "",
       "2\rui\rs\r\rold calls\x1b[200~\n#1 goes\x1b[201~\x1b[H\x02\r\r\r",
       "fix(ui): s\n\nBREAKING CHANGE: old calls\n", "#1 goes"},
      {"another comment character", "git config core.commentChar ';'",
       "2\rui\rs\r#43 stays\r\r\r", "fix(ui): s\n\n#43 stays\n", nullptr},
      {"the closing footer is no such line", "", "2\rui\rs\r\r\r#5\r",
       "fix(ui): s\n\nCloses fix #5\n", nullptr},
  };
  env_["GIT_EDITOR"] = root_ + "/editor";
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Sh("git config --unset core.commentChar; date +%N >> a.txt && "
       "git add a.txt");
    if (!c.setup.empty()) Sh(c.setup);
    int status = OnTerminal("git commit", c.keys);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen_;
    EXPECT_EQ(Message(), c.message) << screen_;
    bool pointed_out =
        c.name != std::string("another comment character") &&
        c.name != std::string("the closing footer is no such line");
    EXPECT_EQ(screen_.find(kUnder) != std::string::npos, pointed_out)
        << screen_;
    // Taken as it is, the answer below the warning is shown as git will
    // commit it: without the line git deletes; nothing is said after.
    size_t warned = screen_.rfind(kUnder);
    if (c.dropped != nullptr) {
      ASSERT_NE(warned, std::string::npos) << screen_;
      EXPECT_EQ(screen_.find(c.dropped, warned), std::string::npos) << screen_;
    }
    EXPECT_EQ(screen_.find("git 会删除这些行"), std::string::npos) << screen_;
  }
}

// git's part of the file read as git wrote it: a template above comments
// that core.commentChar=auto moved to ';', and a template of trailer-shaped
// lines named by commit.template, are replaced; git's sign-off stays.
TEST_F(HookTest, GitsPartIsReadAsGitWroteIt) {
  WriteFile(root_ + "/hint", "# Please describe the change\n");
  WriteFile(root_ + "/trailers", "Ticket: PROJ-\nReviewed-by: \n");
  struct {
    const char* name;
    std::string setup;
    std::string command;
    std::string message;
  } const kCases[] = {
      {"auto",
       "git config core.commentChar auto && "
       "git config commit.template ../hint",
       "git commit", kAsked},
      {"a template of trailers", "git config commit.template ../trailers",
       "git commit", kAsked},
      {"a template of trailers, and -s",
       "git config commit.template ../trailers", "git commit -s",
       "feat(core): add\n\nSigned-off-by: Test User <test@example.org>\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Sh("git config --unset core.commentChar; git config --unset "
       "commit.template; date +%N >> a.txt && git add a.txt && " +
       c.setup);
    int status = OnTerminal(c.command, kAnswers);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen_;
    EXPECT_EQ(Message(), c.message) << screen_;
  }
}

// Commits that bring their own message: no question, git as without the
// hook.
TEST_F(HookTest, CommitsThatBringTheirMessageAreLeftAlone) {
  const std::string side =
      "git commit -q -m second && git checkout -q -b side HEAD~1 && "
      "echo s > s.txt && git add s.txt && git commit -q -m side && "
      "git checkout -q -";
  struct {
    const char* name;
    std::string setup;
    std::string command;
    std::string subject;  // of HEAD afterwards
  } const kCases[] = {
      {"-m", "", "git commit -m 'by hand'", "by hand"},
      {"-F", "echo 'from a file' > ../msg", "git commit -F ../msg",
       "from a file"},
      {"-C", "", "git commit -C HEAD", "first"},
      {"--amend", "", "git commit --amend", "first"},
      {"--fixup", "", "git commit --fixup HEAD", "fixup! first"},
      {"a merge", side, "git merge --no-ff side", "Merge branch 'side'"},
      {"a merge with a conflict",
       "git commit -q -m second && git checkout -q -b side HEAD~1 && "
       "echo s > a.txt && git commit -q -am side && git checkout -q -",
       "git merge side; echo r > a.txt && git add a.txt && git commit",
       "Merge branch 'side'"},
      {"cherry-pick", side, "git cherry-pick side", "side"},
      {"revert", "git commit -q -m second", "git revert HEAD",
       "Revert \"second\""},
      {"rebase -i: pick, reword, squash",
       "git commit -q -m second && echo 3 >> a.txt && git commit -q -am third "
       "&& echo 4 >> a.txt && git commit -q -am fourth",
       "GIT_SEQUENCE_EDITOR=\"sed -i -e '2s/^pick/reword/' "
       "-e '3s/^pick/squash/'\" git rebase -i HEAD~3",
       "third"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Sh("rm -rf ../repo_copy && cp -a . ../repo_copy");
    if (!c.setup.empty()) Sh(c.setup);
    int status = OnTerminal(c.command, "");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen_;
    EXPECT_FALSE(Asked()) << screen_;
    EXPECT_EQ(Sh("git log -1 --format=%s"), c.subject + "\n");
    // Back to where the case started.
    Sh("cd .. && rm -rf repo && mv repo_copy repo");
  }
}

// git-msg itself commits with -F: asked once.
TEST_F(HookTest, GitMsgWithTheHookAsksOnce) {
  int status = OnTerminal("'" + GitMsgCommand().back() + "'", kAnswers);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen_;
  // The list comes once with each asking.
  EXPECT_NE(screen_.find("[1] feat:"), std::string::npos) << screen_;
  EXPECT_EQ(screen_.find("[1] feat:"), screen_.rfind("[1] feat:")) << screen_;
  EXPECT_EQ(Message(), kAsked);
}

// A terminal that is not free: no question, no wait, git's editor as
// without the hook.
TEST_F(HookTest, NoFreeTerminalNoQuestion) {
  env_["GIT_EDITOR"] = root_ + "/editor";
  // No terminal at all.
  Sh("setsid -w git commit -q < /dev/null > /dev/null 2>&1");
  EXPECT_EQ(Message(), "from the editor\n");
  // A parent holds the terminal in raw mode, or without echo.
  for (const char* modes : {"raw -echo", "-echo"}) {
    SCOPED_TRACE(modes);
    Sh("date +%N >> a.txt && git add a.txt");
    int status =
        OnTerminal(std::string("stty ") + modes + "; git commit -q", "");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen_;
    EXPECT_FALSE(Asked()) << screen_;
    EXPECT_EQ(Message(), "from the editor\n");
  }
}

// The hook's process among the descendants of `pid`, or -1.
pid_t HookProcess(pid_t pid) {
  for (pid_t child : ChildrenOf(pid)) {
    if (ReadFile("/proc/" + std::to_string(child) + "/comm")
            .rfind("prepare-commit", 0) == 0) {
      return child;
    }
    pid_t found = HookProcess(child);
    if (found > 0) return found;
  }
  return -1;
}

// Ctrl-C at a question, or a SIGINT sent to the hook: the commit is
// aborted, the terminal put back, and one line says so.
TEST_F(HookTest, CtrlCAtAQuestionAbortsTheCommit) {
  for (bool by_key : {true, false}) {
    SCOPED_TRACE(by_key ? "Ctrl-C" : "SIGINT");
    Pty::Settings settings;
    Pty pty({"/bin/sh", "-c", "git commit; echo \"git: $?\""}, EnvStrings(),
            repo_, settings);
    ASSERT_TRUE(pty.WaitFor(PromptEnd(kTypePrompt))) << pty.screen();
    ASSERT_TRUE(pty.WaitForRawMode()) << pty.screen();
    pty.Type("1\r");
    ASSERT_TRUE(pty.WaitFor(PromptEnd(kScopePrompt))) << pty.screen();
    if (by_key) {
      pty.Type("co\x03");
    } else {
      pid_t hook = HookProcess(pty.pid());
      ASSERT_GT(hook, 0);
      kill(hook, SIGINT);
    }
    ASSERT_TRUE(pty.WaitFor(kHookLine)) << pty.screen();
    ASSERT_TRUE(pty.WaitFor("git: 1")) << pty.screen();
    int status = 0;
    ASSERT_TRUE(pty.Wait(10, &status)) << pty.screen();
    EXPECT_TRUE(SameModes(pty.StartModes(), pty.Modes()));
    EXPECT_EQ(Sh("git log -1 --format=%s"), "first\n");
    EXPECT_EQ(Sh("git status --porcelain --untracked-files=no"), "M  a.txt\n");
  }
}

// Ctrl-D before the subject: git goes on as if there were no hook.
TEST_F(HookTest, CtrlDAtTheTypeLeavesItToGit) {
  env_["GIT_EDITOR"] = root_ + "/editor";
  int status = OnTerminal("git commit", "\x04");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen_;
  EXPECT_EQ(Message(), "from the editor\n");
  EXPECT_TRUE(SameModes(before_, after_));
}

// The message file cannot be written: the reason, and a failing hook, so
// that git aborts.
TEST_F(HookTest, AFileThatCannotBeWrittenFailsTheHook) {
  const std::string file = root_ + "/missing/COMMIT_EDITMSG";
  int status = OnTerminal("'" + hook_ + "' '" + file + "'", kAnswers);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << screen_;
  EXPECT_NE(
      screen_.find("git-msg: open \"" + file + "\": no such file or directory"),
      std::string::npos)
      << screen_;
}

// A commit git refused after the hook asked (a commit-msg hook said no)
// costs no answers: the next `git commit` fills every line from them, and
// Enter alone commits; so does `git msg`. Once committed they fill nothing.
TEST_F(HookTest, ARefusedCommitsAnswersFillTheRetry) {
  WriteFile(repo_ + "/.git/hooks/commit-msg",
            "#!/bin/sh\n[ -e ../refuse ] && exit 1\nexit 0\n", 0755);
  const std::string kEnters = "\r\r\r\r\r\r";
  for (const char* retry : {"git commit", "git-msg"}) {
    SCOPED_TRACE(retry);
    const std::string kLaidOut =
        std::string("feat(core): add for ") + retry + "\n\nwhy\n";
    Sh("touch ../refuse && date +%N >> a.txt && git add a.txt");
    std::string head = Sh("git rev-parse HEAD");
    int status = OnTerminal(
        "git commit", std::string("1\rcore\radd for ") + retry + "\rwhy\r\r\r");
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen_;
    EXPECT_EQ(Sh("git rev-parse HEAD"), head);
    Sh("rm ../refuse");
    std::string command = retry == std::string("git commit")
                              ? "git commit"
                              : "'" + GitMsgCommand().back() + "'";
    status = OnTerminal(command, kEnters);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen_;
    EXPECT_EQ(Message(), kLaidOut) << screen_;
  }
  // Committed: the next commit's lines start empty, and the kept copy is
  // gone.
  Sh("date +%N >> a.txt && git add a.txt");
  int status = OnTerminal("git commit", "2\rui\rnew\r\r\r\r");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen_;
  EXPECT_EQ(Message(), "fix(ui): new\n") << screen_;
  EXPECT_TRUE(MessageFiles(tmp_, "git_msg_kept_").empty());
}

// An odd message file: a link is written through (the link stays), the
// file keeps its mode, and a FIFO or a directory is refused with the
// reason.
TEST_F(HookTest, AnOddMessageFileIsWrittenThroughOrRefused) {
  const std::string target = root_ + "/target", file = root_ + "/MSG";
  struct {
    const char* name;
    std::string make;  // makes `file`
    int status;
    std::string said;  // on the terminal, when refused
  } const kCases[] = {
      {"a link", "echo '# git' > target && ln -s target MSG", 0, ""},
      {"read-only", "echo '# git' > MSG && chmod 444 MSG", 0, ""},
      {"private", "echo '# git' > MSG && chmod 600 MSG", 0, ""},
      {"a FIFO", "mkfifo MSG", 1,
       "git-msg: open \"" + file + "\": 不是普通文件"},
      {"a directory", "mkdir MSG", 1,
       "git-msg: open \"" + file + "\": is a directory"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // (No git commit follows the hook here: what it kept for a retry would
    // fill the next case's lines.)
    Sh("rm -f .git/git-msg-retry && cd .. && rm -rf MSG target && " + c.make);
    struct stat before;
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    int status = OnTerminal("'" + hook_ + "' '" + file + "'", kAnswers);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status)
        << screen_;
    if (c.status != 0) {
      EXPECT_NE(screen_.find(c.said), std::string::npos) << screen_;
      continue;
    }
    struct stat link, after;
    ASSERT_EQ(lstat(file.c_str(), &link), 0);
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_EQ(S_ISLNK(link.st_mode), c.name == std::string("a link"));
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(ReadFile(file), "feat(core): add\n\n# git\n");
  }
}

// tig's status view: C commits, and the questions are answered.
TEST_F(HookTest, TigCommitsWithTheQuestionsAnswered) {
  if (system("command -v tig >/dev/null") != 0) {
    GTEST_FAIL() << "tig is not installed (install-deps.sh test)";
  }
  Screen screen(Screen::Shell{}, root_, EnvStrings(), repo_, 100, 30);
  ASSERT_TRUE(screen.ok());
  screen.Type("tig status\r");
  ASSERT_TRUE(screen.WaitFor("Changes to be committed")) << screen.Drawn();
  screen.Type("C");
  // Rows are read without their trailing blanks.
  auto shown = [](std::string prompt) {
    return prompt.substr(0, prompt.find_last_not_of(' ') + 1);
  };
  ASSERT_TRUE(screen.WaitFor(shown(kTypePrompt))) << screen.Drawn();
  screen.Type("1\r");
  ASSERT_TRUE(screen.WaitFor(shown(kScopePrompt))) << screen.Drawn();
  screen.Type("core\radd\r\r\r\r");
  // git has ended when tig asks to go back to its view.
  ASSERT_TRUE(screen.WaitFor("Press Enter to continue")) << screen.Drawn();
  EXPECT_EQ(Message(), kAsked);
}

// Beside the commit-msg check, what the questions lay out is committed,
// through `git commit` and through `git msg` (which commits with -F).
TEST_F(HookTest, BesideTheCheckTheAnswersAreCommitted) {
  std::string check = root_ + "/share/git-msg/hooks/commit-msg";
  Sh("ln -s '" + GitMsgCommand().back() + "' '" + check + "' && ln -s '" +
     check + "' .git/hooks/");
  int status = OnTerminal("git commit", "1\rcore\r支持（实验）：是\r\r\r\r");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen_;
  EXPECT_EQ(Message(), "feat(core): 支持（实验）：是\n");
  Sh("date +%N >> a.txt && git add a.txt");
  RunResult run = Run({}, "2\nparser\n空输入\n正文\n\n#12\n");
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_EQ(Message(), "fix(parser): 空输入\n\n正文\n\nCloses fix #12\n");
}

// pre-commit: a local hook of the prepare-commit-msg stage names the
// installed link.
TEST_F(HookTest, PreCommitRunsItAsALocalHook) {
  if (system("command -v pre-commit >/dev/null") != 0) {
    GTEST_FAIL() << "pre-commit is not installed (install-deps.sh test)";
  }
  Sh("rm .git/hooks/prepare-commit-msg");
  WriteFile(repo_ + "/.pre-commit-config.yaml",
            "repos:\n- repo: local\n  hooks:\n  - id: git-msg\n"
            "    name: git-msg\n    entry: " +
                hook_ +
                "\n    language: system\n"
                "    stages: [prepare-commit-msg]\n");
  Sh("git add .pre-commit-config.yaml && "
     "pre-commit install --hook-type prepare-commit-msg >/dev/null");
  int status = OnTerminal("git commit", kAnswers);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen_;
  EXPECT_EQ(Message(), kAsked);
  // pre-commit's dots are not followed by the list: it starts a row.
  // (A pre-commit that sets PRE_COMMIT leaves the dots' row open; Debian
  // 12's ends that row itself.)
  size_t list = screen_.find("[1] feat:");
  ASSERT_NE(list, std::string::npos) << screen_;
  EXPECT_TRUE(list == 0 || screen_[list - 1] == '\n') << screen_;
  // And with a message of its own, nothing is asked.
  Sh("date +%N >> a.txt && git add a.txt");
  status = OnTerminal("git commit -m 'by hand'", "");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen_;
  EXPECT_FALSE(Asked()) << screen_;
  EXPECT_EQ(Message(), "by hand\n");
}

}  // namespace
}  // namespace gitmsg_test
