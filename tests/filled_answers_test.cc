// Answers filled in at a terminal from what git keeps: with -amend, the
// amended commit's message; after a refused commit, the refused message.
// Checked with the real git, by what it recorded.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "terminal.h"

namespace gitmsg_test {
namespace {

// At one prompt: the text expected to be filled in ("": none is waited for),
// then the keys typed.
struct Step {
  std::string filled;
  std::string keys;
};

class FilledAnswersTest : public TerminalRepoTest {
 protected:
  // Commits `message` byte for byte with git itself.
  void CommitWithGit(const std::string& message) {
    WriteFile(root_ + "/message", message);
    Sh("git commit -q --cleanup=verbatim -F ../message");
  }

  // Runs git-msg with `args` at a terminal through the six prompts: at each,
  // waits for the prompt, the editor and the filled text, then types.
  // Returns the exit status (-1: ended otherwise).
  // `then`, when given, acts on the terminal after the last step's keys
  // (a hang-up, a signal). Returns the wait status when `wait_status`.
  int Run(const std::vector<std::string>& args, const std::vector<Step>& steps,
          const std::function<void(Terminal&)>& then = {},
          bool wait_status = false) {
    const char* prompts[] = {kTypePrompt, kScopePrompt,    kSubjectPrompt,
                             kBodyPrompt, kBreakingPrompt, kClosesPrompt};
    Terminal term(EnvStrings(), repo_, args);
    before_ = term.StartModes();
    for (size_t i = 0; i < steps.size(); ++i) {
      EXPECT_TRUE(term.WaitFor(PromptEnd(prompts[i]))) << term.screen();
      EXPECT_TRUE(term.WaitForRawMode()) << term.screen();
      if (!steps[i].filled.empty()) {
        EXPECT_TRUE(term.WaitFor(steps[i].filled))
            << "not filled in: " << steps[i].filled << "\n"
            << term.screen();
      }
      term.Type(steps[i].keys);
    }
    if (then) then(term);
    int status = term.Wait();
    screen_ = term.screen();
    after_ = term.Modes();
    if (wait_status) return status;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // HEAD's message exactly as git keeps it.
  std::string Message() {
    return Sh("git cat-file commit HEAD | sed '1,/^$/d'");
  }
  std::string Commits() { return Sh("git rev-list --count HEAD"); }

  // Has git refuse the next commit with a failing pre-commit hook while
  // git-msg runs with `steps`.
  void Refuse(const std::vector<Step>& steps) {
    WriteFile(repo_ + "/.git/hooks/pre-commit", "#!/bin/sh\nexit 1\n", 0755);
    EXPECT_NE(Run({}, steps), 0) << screen_;
    Sh("rm .git/hooks/pre-commit");
  }

  // Keys that prove nothing was filled in: End, then the answer. A filled
  // line would keep its text in front of it.
  static std::vector<Step> TypedAfterEnd() {
    return {{"",
             "\x1b[F"
             "1\r"},
            {"", "\x1b[Fui\r"},
            {"", "\x1b[Fs\r"},
            {"", "\x1b[F\r"},
            {"", "\x1b[F\r"},
            {"", "\x1b[F\r"}};
  }

  std::string screen_;
  struct termios before_ = {}, after_ = {};  // the terminal's modes
};

const char kOurMessage[] =
    "fix(parser): handle empty input\n\nfirst line\nsecond line\n\n"
    "second paragraph\n\nBREAKING CHANGE: old calls go\n\nCloses fix #12\n";

TEST_F(FilledAnswersTest, AmendWithEnterEverywhereRecommitsTheMessageAsItWas) {
  CommitWithGit(kOurMessage);
  ASSERT_EQ(Run({"-amend"}, {{"fix", "\r"},
                             {"parser", "\r"},
                             {"handle empty input", "\r"},
                             {"second paragraph", "\r"},
                             {"old calls go", "\r"},
                             {"#12", "\r"}}),
            0)
      << screen_;
  EXPECT_EQ(Message(), kOurMessage);
  EXPECT_EQ(Commits(), "1\n");
}

TEST_F(FilledAnswersTest, KeysAtAFilledLine) {
  struct {
    const char* name;
    size_t prompt;     // where the keys go; Enter at every other prompt
    std::string keys;  // Enter included
    std::string message;
  } const kCases[] = {
      {"End, then more", 2, "\x1b[F now\r",
       "feat(core): add login now\n\nwhy\n"},
      {"typed text goes in after the filled text", 2, " now\r",
       "feat(core): add login now\n\nwhy\n"},
      {"Backspace edits it", 2, "\x7f\x7f\r", "feat(core): add log\n\nwhy\n"},
      {"Left, then a key goes in", 2, "\x1b[D!\r",
       "feat(core): add logi!n\n\nwhy\n"},
      {"Home, then a key goes in", 1, "\x1b[Hlib-\r",
       "feat(lib-core): add login\n\nwhy\n"},
      {"Ctrl-U clears it", 3, "\x15\r", "feat(core): add login\n"},
      {"Ctrl-U, then a type", 0,
       "\x15"
       "2\r",
       "fix(core): add login\n\nwhy\n"},
      {"a paste goes in at the cursor", 3, "\x1b[200~ new\rbody\x1b[201~\r",
       "feat(core): add login\n\nwhy new\nbody\n"},
      {"a paste goes in after Ctrl-U", 3, "\x15\x1b[200~new\r\nbody\x1b[201~\r",
       "feat(core): add login\n\nnew\nbody\n"},
      {"undo at the filled line leaves it", 1, "\x1f\r",
       "feat(core): add login\n\nwhy\n"},
      {"undo takes back what was typed, and no more", 2, " now\x1f\x1f\r",
       "feat(core): add login\n\nwhy\n"},
  };
  CommitWithGit("feat(core): add login\n\nwhy\n");
  const std::string amended = Sh("git rev-parse HEAD").substr(0, 40);
  for (const auto& c : kCases) {
    std::vector<Step> steps = {{"feat", "\r"},      {"core", "\r"},
                               {"add login", "\r"}, {"why", "\r"},
                               {"", "\r"},          {"", "\r"}};
    steps[c.prompt].keys = c.keys;
    ASSERT_EQ(Run({"-amend"}, steps), 0) << c.name << "\n" << screen_;
    EXPECT_EQ(Message(), c.message) << c.name;
    Sh("git reset -q --soft " + amended);
  }
}

// A body of two lines killed and yanked back at the issues prompt: the
// lines come joined by a space, never as a line of the message after the
// footer.
TEST_F(FilledAnswersTest, AYankAtAOneLinePromptIsNeverAnEnter) {
  CommitWithGit("feat(core): add login\n\nline one\nline two\n");
  ASSERT_EQ(Run({"-amend"}, {{"feat", "\r"},
                             {"core", "\r"},
                             {"add login", "\r"},
                             {"line two", "\x15\r"},
                             {"", "\r"},
                             {"", "\x19\r"}}),
            0)
      << screen_;
  EXPECT_EQ(Message(),
            "feat(core): add login\n\nCloses fix line one line two\n");
}

TEST_F(FilledAnswersTest, AHandWrittenMessageFillsTheSubjectAndTheBody) {
  CommitWithGit("Fix the parser\nIt crashed on empty input.\n");
  ASSERT_EQ(Run({"-amend"}, {{"", "2\r"},
                             {"", "core\r"},
                             {"Fix the parser", "\r"},
                             {"It crashed on empty input.", "\r"},
                             {"", "\r"},
                             {"", "\r"}}),
            0)
      << screen_;
  EXPECT_EQ(Message(),
            "fix(core): Fix the parser\n\nIt crashed on empty input.\n");
}

TEST_F(FilledAnswersTest, AnswersTypedAheadFollowTheFilledText) {
  CommitWithGit(kOurMessage);
  Terminal term(EnvStrings(), repo_, {"-amend"});
  ASSERT_TRUE(term.WaitFor(PromptEnd(kTypePrompt))) << term.screen();
  // Typed at once, before any fill is shown: each line is filled, then
  // cleared by the Ctrl-U typed ahead, then answered.
  term.Type(
      "\x15"
      "3\r\x15readme\r\x15say hello\r\x15\r\x15\r\x15#4\r");
  int status = term.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << term.screen();
  EXPECT_EQ(Message(), "docs(readme): say hello\n\nCloses fix #4\n");
}

TEST_F(FilledAnswersTest, AnAnswerWithWhatCannotBeTypedIsNotFilledIn) {
  // A zero-width space in the subject, a control character in the issues.
  CommitWithGit(
      "feat(core): a\xe2\x80\x8b"
      "b\n\nwhy\tnot\n\nCloses fix #1\x1b[2J\n");
  ASSERT_EQ(Run({"-amend"}, {{"feat", "\r"},
                             {"core", "\r"},
                             {"", "\x1b[Fs\r"},
                             {"why", "\r"},
                             {"", "\r"},
                             {"", "\x1b[F\r"}}),
            0)
      << screen_;
  EXPECT_EQ(Message(), "feat(core): s\n\nwhy\tnot\n");
}

TEST_F(FilledAnswersTest, KeysTypedBeforeALateFillFollowIt) {
  // HEAD's message comes 0.3 s after it was asked for.
  const std::string asked = root_ + "/asked";
  std::string real_git = Sh("command -v git");
  real_git.pop_back();
  WriteFile(bin_ + "/git",
            "#!/bin/sh\nif [ \"$1 $2\" = \"log -1\" ]; then touch '" + asked +
                "'; sleep 0.3; fi\nexec " + real_git + " \"$@\"\n",
            0755);
  env_["PATH"] = bin_ + ":" + env_["PATH"];
  CommitWithGit("feat(core): add login\n");
  Terminal term(EnvStrings(), repo_, {"-amend"});
  ASSERT_TRUE(term.WaitFor(PromptEnd(kTypePrompt))) << term.screen();
  for (int i = 0; i < 500 && access(asked.c_str(), F_OK) != 0; ++i) {
    usleep(10000);
  }
  ASSERT_EQ(access(asked.c_str(), F_OK), 0) << "HEAD's message never asked";
  // Applied after the fill: "feat" less three characters, then "ix". Had
  // the keys come first, or the fill not at all, "ix" is no type.
  term.Type("\x7f\x7f\x7fix\r");
  ASSERT_TRUE(term.WaitFor(PromptEnd(kScopePrompt))) << term.screen();
  ASSERT_TRUE(term.WaitFor("core")) << term.screen();
  term.Type("\x1b[Fui\rs\r\r\r\r");
  int status = term.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << term.screen();
  // Later prompts are filled in as usual, and typing adds to them.
  EXPECT_EQ(Message(), "fix(coreui): add logins\n");
}

TEST_F(FilledAnswersTest, ARefusedCommitComesBackUntilItIsMade) {
  Refuse({{"", "2\r"},
          {"", "core\r"},
          {"", "fix crash\r"},
          {"", "why\r"},
          {"", "\r"},
          {"", "#3\r"}});
  ASSERT_EQ(Run({}, {{"fix", "\r"},
                     {"core", "\r"},
                     {"fix crash", "\r"},
                     {"why", "\r"},
                     {"", "\r"},
                     {"#3", "\r"}}),
            0)
      << screen_;
  EXPECT_EQ(Message(), "fix(core): fix crash\n\nwhy\n\nCloses fix #3\n");
  // Made: git left the committed message there; nothing is filled in.
  Stage();
  ASSERT_EQ(Run({}, TypedAfterEnd()), 0) << screen_;
  EXPECT_EQ(Message(), "feat(ui): s\n");
}

TEST_F(FilledAnswersTest, ARefusedCommitIsStaleOnceHeadMoved) {
  CommitWithGit("feat(a): first\n");
  Stage();
  Refuse({{"", "2\r"},
          {"", "core\r"},
          {"", "fix crash\r"},
          {"", "\r"},
          {"", "\r"},
          {"", "\r"}});
  Sh("git checkout -q -b other");
  ASSERT_EQ(Run({}, TypedAfterEnd()), 0) << screen_;
  EXPECT_EQ(Message(), "feat(ui): s\n");
}

// A message kept in a private file, since COMMIT_EDITMSG held another's
// text, fills the prompts of the next run as a refused message does; once
// HEAD moved, it is stale.
TEST_F(FilledAnswersTest, APrivatelyKeptMessageComesBackToo) {
  CommitWithGit("feat(a): first\n");
  Stage();
  WriteFile(repo_ + "/.git/COMMIT_EDITMSG", "someone else's words\n");
  Refuse({{"", "2\r"},
          {"", "core\r"},
          {"", "fix crash\r"},
          {"", "why\r"},
          {"", "\r"},
          {"", "\r"}});
  EXPECT_EQ(ReadFile(repo_ + "/.git/COMMIT_EDITMSG"), "someone else's words\n");
  EXPECT_EQ(MessageFiles(tmp_, "git_msg_kept_").size(), 1u) << screen_;
  ASSERT_EQ(Run({}, {{"fix", "\r"},
                     {"core", "\r"},
                     {"fix crash", "\r"},
                     {"why", "\r"},
                     {"", "\r"},
                     {"", "\r"}}),
            0)
      << screen_;
  EXPECT_EQ(Message(), "fix(core): fix crash\n\nwhy\n");
  // Committed, the private copy is done with: it is gone.
  EXPECT_TRUE(MessageFiles(tmp_, "git_msg_kept_").empty()) << screen_;
  Stage();
  ASSERT_EQ(Run({}, TypedAfterEnd()), 0) << screen_;
  EXPECT_EQ(Message(), "feat(ui): s\n");
}

// Another commit is made from a second shell while the questions are
// asked, and git then refuses ours: HEAD moved, but not to our commit; the
// message is kept.
TEST_F(FilledAnswersTest, ASecondCommitWhileTheQuestionsAreAskedKeepsOurs) {
  CommitWithGit("feat(a): first\n");
  Stage();
  Terminal term(EnvStrings(), repo_);
  ASSERT_TRUE(term.WaitFor(PromptEnd(kTypePrompt))) << term.screen();
  ASSERT_TRUE(term.WaitForRawMode()) << term.screen();
  term.Type("2\rcore\rfix crash\r");
  ASSERT_TRUE(term.WaitFor(PromptEnd(kBodyPrompt))) << term.screen();
  Sh("git commit -q --allow-empty --no-verify -m other");
  WriteFile(repo_ + "/.git/hooks/pre-commit", "#!/bin/sh\nexit 1\n", 0755);
  term.Type("\r\r\r");
  int status = term.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << term.screen();
  EXPECT_NE(term.screen().find("git-msg: 提交说明保存在 "), std::string::npos)
      << term.screen();
  EXPECT_EQ(Sh("git log -1 --format=%s"), "other\n");
  EXPECT_EQ(ReadFile(repo_ + "/.git/COMMIT_EDITMSG"),
            "fix(core): fix crash\n\n");
}

TEST_F(FilledAnswersTest, WithAmendARefusedMessageWins) {
  CommitWithGit("feat(a): old\n");
  Stage();
  Refuse({{"", "2\r"},
          {"", "b\r"},
          {"", "new\r"},
          {"", "\r"},
          {"", "\r"},
          {"", "\r"}});
  ASSERT_EQ(Run({"-amend"}, {{"fix", "\r"},
                             {"b", "\r"},
                             {"new", "\r"},
                             {"", "\r"},
                             {"", "\r"},
                             {"", "\r"}}),
            0)
      << screen_;
  EXPECT_EQ(Message(), "fix(b): new\n");
  EXPECT_EQ(Commits(), "1\n");
}

TEST_F(FilledAnswersTest, UpOffersFirstTheScopesOfTheStagedPaths) {
  Sh("echo a > api.c && git add api.c && git commit -q -m 'feat(api): a' && "
     "echo u > ui.c && git add ui.c && git commit -q -m 'fix(ui): b'");
  const std::string base = Sh("git rev-parse HEAD").substr(0, 40);
  struct {
    const char* stage;
    std::string header;
  } const kCases[] = {
      {"echo 2 >> api.c && git add api.c", "feat(api)"},
      {"echo n > new.c && git add new.c", "feat(ui)"},  // newest first
  };
  for (const auto& c : kCases) {
    Sh(c.stage);
    Terminal term(EnvStrings(), repo_);
    ASSERT_TRUE(term.WaitFor(PromptEnd(kTypePrompt))) << term.screen();
    ASSERT_TRUE(term.WaitForRawMode()) << term.screen();
    // Let git read the history and the staged paths.
    ASSERT_TRUE(term.WaitForNoChildren()) << "git never ended";
    term.Type("1\r");
    ASSERT_TRUE(term.WaitFor(PromptEnd(kScopePrompt))) << term.screen();
    ASSERT_TRUE(term.WaitForRawMode()) << term.screen();
    term.Type("\x1b[A\rs\r\r\r\r");
    int status = term.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << term.screen();
    EXPECT_EQ(Sh("git log -1 --format=%s"), c.header + ": s\n") << c.stage;
    Sh("git reset -q --hard " + base + " && git clean -qf");
  }
}

}  // namespace
}  // namespace gitmsg_test

namespace gitmsg_test {
namespace {

// -amend keeps a header's "!", shown on the type line as "type!".
TEST_F(FilledAnswersTest, AmendKeepsTheBreakingMark) {
  const std::string message =
      "feat(api)!: 删除旧接口\n\nBREAKING CHANGE: 旧接口已删除\n";
  CommitWithGit(message);
  ASSERT_EQ(Run({"-amend"}, {{"feat!", "\r"},
                             {"api", "\r"},
                             {"删除旧接口", "\r"},
                             {"", "\r"},
                             {"旧接口已删除", "\r"},
                             {"", "\r"}}),
            0)
      << screen_;
  EXPECT_EQ(Message(), message);
  // Typed: a name or a number followed by "!".
  Stage();
  ASSERT_EQ(Run({}, {{"", "1!\r"},
                     {"", "ui\r"},
                     {"", "s\r"},
                     {"", "\r"},
                     {"", "\r"},
                     {"", "\r"}}),
            0)
      << screen_;
  EXPECT_EQ(Message(), "feat(ui)!: s\n");
}

// git made the commit, then Ctrl-C ended it in a post-commit hook: nothing
// is kept or filled in later, however hooks or git's clean-up changed the
// message's text.
TEST_F(FilledAnswersTest, CtrlCAfterGitCommittedKeepsNothing) {
  struct {
    const char* name;
    bool trailer_hook;
    std::string body_keys;
    const char* recorded;
  } const kCases[] = {
      {"as laid out", false, "\r", "feat(core): add\n"},
      {"a commit-msg hook adds a trailer", true, "\r",
       "feat(core): add\n\nChange-Id: I1\n"},
      {"git's clean-up joins blank lines", false,
       "\x1b[200~one\n\n\n\ntwo\x1b[201~\r", "feat(core): add\n\none\n\ntwo\n"},
  };
  const std::string committed = root_ + "/committed";
  WriteFile(repo_ + "/.git/hooks/post-commit",
            "#!/bin/sh\ntouch '" + committed + "'\nsleep 20\n", 0755);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Sh("rm -f .git/hooks/commit-msg '" + committed + "'");
    if (c.trailer_hook) {
      WriteFile(repo_ + "/.git/hooks/commit-msg",
                "#!/bin/sh\nprintf '\\nChange-Id: I1\\n' >> \"$1\"\n", 0755);
    }
    Stage();
    int status = Run(
        {},
        {{"", "1\r"},
         {"", "core\r"},
         {"", "add\r"},
         {"", c.body_keys},
         {"", "\r"},
         {"", "\r"}},
        [&](Terminal& term) {
          for (int i = 0; i < 400 && access(committed.c_str(), F_OK) != 0;
               ++i) {
            usleep(25000);
          }
          ASSERT_EQ(access(committed.c_str(), F_OK), 0) << term.screen();
          term.Type("\x03");
        },
        /*wait_status=*/true);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << screen_;
    EXPECT_EQ(screen_.find("kept"), std::string::npos) << screen_;
    EXPECT_EQ(Message(), c.recorded);
    std::string commits = Commits();
    // The next run fills nothing in: End, then typing, gives new answers.
    Sh("rm -f .git/hooks/post-commit .git/hooks/commit-msg");
    Stage();
    ASSERT_EQ(Run({}, TypedAfterEnd()), 0) << screen_;
    EXPECT_EQ(Message(), "feat(ui): s\n");
    EXPECT_EQ(std::stoi(Commits()), std::stoi(commits) + 1);
    WriteFile(repo_ + "/.git/hooks/post-commit",
              "#!/bin/sh\ntouch '" + committed + "'\nsleep 20\n", 0755);
  }
}

// Where HEAD before git could not be told (the repository's files cannot
// say: HEAD names a ref of one work tree only), a commit git made and a
// hook changed is kept, to be safe, but never filled in: its first line is
// HEAD's.
TEST_F(FilledAnswersTest, AKeptMessageWhoseFirstLineIsHeadsIsNotFilledIn) {
  Sh("git symbolic-ref HEAD refs/worktree/main");
  WriteFile(repo_ + "/.git/hooks/commit-msg",
            "#!/bin/sh\nprintf '\\nChange-Id: I1\\n' >> \"$1\"\n", 0755);
  WriteFile(repo_ + "/.git/hooks/post-commit", "#!/bin/sh\nkill -TERM $PPID\n",
            0755);
  RunResult piped = ScratchTest::Run({}, "1\ncore\nadd\n\n\n\n");
  EXPECT_EQ(piped.exit_code, 1);
  EXPECT_NE(piped.err.find("git-msg: 提交说明保存在 "), std::string::npos)
      << piped.err;
  EXPECT_EQ(Message(), "feat(core): add\n\nChange-Id: I1\n");
  Sh("rm .git/hooks/commit-msg .git/hooks/post-commit");
  Stage();
  ASSERT_EQ(Run({}, TypedAfterEnd()), 0) << screen_;
  EXPECT_EQ(Message(), "feat(ui): s\n");
}

// Quitting at the body prompt keeps the answers so far and the line being
// typed; the next run fills every prompt, and Enter commits them.
TEST_F(FilledAnswersTest, QuittingAfterTheSubjectKeepsWhatWasTyped) {
  struct {
    const char* name;
    std::function<void(Terminal&)> quit;
    bool by_signal;
    int end;  // the signal, or the exit status
  } const kCases[] = {
      {"Ctrl-C", [](Terminal& t) { t.Type("\x03"); }, true, SIGINT},
      {"Ctrl-\\", [](Terminal& t) { t.Type("\x1c"); }, false, 131},
      {"a hang-up", [](Terminal& t) { t.HangUp(); }, true, SIGHUP},
      {"SIGTERM", [](Terminal& t) { kill(t.pid(), SIGTERM); }, true, SIGTERM},
      // Any other signal from outside that ends a program.
      {"SIGINT", [](Terminal& t) { kill(t.pid(), SIGINT); }, true, SIGINT},
      {"SIGQUIT", [](Terminal& t) { kill(t.pid(), SIGQUIT); }, false, 131},
      {"SIGALRM", [](Terminal& t) { kill(t.pid(), SIGALRM); }, true, SIGALRM},
      {"SIGUSR1", [](Terminal& t) { kill(t.pid(), SIGUSR1); }, true, SIGUSR1},
      {"SIGPIPE", [](Terminal& t) { kill(t.pid(), SIGPIPE); }, true, SIGPIPE},
      // git's editor is left as it saved the body, and git-msg, told to
      // end meanwhile, does once the editor is done.
      {"SIGTERM while git's editor runs",
       [this](Terminal& t) {
         WriteFile(root_ + "/pid", std::to_string(t.pid()));
         t.Type("\x18\x05");
       },
       true, SIGTERM},
  };
  WriteFile(root_ + "/editor",
            "#!/bin/sh\nkill -TERM $(cat '" + root_ + "/pid')\n", 0755);
  env_["GIT_EDITOR"] = root_ + "/editor";
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    int status = Run(
        {},
        {{"", "2\r"}, {"", "core\r"}, {"", "fix crash\r"}, {"", "a long body"}},
        [&](Terminal& term) {
          // The keys are in once they are drawn.
          ASSERT_TRUE(term.WaitFor("a long body")) << term.screen();
          c.quit(term);
        },
        /*wait_status=*/true);
    if (c.by_signal) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.end)
          << status << screen_;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.end)
          << status << screen_;
    }
    if (c.end != SIGHUP) {
      EXPECT_NE(screen_.find("git-msg: 提交说明保存在 "), std::string::npos)
          << screen_;
      EXPECT_TRUE(SameModes(before_, after_));
    }
    EXPECT_EQ(Sh("git rev-list --all --count"), "0\n");
    ASSERT_EQ(Run({}, {{"fix", "\r"},
                       {"core", "\r"},
                       {"fix crash", "\r"},
                       {"a long body", "\r"},
                       {"", "\r"},
                       {"", "\r"}}),
              0)
        << screen_;
    EXPECT_EQ(Message(), "fix(core): fix crash\n\na long body\n");
    Sh("git update-ref -d HEAD");  // no commit again, for the next case
  }
}

