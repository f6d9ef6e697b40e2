// Whole runs with piped answers: what the user sees, and the exit status.
#include <gtest/gtest.h>

#include "harness.h"

namespace gitmsg_test {
namespace {

using TranscriptTest = FakeGitTest;

// The about screen's whole standard output, compared exactly, so a change in wording or newlines
// has to be made here as well. GIT_MSG_VERSION is joined in by literal concatenation and must
// therefore expand to a string literal.
const char kAbout[] =
    "welcome to our website https://git-msg.example.org\n"
    "----------------------------------------\n"
    "腾讯扣扣：800012345\n"
    "电子邮箱：maintainers@git-msg.example.org\n"
    "----------------------------------------\n"
    "git-msg " GIT_MSG_VERSION
    ", Copyright (c) 2026 the git-msg authors. BSD 2-Clause License.\n";

TEST_F(TranscriptTest, TypicalRunShowsEveryPromptAndGitsOutput) {
  // The digit that starts a line is not part of the expected output. The spaces before "[main" go
  // too, while the one before "1 file changed" stays: the output is trimmed as a whole, not line
  // by line, and ends in one newline.
  env_["FAKE_GIT_SAY"] =
      "1  [main 1234567] fix(parser): handle empty input\n"
      "1 1 file changed\n\n";
  RunResult r = Run({"-S"}, "2\nparser\nhandle empty input\n\n\n#12\n");
  EXPECT_EQ(r.out, QuestionsTranscript() +
                       "[main 1234567] fix(parser): handle empty input\n"
                       " 1 file changed\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(Reported("message"),
            "fix(parser): handle empty input\n\nCloses fix #12");
}

TEST_F(TranscriptTest, RejectedAnswersAreAskedAgain) {
  // Type: "9" and "Feat" are refused, then " feat " is trimmed and taken, giving three rounds.
  // Scope: a space and a full-width space (U+3000) both count as blank before "core", giving three
  // prompts. Subject: one empty line, then "add login", giving two. The blank body leaves no trace
  // in the message, and "#7" counts although no newline ends it.
  RunResult r = Run({},
                    "9\nFeat\n feat \n \n\xE3\x80\x80\ncore\n\nadd login\n"
                    "   \n\n#7");
  std::string round = std::string(kList) + kTypePrompt + "\n";
  std::string scope = std::string(kScopePrompt) + "\n";
  std::string subject = std::string(kSubjectPrompt) + "\n";
  EXPECT_EQ(r.out, round + round + round + scope + scope + scope + subject +
                       subject + kBodyPrompt + "\n" + kBreakingPrompt + "\n" +
                       kClosesPrompt + "\n\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(Reported("message"), "feat(core): add login\n\nCloses fix #7");
}

TEST_F(TranscriptTest, AboutScreenWinsOverEverythingElse) {
  for (auto args : std::vector<std::vector<std::string>>{
           {"-author"}, {"--author", "-amend", "-S"}, {"-S", "-author=1"}}) {
    // Complete answers are supplied so that a run which wrongly went on to the questions would
    // reach git and be caught by GitRan().
    RunResult r = Run(args, "1\nx\ny\n\n\n\n");
    EXPECT_EQ(r.out, kAbout);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_FALSE(GitRan());
  }
}

TEST_F(TranscriptTest, AuthorSetToFalseRunsTheCommitFlow) {
  RunResult r = Run({"-author=false"}, "1\nx\ny\n\n\n\n");
  EXPECT_EQ(r.out, QuestionsTranscript() + "\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(GitRan());
}

TEST_F(TranscriptTest, HelpAndOptionErrorsAskNothing) {
  const std::string usage = UsageText(GitMsgCommand().back());
  // Usage goes to standard error even when asked for, and only the exit status tells help (0) from
  // a mistake (2). The message names an unknown option with one dash and without its value:
  // "--x=1" is reported as "-x".
  struct {
    std::vector<std::string> args;
    std::string err;
    int exit_code;
  } const kCases[] = {
      {{"-h"}, usage, 0},
      {{"--help"}, usage, 0},
      {{"-nope"}, "flag provided but not defined: -nope\n" + usage, 2},
      {{"-S", "--x=1"}, "flag provided but not defined: -x\n" + usage, 2},
      {{"-S=maybe"},
       "invalid boolean value \"maybe\" for -S: parse error\n" + usage,
       2},
      {{"---amend"}, "bad flag syntax: ---amend\n" + usage, 2},
  };
  for (const auto& c : kCases) {
    RunResult r = Run(c.args, "1\nx\ny\n\n\n\n");
    EXPECT_EQ(r.out, "") << c.args[0];
    EXPECT_EQ(r.err, c.err) << c.args[0];
    EXPECT_EQ(r.exit_code, c.exit_code) << c.args[0];
    EXPECT_FALSE(GitRan()) << c.args[0];
  }
}

TEST_F(TranscriptTest, InputEndingWhileARequiredAnswerIsOwedCommitsNothing) {
  const std::string type_round = std::string(kList) + kTypePrompt + "\n";
  const std::string scope = std::string(kScopePrompt) + "\n";
  const std::string subject = std::string(kSubjectPrompt) + "\n";
  // A last line without a newline is still an answer: "bogus" is refused and the list shown again
  // before the end is noticed, and "1\nx" gets as far as "1\nx\n".
  struct {
    std::string input;
    std::string out;
  } const kCases[] = {
      {"", type_round},
      {"bogus", type_round + type_round},
      {"1\n", type_round + scope},
      {"1\n  \n", type_round + scope + scope},
      {"1\nx\n", type_round + scope + subject},
      {"1\nx", type_round + scope + subject},
  };
  for (const auto& c : kCases) {
    RunResult r = Run({}, c.input);
    EXPECT_EQ(r.out, c.out) << c.input;
    EXPECT_EQ(r.err, "输入已结束, 未提交\n") << c.input;
    EXPECT_EQ(r.exit_code, 1) << c.input;
    EXPECT_FALSE(GitRan()) << c.input;
  }
}

TEST_F(TranscriptTest, InputEndingAfterTheSubjectStillCommits) {
  RunResult r = Run({}, "1\ncore\nadd login");
  // The optional questions are still printed after input has ended, each taken as left empty.
  EXPECT_EQ(r.out, QuestionsTranscript() + "\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(Reported("message"), "feat(core): add login\n\n");
}

TEST_F(TranscriptTest, GitRefusingGivesItsOutputAndItsExitStatus) {
  env_["FAKE_GIT_SAY"] = "1On branch main\n2nothing to commit\n";
  env_["FAKE_GIT_EXIT"] = "1";
  RunResult r = Run({}, "1\nx\ny\n\n\n\n");
  EXPECT_EQ(r.out,
            QuestionsTranscript() + "On branch main\nnothing to commit\n");
  EXPECT_EQ(r.exit_code, 1);
  // A second status is needed because 1 is also what the program returns when input ends early;
  // 128 can only have come from git.
  env_["FAKE_GIT_EXIT"] = "128";
  EXPECT_EQ(Run({}, "1\nx\ny\n\n\n\n").exit_code, 128);
}

TEST_F(TranscriptTest, APipedRunStartsNoProcessButGitCommit) {
  RunResult r = Run({}, "1\nx\ny\n\n\n\n");
  EXPECT_EQ(r.exit_code, 0);
  // Checked first, since an empty report would prove nothing if git had not run.
  ASSERT_TRUE(GitRan());
  EXPECT_EQ(Reported("queries"), "");  // no history, branch or editor query
}

TEST_F(TranscriptTest, AWordBeforeAnOptionEndsTheOptions) {
  // "now" is not refused; it makes "-amend" a plain word, so the commit goes ahead without
  // amending.
  Run({"now", "-amend"}, "1\nx\ny\n\n\n\n");
  ASSERT_TRUE(GitRan());
  EXPECT_EQ(Reported("args").find("--amend"), std::string::npos)
      << Reported("args");
}

}  // namespace
}  // namespace gitmsg_test
