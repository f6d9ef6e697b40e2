// Editing answers at a terminal: keys as a terminal sends them, checked by
// what the real git recorded and by the terminal's modes afterwards. Built
// without the editor, only the plain reading is checked.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <string>

#include "harness.h"
#include "terminal.h"

namespace gitmsg_test {
namespace {

class EditingTest : public TerminalRepoTest {
 protected:
  // Types each answer once its prompt is on screen and, with `editing`, the
  // editor has taken the terminal: keys typed before that are the line
  // discipline's to handle, as they would be in any program.
  // `first` is the number of the first question answered (0: the type).
  void Answer(Terminal& term, const std::vector<std::string>& answers,
              bool editing = true, size_t first = 0) {
    const char* prompts[] = {kTypePrompt, kScopePrompt,    kSubjectPrompt,
                             kBodyPrompt, kBreakingPrompt, kClosesPrompt};
    for (size_t i = 0; i < answers.size(); ++i) {
      ASSERT_TRUE(term.WaitFor(PromptEnd(prompts[first + i]))) << term.screen();
      if (editing) {
        ASSERT_TRUE(term.WaitForRawMode()) << term.screen();
      }
      term.Type(answers[i]);
    }
  }

  std::string LastMessage() { return Sh("git log -1 --format=%B"); }
};

TEST_F(EditingTest, KeysEditTheLineAndNoEscapeSequenceEntersIt) {
  struct {
    const char* name;
    std::string scope;  // keys typed at the scope prompt, Enter included
    std::string recorded;
    int columns = 80;
    bool utf8_erase = true;
    const char* locale = "C";
  } const kCases[] = {
      {"Backspace and Left over Chinese", "解析器\x7f\x1b[DX\r", "解X析"},
      {"Backspace over Chinese without iutf8", "解析器\x7f\x7f器\r", "解器", 80,
       false},
      {"Chinese in the POSIX locale", "解析器\x7f\x1b[DX\r", "解X析", 80, true,
       "POSIX"},
      {"Home and End, CSI", "bc\x1b[Ha\x1b[Fd\r", "abcd"},
      {"Ctrl-W, Ctrl-Y and Ctrl-_",
       "one two\x17\x01\x19\x1f"
       "x\r",
       "xone"},
      {"Home and End, SS3", "bc\x1bOHa\x1bOFd\r", "abcd"},
      {"Ctrl-A and Ctrl-E",
       "bc\x01"
       "a\x05"
       "d\r",
       "abcd"},
      {"Ctrl-B and Ctrl-F",
       "ac\x02"
       "b\x06"
       "d\r",
       "abcd"},
      {"Right arrow", "ac\x1b[D\x1b[Db\x1b[C\x1b[Cd\r", "bacd"},
      {"Delete", "xabc\x1b[H\x1b[3~\r", "abc"},
      {"Ctrl-D in a line deletes", "xabc\x01\x04\r", "abc"},
      {"Ctrl-Left", "one two\x1b[1;5Dx\r", "one xtwo"},
      {"Ctrl-Right", "one two\x01\x1b[1;5Cx\r", "onex two"},
      {"Alt-B",
       "one two\x1b"
       "bx\r",
       "one xtwo"},
      {"Alt-F",
       "one two\x01\x1b"
       "fx\r",
       "onex two"},
      {"Ctrl-W", "one two\x17three\r", "one three"},
      {"Ctrl-U", "one two\x1b[D\x1b[D\x1b[D\x15\r", "two"},
      {"Ctrl-K", "one two\x01\x1b[C\x1b[C\x1b[C\x0b\r", "one"},
      {"Ctrl-L",
       "ab\x0c"
       "c\r",
       "abc"},
      {"unbound keys are dropped", "a\x1b[15~b\x1b[1;2Pc\x1b[Z\r", "abc"},
      {"Ctrl-W deletes back to white space, as bash does",
       "foo-bar baz-qux  \x17\r", "foo-bar"},
      {"Alt-X opens no command line", "ab\x1bxcd\r", "abcd"},
      {"Ctrl-V inserts no control character", "qq\x16\tzz\r", "qqzz"},
      {"Ctrl-R, Ctrl-T, Ctrl-Y and Alt-D do nothing",
       "ab\x12\x14\x19\x1b"
       "dcd\r",
       "abcd"},
      {"invalid UTF-8 drops only its own bytes", "caf\xe9 au lait\r",
       "caf au lait"},
      {"a cut-off character drops only itself", "x\xe4\xb8yz\r", "xyz"},
      {"C1 controls and invisible characters never enter",
       "a\xc2\x9b\xe2\x80\x8b\xe2\x80\xae"
       "b\r",
       "ab"},
      {"joiners do", "\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb\r",
       "\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb"},
      {"wider than a 40-column line",
       "影响范围影响范围影响范围影响范围影响范围影响范围\x01\x1b[C\x1b[CX\r",
       "影响X范围影响范围影响范围影响范围影响范围影响范围", 40},
  };
  for (const auto& c : kCases) {
    Stage();
    env_["LC_ALL"] = c.locale;
    struct termios before;
    {
      Terminal term(EnvStrings(), repo_, {}, c.columns, c.utf8_erase);
      before = term.StartModes();
      Answer(term, {"1\r", c.scope, "x\r", "\r", "\r", "\r"});
      int status = term.Wait();
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << c.name << "\n"
          << term.screen();
      EXPECT_TRUE(SameModes(before, term.Modes())) << c.name;
    }
    EXPECT_EQ(LastMessage(), "feat(" + c.recorded + "): x\n\n") << c.name;
  }
}

TEST_F(EditingTest, LongPromptsAndAnswersAtFortyColumns) {
  Terminal term(EnvStrings(), repo_, {}, 40);
  Answer(term, {"2\r", "core\r", "长长的描述长长的描述长长的描述\x1b[HA\r",
                "\r", "不兼容不兼容不兼容不兼容不兼容\x7f\x01\x04\r", "\r"});
  int status = term.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << term.screen();
  EXPECT_EQ(LastMessage(),
            "fix(core): A长长的描述长长的描述长长的描述\n\n"
            "BREAKING CHANGE: 兼容不兼容不兼容不兼容不兼\n\n");
}

TEST_F(EditingTest, AnswersPastedAtOnceAnswerTheQuestionsInOrder) {
  Terminal term(EnvStrings(), repo_);
  ASSERT_TRUE(term.WaitFor(kTypePrompt)) << term.screen();
  term.Type("3\rreadme\rsay hello\rwhy\r\r#4\r");
  int status = term.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << term.screen();
  EXPECT_EQ(LastMessage(),
            "docs(readme): say hello\n\nwhy\n\nCloses fix #4\n\n");
}

TEST_F(EditingTest, RecentScopesComeBackWithUpAndTabCompletes) {
  // The staged a.txt is committed apart: these commits touch no staged path,
  // so none is ranked first.
  Sh("git commit -q -m initial");
  for (const char* subject :
       {"fix(parser): a", "feat(core): b", "chore: no scope",
        "docs(readme)!: c", "fix(parser): d", "feat(pager): e"}) {
    Sh(std::string("git commit -q --allow-empty -m '") + subject + "'");
  }
  // Newest first, each once: pager, parser, readme, core.
  struct {
    const char* name;
    std::string type, scope;
    std::string header;
  } const kCases[] = {
      {"Up once", "1\r", "\x1b[A\r", "feat(pager)"},
      {"Up twice", "1\r", "\x1b[A\x1b[A\r", "feat(parser)"},
      {"Up past a repeat", "1\r", "\x1b[A\x1b[A\x1b[A\r", "feat(readme)"},
      {"Up then Down", "1\r", "\x1b[A\x1b[A\x1b[A\x1b[B\r", "feat(parser)"},
      {"Tab completes one", "1\r", "co\t\r", "feat(core)"},
      {"Tab completes the common part", "1\r", "p\tr\t\r", "feat(parser)"},
      {"Tab on a type name", "ref\t\r", "x\r", "refactor(x)"},
  };
  for (const auto& c : kCases) {
    Stage();
    Terminal term(EnvStrings(), repo_);
    // The history is read while the type prompt waits: let it be read, so
    // that a busy machine does not make the scopes late.
    ASSERT_TRUE(term.WaitFor(PromptEnd(kTypePrompt))) << term.screen();
    ASSERT_TRUE(term.WaitForRawMode()) << term.screen();
    ASSERT_TRUE(term.WaitForNoChildren()) << "git log never ended";
    term.Type(c.type);
    Answer(term, {c.scope, "s\r", "\r", "\r", "\r"}, true, 1);
    int status = term.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << "\n"
                                                               << term.screen();
    EXPECT_EQ(Sh("git log -1 --format=%s"), c.header + ": s\n") << c.name;
  }
}

// Tab where two scopes match and their common part is typed: they are
// listed under the answer, in columns, and the answer stays.
TEST_F(EditingTest, TabListsTheScopesThatMatch) {
  Sh("git commit -q -m initial");
  for (const char* subject : {"fix(parser): a", "feat(pager): b"}) {
    Sh(std::string("git commit -q --allow-empty -m '") + subject + "'");
  }
  Stage();
  Terminal term(EnvStrings(), repo_);
  ASSERT_TRUE(term.WaitFor(PromptEnd(kTypePrompt))) << term.screen();
  ASSERT_TRUE(term.WaitForRawMode()) << term.screen();
  ASSERT_TRUE(term.WaitForNoChildren()) << "git log never ended";
  term.Type("1\r");
  Answer(term, {"pa\t"}, true, 1);
  // Both are listed: "parser" is on screen only in the list.
  ASSERT_TRUE(term.WaitFor("pager   parser")) << term.screen();
  term.Type("r\t\rs\r\r\r\r");
  int status = term.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << term.screen();
  EXPECT_EQ(Sh("git log -1 --format=%s"), "feat(parser): s\n");
}

// What Ctrl-W removed at one prompt, Ctrl-Y puts back at the next.
TEST_F(EditingTest, CtrlYPutsBackWhatTheLastPromptKilled) {
  Stage();
  Terminal term(EnvStrings(), repo_);
  Answer(term, {"1\r", "api fix\x17\r", "\x19 it\r", "\r", "\r", "\r"});
  int status = term.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << term.screen();
  EXPECT_EQ(LastMessage(), "feat(api): fix it\n\n");
}

// A scope that would end the header early ("a): b" reads back as the scope
// "a") is never taken at a terminal, at every Enter, until it is mended.
TEST_F(EditingTest, AScopeThatWouldCutTheHeaderIsRefused) {
  Stage();
  Terminal term(EnvStrings(), repo_);
  Answer(term, {"1\r", "a): b\r"});
  ASSERT_TRUE(term.WaitFor("否则标题会在那里被截断")) << term.screen();
  term.Type("\r");
  // Still the scope prompt: the subject's is not shown.
  ASSERT_TRUE(term.WaitForRawMode()) << term.screen();
  term.Type(
      "\x15"
      "api\r");
  Answer(term, {"s\r", "\r", "\r", "\r"}, true, 2);
  int status = term.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << term.screen();
  EXPECT_EQ(LastMessage(), "feat(api): s\n\n");
  std::string screen = term.screen();
  size_t first = screen.find("否则标题会在那里被截断");
  EXPECT_NE(screen.find("否则标题会在那里被截断", first + 1), std::string::npos)
      << "the second Enter took the scope:\n"
      << screen;
}

TEST_F(EditingTest, CtrlDAtAnOptionalPromptLeavesOutTheRestAndCommits) {
  struct {
    const char* name;
    std::vector<std::string> optional;  // keys at the optional prompts
    std::string message;
  } const kCases[] = {
      {"at the body", {"\x04"}, "feat(core): s\n\n"},
      {"at the breaking change", {"why\r", "\x04"}, "feat(core): s\n\nwhy\n\n"},
  };
  for (const auto& c : kCases) {
    Stage();
    Terminal term(EnvStrings(), repo_);
    std::vector<std::string> keys = {"1\r", "core\r", "s\r"};
    keys.insert(keys.end(), c.optional.begin(), c.optional.end());
    Answer(term, keys);
    int status = term.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << "\n"
                                                               << term.screen();
    EXPECT_EQ(LastMessage(), c.message) << c.name;
    // No prompt after the one Ctrl-D ended.
    EXPECT_EQ(term.screen().find(kClosesMark), std::string::npos) << c.name;
  }
}

TEST_F(EditingTest, RecallReadsTheHistoryAsUtf8WhateverItsLogEncoding) {
  Sh("git commit -q --allow-empty -m 'fix(解析): a' && "
     "git config i18n.logOutputEncoding GBK");
  Stage();
  Terminal term(EnvStrings(), repo_);
  ASSERT_TRUE(term.WaitFor(PromptEnd(kTypePrompt))) << term.screen();
  ASSERT_TRUE(term.WaitForRawMode());
  ASSERT_TRUE(term.WaitForNoChildren());
  term.Type("1\r");
  Answer(term, {"\x1b[A\r", "s\r", "\r", "\r", "\r"}, true, 1);
  EXPECT_EQ(term.Wait(), 0) << term.screen();
  EXPECT_EQ(Sh("git -c i18n.logOutputEncoding=UTF-8 log -1 --format=%s"),
            "feat(解析): s\n");
}

TEST_F(EditingTest, UpAtTheIssuesOffersTheBranchsNumberNeverFillsIt) {
  Sh("git commit -q --allow-empty -m first");
  struct {
    const char* name;
    std::string checkout;  // how HEAD is set
    std::string closes;    // keys at the issues prompt
    std::string message;
  } const kCases[] = {
      {"Up", "git checkout -q -b fix/123-crash", "\x1b[A\r",
       "feat(core): s\n\nCloses fix #123\n\n"},
      {"Enter alone", "git checkout -q fix/123-crash", "\r",
       "feat(core): s\n\n"},
      {"detached HEAD", "git checkout -q --detach", "\x1b[A\r",
       "feat(core): s\n\n"},
  };
  for (const auto& c : kCases) {
    Sh(c.checkout);
    Stage();
    Terminal term(EnvStrings(), repo_);
    Answer(term, {"1\r", "core\r", "s\r", "\r", "\r", c.closes});
    EXPECT_EQ(term.Wait(), 0) << c.name << "\n" << term.screen();
    EXPECT_EQ(LastMessage(), c.message) << c.name;
  }
}

TEST_F(EditingTest, NoHostileScopeCanBeRecalled) {
  for (const char* subject :
       {"fix(good): a", "feat(\x1b]0;TITLE\x07): b", "fix(\xc2\x9b): c",
        "feat(x\xe2\x80\x8by): d", "feat(\x1b[2Jred): e"}) {
    Sh(std::string("git commit -q --allow-empty -m '") + subject + "'");
  }
  Stage();
  Terminal term(EnvStrings(), repo_);
  ASSERT_TRUE(term.WaitFor(PromptEnd(kTypePrompt))) << term.screen();
  ASSERT_TRUE(term.WaitForRawMode());
  ASSERT_TRUE(term.WaitForNoChildren());
  term.Type("1\r");
  // Up as far as it goes: only the good scope is there to recall.
  Answer(term, {"\x1b[A\x1b[A\x1b[A\x1b[A\x1b[A\r", "s\r", "\r", "\r", "\r"},
         true, 1);
  EXPECT_EQ(term.Wait(), 0) << term.screen();
  EXPECT_EQ(Sh("git log -1 --format=%s"), "feat(good): s\n");
  for (const char* raw : {"\x1b]0;", "\x1b[2J", "\xc2\x9b", "\xe2\x80\x8b"}) {
    EXPECT_EQ(term.screen().find(raw), std::string::npos);
  }
}

// Returns true once process `pid` has ended (it may be a zombie not yet
// reaped), within 5 s.
bool Ended(pid_t pid) {
  for (int i = 0; i < 500; ++i) {
    std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    size_t end = stat.rfind(')');
    if (end == std::string::npos || stat.compare(end, 3, ") Z") == 0) {
      return true;
    }
    usleep(10000);
  }
  return false;
}

// A `git` whose `log` runs until `release` appears; every other command is
// the real git's.
class SlowHistoryTest : public EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    log_pid_ = root_ + "/log_pid";
    release_ = root_ + "/release";
    Sh("git commit -q --allow-empty -m 'fix(parser): a'");
    Stage();
    std::string real_git = Sh("command -v git");
    real_git.pop_back();
    WriteFile(bin_ + "/git",
              "#!/bin/sh\nif [ \"$1\" = log ]; then\n  echo $$ > '" + log_pid_ +
                  "'\n  i=0\n  while [ ! -e '" + release_ +
                  "' ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done\n"
                  "fi\nexec " +
                  real_git + " \"$@\"\n",
              0755);
    env_["PATH"] = bin_ + ":" + env_["PATH"];
  }
  // From here on, the stand-in's log is the real one too.
  std::string LastSubject() {
    WriteFile(release_, "");
    return Sh("git log -1 --format=%s");
  }