// Before the subject is answered there is nothing worth keeping.
TEST_F(FilledAnswersTest, CtrlCBeforeTheSubjectKeepsNothing) {
  int status = Run(
      {}, {{"", "2\r"}, {"", "core\r"}, {"", "half a sub"}},
      [](Terminal& term) {
        ASSERT_TRUE(term.WaitFor("half a sub")) << term.screen();
        term.Type("\x03");
      },
      /*wait_status=*/true);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << screen_;
  EXPECT_EQ(screen_.find("kept"), std::string::npos) << screen_;
  EXPECT_NE(access((repo_ + "/.git/COMMIT_EDITMSG").c_str(), F_OK), 0);
  EXPECT_TRUE(SameModes(before_, after_));
}

// At a terminal, a mistake in the setting is found before anything is typed.
TEST_F(FilledAnswersTest, NothingIsAskedForNothing) {
  Sh("git commit -q -m first");
  struct {
    const char* name;
    std::string cwd;
    std::string tmpdir;
    int status;
    std::string shown;
    bool asks_type;
  } const kCases[] = {
      {"a temporary directory that is not there", repo_, root_ + "/missing", 1,
       "open \"" + root_ + "/missing/git_commit_", false},
      {"outside a repository", root_, tmp_, 128, "fatal: not a git repository",
       true},
      {"nothing staged", repo_, tmp_, 1,
       "git-msg: 没有暂存的改动, 要提交的文件请先 git add\r\n", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    env_["TMPDIR"] = c.tmpdir;
    Terminal term(EnvStrings(), c.cwd);
    // The type prompt comes, and with no key typed the run ends the moment
    // git has said there is nothing to ask for.
    if (c.asks_type) {
      ASSERT_TRUE(term.WaitFor(PromptEnd(kTypePrompt))) << term.screen();
    }
    int status = term.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status)
        << status << term.screen();
    EXPECT_NE(term.screen().find(c.shown), std::string::npos) << term.screen();
    EXPECT_EQ(term.screen().find(PromptEnd(kScopePrompt)), std::string::npos)
        << term.screen();
    if (!c.asks_type) {
      EXPECT_EQ(term.screen().find(PromptEnd(kTypePrompt)), std::string::npos)
          << term.screen();
    }
    EXPECT_TRUE(SameModes(term.StartModes(), term.Modes()));
    EXPECT_TRUE(MessageFiles(tmp_, "git_").empty());
  }
}

