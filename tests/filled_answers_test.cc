// Answers filled in at a terminal from what git keeps: with -amend, the
// amended commit's message; after a refused commit, the refused message.
// Checked with the real git, by what it recorded.
#include <gtest/gtest.h>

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
  int Run(const std::vector<std::string>& args,
          const std::vector<Step>& steps) {
    const char* prompts[] = {kTypePrompt, kScopePrompt,    kSubjectPrompt,
                             kBodyPrompt, kBreakingPrompt, kClosesPrompt};
    Terminal term(EnvStrings(), repo_, args);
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
    int status = term.Wait();
    screen_ = term.screen();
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
      {"a paste goes in at the cursor", 3, "\x1b[200~ new\rbody\x1b[201~",
       "feat(core): add login\n\nwhy new\nbody\n"},
      {"a paste goes in after Ctrl-U", 3, "\x15\x1b[200~new\r\nbody\x1b[201~",
       "feat(core): add login\n\nnew\nbody\n"},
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