  std::string log_pid_, release_;
};

TEST_F(SlowHistoryTest, TheScopePromptDoesNotWaitAndCtrlCStillEndsTheRun) {
  Terminal term(EnvStrings(), repo_);
  struct termios before = term.StartModes();
  Answer(term, {"1\r"});
  // The prompt is up although the history read has not ended.
  ASSERT_TRUE(term.WaitFor(PromptEnd(kScopePrompt))) << term.screen();
  EXPECT_NE(access(release_.c_str(), F_OK), 0);
  ASSERT_TRUE(term.WaitForRawMode());
  // The read was started and still runs.
  std::string pid;
  for (int i = 0; i < 500 && pid.empty(); ++i) {
    usleep(10000);
    pid = ReadFile(log_pid_);
  }
  ASSERT_FALSE(pid.empty()) << "git log never started";
  term.Type("ab\x03");
  int status = term.Wait();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_TRUE(SameModes(before, term.Modes()));
  // Ended by the signal passed on; git-msg, ended too, could not reap it,
  // so it may be left for init to reap.
  EXPECT_TRUE(Ended(std::stoi(pid))) << "git log left running";
  EXPECT_EQ(LastSubject(), "fix(parser): a\n");
}

TEST_F(SlowHistoryTest, UpWaitsForAHistoryStillBeingRead) {
  Terminal term(EnvStrings(), repo_);
  Answer(term, {"1\r"});
  ASSERT_TRUE(term.WaitFor(PromptEnd(kScopePrompt))) << term.screen();
  ASSERT_TRUE(term.WaitForRawMode());
  EXPECT_NE(access(release_.c_str(), F_OK), 0);  // git log still runs
  term.Type("\x1b[A");
  // git log ends while Up waits for it (300 ms at most).
  WriteFile(release_, "");
  term.Type("\r");
  Answer(term, {"s\r", "\r", "\r", "\r"}, true, 2);
  int status = term.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << term.screen();
  EXPECT_EQ(LastSubject(), "feat(parser): s\n");
}

