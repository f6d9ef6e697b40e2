/*
 * Checks ReadMessage in both directions: messages built by GenerateCommit must come back as the
 * same answers, and hand-written ones must split as the tables say. IsOurLayout is tried on both
 * kinds, with "#" and with other comment texts. Failures print the message concerned.
 */
#include "message/read_message.h"

#include <gtest/gtest.h>

#include "message/generate_commit.h"

namespace gitmsg {
namespace {

// What git gives back: the message with one or two line feeds added.
TEST(ReadMessageTest, GivesBackEveryMessageThisProgramMakes) {
  using Text = std::optional<std::string>;
  // An unset field must read back as an empty text, hence value_or("") in the checks. The sixth
  // row opens the body with "Closes fix" while a real closing paragraph follows, so only the last
  // may be taken. The fifth has blank lines inside both body and breaking change, which must not
  // end either early.
  struct {
    Text body, breaking, closes;
  } const kCases[] = {
      {{}, {}, {}},
      {"why", {}, {}},
      {{}, "api gone", {}},
      {{}, {}, "#7, #8"},
      {"first\nline two\n\nsecond paragraph", "old\n\ncalls go", "#1"},
      {"Closes fix when it is not last", {}, "#2"},
      {"code:\n\t\tindented", {}, "中文"},
  };
  for (const auto& c : kCases) {
    Commit commit;
    commit.Type = "fix";
    // Scope and subject hold a comma, brackets and a colon, so the header reader has to find the
    // right "): " among them.
    commit.Scope = "parser, lexer";
    commit.Subject = "handle (empty): input";
    commit.Body = c.body;
    commit.BreakingChange = c.breaking;
    commit.Closes = c.closes;
    std::string message = GenerateCommit(commit);
    for (const std::string& given :
         {message, message + "\n", message + "\n\n"}) {
      MessageAnswers answers = ReadMessage(given);
      EXPECT_EQ(answers.type, "fix") << message;
      EXPECT_EQ(answers.scope, commit.Scope) << message;
      EXPECT_EQ(answers.subject, commit.Subject) << message;
      EXPECT_EQ(answers.body, c.body.value_or("")) << message;
      EXPECT_EQ(answers.breaking_change, c.breaking.value_or("")) << message;
      EXPECT_EQ(answers.closes, c.closes.value_or("")) << message;
      // Issues such as "#1" follow "Closes fix " on their line, so no line starts with the default
      // "#".
      EXPECT_TRUE(IsOurLayout(given)) << message;
    }
  }
}

TEST(ReadMessageTest, OtherHeaders) {
  // The expected values are in the order type, scope, subject, body, breaking change, closes. A
  // header that is refused leaves type and scope empty and puts the whole first line in the
  // subject. "feat(x):    " is refused because the message is trimmed first, which leaves
  // "feat(x):" with no subject.
  struct {
    const char* message;
    MessageAnswers expected;
  } const kCases[] = {
      {"feat: no scope\n\nbody", {"feat", "", "no scope", "body", "", ""}},
      {"feat(api)!: breaks\n", {"feat!", "api", "breaks", "", "", ""}},
      {"feat!: breaks", {"feat!", "", "breaks", "", "", ""}},
      {"feat( api ): spaced", {"feat", "api", "spaced", "", "", ""}},
      {"feat(a)!b)!: marks", {"feat!", "a)!b", "marks", "", "", ""}},
      {"feat(a): b): two closers",
       {"feat", "a", "b): two closers", "", "", ""}},
      {"fix(x):  many  \n\n\n\nbody\n\n\n",
       {"fix", "x", "many", "body", "", ""}},
      // Where the layout itself is ambiguous, the first break wins and the
      // last "Closes fix " paragraph is the issues.
      {"fix(x): s\n\nBREAKING CHANGE: a\n\nBREAKING CHANGE: b",
       {"fix", "x", "s", "", "a\n\nBREAKING CHANGE: b", ""}},
      {"fix(x): s\n\nCloses fix #1 is what the body says",
       {"fix", "x", "s", "", "", "#1 is what the body says"}},
      {"feat(a)b): scope with a bracket",
       {"feat", "a)b", "scope with a bracket", "", "", ""}},
      // Not a catalogue type, or not the form: the first line is the subject.
      {"chores(x): y\n\nmore", {"", "", "chores(x): y", "more", "", ""}},
      {"wip(core): x", {"", "", "wip(core): x", "", "", ""}},
      {"Feat(x): y", {"", "", "Feat(x): y", "", "", ""}},
      {"feat(x)!!: y", {"", "", "feat(x)!!: y", "", "", ""}},
      {"feat( ): blank scope", {"", "", "feat( ): blank scope", "", "", ""}},
      {"feat(x):    ", {"", "", "feat(x):", "", "", ""}},
      {"Fix the parser\nsecond line\n\nBREAKING CHANGE: stays body",
       {"", "", "Fix the parser", "second line\n\nBREAKING CHANGE: stays body",
        "", ""}},
      {"feat(): empty scope", {"", "", "feat(): empty scope", "", "", ""}},
      {"feat(x):", {"", "", "feat(x):", "", "", ""}},
      {"feat(x) missing colon", {"", "", "feat(x) missing colon", "", "", ""}},
      {"", {"", "", "", "", "", ""}},
  };
  for (const auto& c : kCases) {
    MessageAnswers a = ReadMessage(c.message);
    const MessageAnswers& e = c.expected;
    EXPECT_EQ(a.type, e.type) << c.message;
    EXPECT_EQ(a.scope, e.scope) << c.message;
    EXPECT_EQ(a.subject, e.subject) << c.message;
    EXPECT_EQ(a.body, e.body) << c.message;
    EXPECT_EQ(a.breaking_change, e.breaking_change) << c.message;
    EXPECT_EQ(a.closes, e.closes) << c.message;
  }
}

TEST(ReadMessageTest, OurLayoutOnly) {
  // A "#" line makes the answer false wherever it stands: as the first line it is also read in
  // place of the header, and further down CommentedLines counts it. A "#" inside a line, as in
  // "not # a comment", does no harm.
  struct {
    const char* message;
    bool ours;
  } const kCases[] = {
      {"fix(ui): x\n\nCloses fix #1\n", true},
      {"fix(ui)!: x", true},
      {"docs(a)b): x", true},
      {"fix: x", false},      // no scope
      {"wip(ui): x", false},  // not a catalogue type
      {"Fix things", false},
      {"fix(ui): x\n# Please enter the commit message\n", false},
      {"fix(ui): x\n\n# ------------------------ >8 ------------------------\n"
       "diff --git a/x b/x",
       false},
      {"# comment first\nfix(ui): x", false},
      {"fix(ui): x\n\nnot # a comment", true},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(IsOurLayout(c.message), c.ours) << c.message;
  }
}

TEST(ReadMessageTest, OurLayoutFollowsGitsCommentText) {
  // The same kind of line changes meaning with the comment text: under ";" a line starting "; " is
  // git's, while "#6 is mended" is part of the message.
  EXPECT_FALSE(IsOurLayout("fix(ui): x\n; Please enter the message\n", ";"));
  EXPECT_TRUE(IsOurLayout("fix(ui): x\n\n#6 is mended\n", ";"));
  // A comment text of two characters is matched as a whole.
  EXPECT_FALSE(IsOurLayout("fix(ui): x\n\n// comment\n", "//"));
}

}  // namespace
}  // namespace gitmsg