// A type typed ahead of git's answer (at once, with the list): the run
// stops at the latest before the subject is asked, with the same reason.
TEST_F(FilledAnswersTest, ATypeTypedAheadStopsBeforeTheSubject) {
  Sh("git commit -q -m first");
  struct {
    const char* name;
    std::string cwd;
    int status;
    std::string shown;
  } const kCases[] = {
      {"outside a repository", root_, 128, "fatal: not a git repository"},
      {"nothing staged", repo_, 1,
       "git-msg: 没有暂存的改动, 要提交的文件请先 git add\r\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Terminal term(EnvStrings(), c.cwd);
    ASSERT_TRUE(term.WaitForRawMode()) << term.screen();
    term.Type("1\rcore\r");
    int status = term.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status)
        << status << term.screen();
    EXPECT_NE(term.screen().find(c.shown), std::string::npos) << term.screen();
    EXPECT_EQ(term.screen().find(PromptEnd(kSubjectPrompt)), std::string::npos)
        << term.screen();
    EXPECT_TRUE(SameModes(term.StartModes(), term.Modes()));
  }
}

// With nothing staged the questions go on where git may still commit:
// amending, in a merge that keeps the tree, and for piped answers (which
// start no git before the commit; git says no itself).
TEST_F(FilledAnswersTest, NothingStagedStillAsksWhereGitMayCommit) {
  Sh("git commit -q -m 'feat(a): first'");
  ASSERT_EQ(Run({"-amend"}, {{"feat", "\r"},
                             {"a", "\r"},
                             {"first",
                              "\x15"
                              "again\r"},
                             {"", "\r"},
                             {"", "\r"},
                             {"", "\r"}}),
            0)
      << screen_;
  EXPECT_EQ(Message(), "feat(a): again\n");
  Sh("git checkout -q -b side && git commit -q --allow-empty -m side && "
     "git checkout -q - && git merge -q --no-ff -s ours --no-commit side");
  ASSERT_EQ(Run({}, {{"", "1\r"},
                     {"", "merge\r"},
                     {"", "keep ours\r"},
                     {"", "\r"},
                     {"", "\r"},
                     {"", "\r"}}),
            0)
      << screen_;
  EXPECT_EQ(Message().substr(0, 23), "feat(merge): keep ours\n");
  EXPECT_EQ(Sh("git rev-list --parents -n 1 HEAD | wc -w"), "3\n");
  RunResult piped = ScratchTest::Run({}, "1\nx\ny\n\n\n\n");
  EXPECT_EQ(piped.exit_code, 1);
  EXPECT_NE(piped.out.find(kClosesPrompt), std::string::npos);
  EXPECT_NE(piped.out.find("nothing to commit"), std::string::npos)
      << piped.out;
}

}  // namespace
}  // namespace gitmsg_test