TEST_F(SlowHistoryTest, KeysTypedAheadAreKeptNeitherEchoedNorCut) {
  Terminal term(EnvStrings(), repo_);
  // The scope comes while the program waits for the history, as a paste:
  // longer than the terminal's line limit (4095 bytes) in line mode.
  std::string scope(5000, 'c');
  Answer(term, {"1\r"});
  // The type's answer is taken (the editor has turned bracketed paste off),
  // and the history is being waited for.
  ASSERT_TRUE(term.WaitFor("\x1b[?2004l")) << term.screen();
  term.Type(scope + "\r");
  Answer(term, {"s\r", "\r", "\r", "\r"}, true, 2);
  int status = term.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << term.screen();
  EXPECT_TRUE(LastSubject() == "feat(" + scope + "): s\n");  // 5000 bytes
  // The terminal echoed none of it: before the subject's prompt, the scope
  // was drawn once, by the editor (an echo would draw it a second time).
  std::string shown = term.screen().substr(0, term.screen().find(kSubjectMark));
  long drawn = std::count(shown.begin(), shown.end(), 'c');
  EXPECT_GE(drawn, 5000);
  EXPECT_LT(drawn, 7500);
}

TEST_F(EditingTest, EveryWayOutLeavesTheTerminalAsItWas) {
  struct {
    const char* name;
    std::string keys;  // at the scope prompt
    int signal;        // sent instead of keys when not 0
    int exit_code;     // -1: killed by `killed_by`
    int killed_by;
  } const kCases[] = {
      {"Ctrl-D", "\x04", 0, 1, 0},
      {"Ctrl-C", "ab\x03", 0, -1, SIGINT},
      {"SIGTERM", "ab", SIGTERM, -1, SIGTERM},
      {"SIGHUP", "ab", SIGHUP, -1, SIGHUP},
      // A fault (a bug, or one sent) puts the terminal back too.
      {"SIGSEGV", "ab", SIGSEGV, -1, SIGSEGV},
      {"SIGBUS", "ab", SIGBUS, -1, SIGBUS},
      {"SIGILL", "ab", SIGILL, -1, SIGILL},
      {"SIGFPE", "ab", SIGFPE, -1, SIGFPE},
      {"SIGTRAP", "ab", SIGTRAP, -1, SIGTRAP},
  };
  // No core file from the faults.
  struct rlimit no_core = {0, 0};
  ASSERT_EQ(setrlimit(RLIMIT_CORE, &no_core), 0);
  std::string head = Sh("git rev-parse HEAD 2>/dev/null || true");
  for (const auto& c : kCases) {
    Terminal term(EnvStrings(), repo_);
    struct termios before = term.StartModes();
    Answer(term, {"1\r", c.keys});
    if (c.signal != 0) {
      // The signal comes once the editor holds the typed keys.
      ASSERT_TRUE(term.WaitFor(c.keys)) << c.name << "\n" << term.screen();
      kill(term.pid(), c.signal);
    }
    int status = term.Wait();
    if (c.exit_code >= 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exit_code)
          << c.name << " " << status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.killed_by)
          << c.name << " " << status;
    }
    EXPECT_TRUE(SameModes(before, term.Modes())) << c.name;
    // Bracketed paste, on while a prompt waits, is off again.
    const std::string& screen = term.screen();
    size_t on = screen.rfind("\x1b[?2004h");
    ASSERT_NE(on, std::string::npos) << c.name;
    EXPECT_NE(screen.find("\x1b[?2004l", on), std::string::npos) << c.name;
    EXPECT_TRUE(MessageFiles(tmp_).empty()) << c.name;
  }
  EXPECT_EQ(Sh("git rev-parse HEAD 2>/dev/null || true"), head);
}

