/*
 * Runs message files as git leaves them through PutMessage, CommentedLines and GitsComment, and
 * compares whole results. Most tests are tables whose rows carry a name that is printed on
 * failure. The files differ in what stands above the comment lines, since that decides what
 * PutMessage keeps and what it replaces.
 */
#include "message/message_file.h"

#include <gtest/gtest.h>

namespace gitmsg {
namespace {

constexpr char kComments[] =
    "# Please enter the commit message for your changes. Lines starting\n"
    "# with '#' will be ignored, and an empty message aborts the commit.\n"
    "#\n# On branch main\n";
// Ends in two line feeds, so the expected texts also show that PutMessage strips them before
// adding its own.
constexpr char kMessage[] = "feat(core): add\n\nwhy\n\n";

// What git hands the hook, as git 2.39 writes it, and what the message
// file becomes.
TEST(MessageFileTest, TheMessageGoesAboveWhatGitPutThere) {
  // A std::string, so that + can join it to the literals in the rows.
  const std::string comments = kComments;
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
    // With a default GitsWay neither template nor sign-off is known, so only the shape of the last
    // paragraph above the "#" lines decides. "Title: here" looks like a trailer but is replaced,
    // because "Some text" is the last paragraph there and has no colon.
    EXPECT_EQ(PutMessage(c.file, kMessage, GitsWay()), c.put) << c.name;
  }
}

// Sets the comment text alone; template and sign-off stay unset.
GitsWay Comment(const char* comment) {
  GitsWay way;
  way.comment = comment;
  return way;
}

TEST(MessageFileTest, AnotherCommentText) {
  // The "#" line stands below the first ";" line, so it is inside git's part and stays.
  EXPECT_EQ(PutMessage("\n; Please enter\n# kept as text? no: replaced\n",
                       "fix(a): b", Comment(";")),
            "fix(a): b\n\n; Please enter\n# kept as text? no: replaced\n");
  // Here the "#" line is above git's part and is plain text under ";", so it goes.
  EXPECT_EQ(PutMessage("#template line\n\n; Please enter\n", "fix(a): b",
                       Comment(";")),
            "fix(a): b\n\n; Please enter\n");
  // One slash is not the whole comment text "//", so the first line is replaced.
  EXPECT_EQ(PutMessage("/ one slash\n\n// Please enter\n", "fix(a): b",
                       Comment("//")),
            "fix(a): b\n\n// Please enter\n");
}

TEST(MessageFileTest, CountsTheLinesGitsCleanUpDrops) {
  // Only the line that begins with "#7" counts; the "#7" after "Closes fix" is inside its line.
  EXPECT_EQ(CommentedLines("fix(a): b\n\n#7 is fixed\n\nCloses fix #7", "#"),
            1u);
  // The blank before the first "#7" keeps that line from counting, which leaves "#8" and "#9".
  EXPECT_EQ(CommentedLines("fix(a): b\n\n #7\n\n#8\n#9", "#"), 2u);
  EXPECT_EQ(CommentedLines("fix(a): b", ";"), 0u);
  EXPECT_EQ(CommentedLines("fix(a): b\n\n/ one\n// two", "//"), 1u);
}

// The comment text git used, from its settings and its own lines in the
// file.
TEST(MessageFileTest, TheCommentTextAsGitUsedIt) {
  const std::string comments = kComments;
  // In the first "auto" row the file opens with a "#" line, yet its last line gives ";". In the
  // "-v" row the last line is the diff's, so the scissors line has to give "@". Where "//" is set
  // but the file's lines do not start with it, the answer falls back to core.commentChar's value,
  // or to "#".
  struct {
    const char* name;
    std::string settings;  // as `git var -l` lists them
    std::string file;
    std::string comment;
  } const kCases[] = {
      {"none set", "user.name=A\n", "\n" + comments, "#"},
      {"a character", "core.commentchar=;\n", "\n; Please enter\n;\n", ";"},
      {"auto: git chose ';'", "core.commentchar=auto\n",
       "# Please describe the change\n\n; Please enter\n; On branch main\n",
       ";"},
      {"auto, with -v", "core.commentchar=auto\n",
       "\n@ Please enter\n@ ------------------------ >8 "
       "------------------------\ndiff --git a/a b/a\n",
       "@"},
      {"a string git knows", "core.commentstring=//\n",
       "\n// Please enter\n//\n", "//"},
      {"a string this git does not know", "core.commentstring=//\n",
       "\n" + comments, "#"},
      {"the last one counts", "core.commentchar=;\ncore.commentstring=//\n",
       "\n// Please enter\n", "//"},
      {"a string this git does not know, and a character",
       "core.commentchar=;\ncore.commentstring=//\n", "\n; Please enter\n",
       ";"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(GitsComment(c.file, ReadGitsSettings(c.settings)), c.comment)
        << c.name;
  }
}

// git's trailers told from a template's text by what git leaves: the
// template's own text, and the committer's sign-off.
TEST(MessageFileTest, TrailersToldFromATemplate) {
  const std::string comments = kComments;
  GitsWay way;
  // 28 bytes in two lines, both in trailer form: only the known text tells them from git's
  // trailers.
  way.template_text = "Ticket: PROJ-\nReviewed-by: \n";
  way.sign_off = "Signed-off-by: A <a@b>";
  // In the third row the template is unknown but the sign-off is found in the middle of the
  // paragraph: "Ticket: X-" above it goes, "Reviewed-by: R" below it stays. In the last row
  // nothing is known, so "Ticket: X-" is kept as a trailer.
  struct {
    const char* name;
    GitsWay way;
    std::string file;
    std::string put;
  } const kCases[] = {
      {"the template is replaced", way,
       "Ticket: PROJ-\nReviewed-by: \n\n" + comments,
       "feat(core): add\n\nwhy\n\n" + comments},
      {"with -s", way,
       "Ticket: PROJ-\nReviewed-by: \nSigned-off-by: A <a@b>\n\n" + comments,
       "feat(core): add\n\nwhy\n\nSigned-off-by: A <a@b>\n\n" + comments},
      {"-t with another template, and -s",
       GitsWay{"#", std::nullopt, "Signed-off-by: A <a@b>"},
       "Ticket: X-\nSigned-off-by: A <a@b>\nReviewed-by: R\n\n" + comments,
       "feat(core): add\n\nwhy\n\nSigned-off-by: A <a@b>\nReviewed-by: R\n\n" +
           comments},
      {"-t with another template: read as trailers", GitsWay(),
       "Ticket: X-\n\n" + comments,
       "feat(core): add\n\nwhy\n\nTicket: X-\n\n" + comments},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(PutMessage(c.file, kMessage, c.way), c.put) << c.name;
  }
}

}  // namespace
}  // namespace gitmsg
