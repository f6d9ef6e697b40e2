/*
 * Checks the text functions for message files on strings alone, with no git run and no file
 * written. A table pairs the file git hands over with the whole text expected after PutMessage;
 * further tests cover another comment character and the count of commented lines.
 */
#include "committing/message_file.h"

#include <gtest/gtest.h>

namespace gitmsg {
namespace {

constexpr char kComments[] =
    "# Please enter the commit message for your changes. Lines starting\n"
    "# with '#' will be ignored, and an empty message aborts the commit.\n"
    "#\n# On branch main\n";
// Ends in two line feeds, so the cases also show that these are trimmed before git's part is
// added.
constexpr char kMessage[] = "feat(core): add\n\nwhy\n\n";

// What git hands the hook, as git 2.39 writes it, and what the message
// file becomes.
TEST(MessageFileTest, TheMessageGoesAboveWhatGitPutThere) {
  const std::string comments = kComments;
  // With -v, the first comment line decides and all below it is copied, the diff included. In the
  // case of trailer-like lines, only the paragraph nearest the comments is kept, so "Refs: none"
  // goes.
  struct {
    const char* name;
    std::string file;
    std::string put;
  } const kCases[] = {
      {"a new commit", "\n" + comments,
       "feat(core): add\n\nwhy\n\n" + comments},
      {"--no-edit", "", "feat(core): add\n\nwhy\n"},
      {"-s", "\n\nSigned-off-by: A <a@b>\n\n" + comments,
       "feat(core): add\n\nwhy\n\nSigned-off-by: A <a@b>\n\n" + comments},
      {"--trailer", "\nReviewed-by: x\nAcked-by: y\n" + comments,
       "feat(core): add\n\nwhy\n\nReviewed-by: x\nAcked-by: y\n" + comments},
      {"-s, --no-edit", "\nSigned-off-by: A <a@b>\n",
       "feat(core): add\n\nwhy\n\nSigned-off-by: A <a@b>\n"},
      {"-v",
       "\n" + comments +
           "# ------------------------ >8 ------------------------\n"
           "diff --git a/a b/a\n+# not a comment of git's\n",
       "feat(core): add\n\nwhy\n\n" + comments +
           "# ------------------------ >8 ------------------------\n"
           "diff --git a/a b/a\n+# not a comment of git's\n"},
      {"a template", "Title: here\n\nSome text\n\n" + comments,
       "feat(core): add\n\nwhy\n\n" + comments},
      {"a template and -s",
       "Title\n\nSome text\n\nSigned-off-by: A <a@b>\n\n" + comments,
       "feat(core): add\n\nwhy\n\nSigned-off-by: A <a@b>\n\n" + comments},
      {"a template of one paragraph of trailer-like lines, then -s",
       "Refs: none\n\nSigned-off-by: A <a@b>\n" + comments,
       "feat(core): add\n\nwhy\n\nSigned-off-by: A <a@b>\n" + comments},
      {"a template without comments", "Title\n\nbody",
       "feat(core): add\n\nwhy\n"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(PutMessage(c.file, kMessage, '#'), c.put) << c.name;
  }
}

TEST(MessageFileTest, AnotherCommentCharacter) {
  // The '#' line stays because it is below the first ';' line, not because of its own first
  // character.
  EXPECT_EQ(PutMessage("\n; Please enter\n# kept as text? no: replaced\n",
                       "fix(a): b", ';'),
            "fix(a): b\n\n; Please enter\n# kept as text? no: replaced\n");
  // Here the '#' line is above the first ';' line and counts as template text, so it is replaced.
  EXPECT_EQ(PutMessage("#template line\n\n; Please enter\n", "fix(a): b", ';'),
            "fix(a): b\n\n; Please enter\n");
}

TEST(MessageFileTest, CountsTheLinesGitsCleanUpDrops) {
  EXPECT_EQ(CommentedLines("fix(a): b\n\n#7 is fixed\n\nCloses fix #7", '#'),
            1u);
  // " #7" is not counted because a space comes first; "#9" is, though no line feed ends it.
  EXPECT_EQ(CommentedLines("fix(a): b\n\n #7\n\n#8\n#9", '#'), 2u);
  EXPECT_EQ(CommentedLines("fix(a): b", ';'), 0u);
}

}  // namespace
}  // namespace gitmsg