TEST_F(EditingTest, CtrlZSuspendsAndFgBringsTheLineBack) {
  Stage();
  Terminal term(EnvStrings(), repo_, {}, 80, true, /*job_control=*/true);
  struct termios before = term.StartModes();
  Answer(term, {"fe"});
  // Ctrl-Z once the editor holds the line: the terminal drops what it has
  // not handed over yet when it sends the signal.
  ASSERT_TRUE(term.WaitFor("fe")) << term.screen();
  term.Type("\x1a");
  ASSERT_TRUE(term.WaitFor(Terminal::kStoppedMark)) << term.screen();
  EXPECT_TRUE(SameModes(before, term.Modes()));
  term.Type("fg\r");
  ASSERT_TRUE(term.WaitForRawMode()) << "the editor is not back";
  term.Type("at\r");
  ASSERT_TRUE(term.WaitFor(PromptEnd(kScopePrompt))) << term.screen();
  term.Type("z\rs\r\r\r\r");
  int status = term.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << term.screen();
  EXPECT_EQ(Sh("git log -1 --format=%s"), "feat(z): s\n");
  EXPECT_TRUE(SameModes(before, term.Modes()));
}

TEST_F(EditingTest, WithoutAUsableTerminalTheKeysArriveAsTyped) {
  const char* const kTerms[] = {"dumb", ""};
  for (const char* term_name : kTerms) {
    Stage();
    env_["TERM"] = term_name;
    Terminal term(EnvStrings(), repo_);
    Answer(term, {"1\n", "ab\x1b[Dc\n", "x\n", "\n", "\n", "\n"}, false);
    int status = term.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << term_name;
    EXPECT_EQ(Sh("git log -1 --format=%s"), "feat(ab\x1b[Dc): x\n")
        << term_name;
  }
}

}  // namespace
}  // namespace gitmsg_test
