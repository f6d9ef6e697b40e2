/*
 * Compares whole messages with literal strings, first for combinations of optional answers, then
 * for answers holding bytes that formatting or C string handling would change.
 */
#include "message/generate_commit.h"

#include <gtest/gtest.h>

namespace gitmsg {
namespace {

TEST(GenerateCommitTest, LaysOutHeaderAndPresentParagraphs) {
  using Text = std::optional<std::string>;
  struct {
    const char* name;
    Text body, breaking, closes;
    std::string expected;
  } const kCases[] = {
      {"required only", {}, {}, {}, "feat(core): add login\n\n"},
      {"closes only", {}, {}, "#7", "feat(core): add login\n\nCloses fix #7"},
      {"body and closes",
       "why",
       {},
       "#7",
       "feat(core): add login\n\nwhy\n\nCloses fix #7"},
      {"breaking only",
       {},
       "api gone",
       {},
       "feat(core): add login\n\nBREAKING CHANGE: api gone\n\n"},
      {"all three", "why", "api gone", "#7, #8",
       "feat(core): add login\n\nwhy\n\nBREAKING CHANGE: api gone\n\n"
       "Closes fix #7, #8"},
  };
  for (const auto& c : kCases) {
    // A fresh Commit for each case keeps answers from leaking into the next. Breaking is not set
    // here, so a breaking footer is expected under a header without "!".
    Commit commit;
    commit.Type = "feat";
    commit.Scope = "core";
    commit.Subject = "add login";
    commit.Body = c.body;
    commit.BreakingChange = c.breaking;
    commit.Closes = c.closes;
    EXPECT_EQ(GenerateCommit(commit), c.expected) << c.name;
  }
}

TEST(GenerateCommitTest, CopiesAnswersByteForByte) {
  Commit commit;
  commit.Type = "fix";
  commit.Scope = "%s%n";
  // The explicit length keeps the bytes after the NUL; built from the bare literal, the subject
  // would stop at "a". The last two bytes are not valid UTF-8.
  commit.Subject = std::string("a\0b\xFF\xFE", 5);
  commit.Body = "%d %% \\n";
  commit.Closes = "中文";
  EXPECT_EQ(GenerateCommit(commit),
            "fix(%s%n): " + std::string("a\0b\xFF\xFE", 5) +
                "\n\n%d %% \\n\n\nCloses fix 中文");
}

}  // namespace
}  // namespace gitmsg
