/*
 * Checks how git log output becomes a ranked list of scopes, without running git. Logs are built
 * in memory with git's NUL layout, cut into commits by ReadLog and ranked by RankScopes. One table
 * varies the subjects and gives no paths; another keeps the commits and varies the paths. ReadLog
 * returns views, so a log string must outlive its commits.
 */
#include "git/recent_scopes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gitmsg {
namespace {

// The scopes of `subjects`, one a line, newest first, with no paths to rank
// by.
std::vector<std::string> ScopesFromSubjects(std::string_view subjects) {
  std::string log;
  while (!subjects.empty()) {
    size_t end = subjects.find('\n');
    // ReadLog starts a commit at an empty piece, hence the NUL before each subject: two lines give
    // the pieces "", "fix(b): x", "", "feat(a): y".
    log.append(1, '\0').append(subjects.substr(0, end)).append(1, '\0');
    // Without a line feed end is npos, and end + 1 would wrap to 0: nothing would be removed and
    // the loop would not end.
    if (end == std::string_view::npos) break;
    subjects.remove_prefix(end + 1);
  }
  // The scopes come back as strings of their own, so they outlive log.
  return RankScopes(ReadLog(log), {});
}

TEST(RankScopesTest, TakesEachScopeOnceNewestFirst) {
  struct {
    const char* name;
    std::string subjects;
    std::vector<std::string> scopes;
  } const kCases[] = {
      {"none", "", {}},
      {"one", "feat(core): add\n", {"core"}},
      {"breaking mark", "fix(api)!: drop v1\n", {"api"}},
      {"order kept, repeats dropped",
       "fix(b): x\nfeat(a): y\nfix(b): z\n",
       {"b", "a"}},
      {"last line without a line end", "feat(x): y\nfix(z): w", {"x", "z"}},
      {"wide characters", "docs(说明): 更新\n", {"说明"}},
      {"spaces inside the scope",
       "feat(parser, lexer): x\n",
       {"parser, lexer"}},
      {"no type", "(core): x\n", {}},
      {"empty scope", "feat(): x\n", {}},
      {"no colon after", "feat(core) x\n", {}},
      {"no space after the colon", "feat(core):x\n", {}},
      {"not closed", "feat(core: x\n", {}},
      {"space in the type", "Merge branch (x): y\n", {}},
      {"plain subject", "Initial commit\n", {}},
      // Read as every reader of a header reads it: catalogue types only, a
      // scope that holds ")", trimmed.
      {"not a catalogue type", "wip(core): x\nbuild(deps): y\n", {}},
      {"a bracket in the scope", "feat(a)b): x\n", {"a)b"}},
      {"blanks around the scope", "fix( db ): x\n", {"db"}},
      {"no subject", "fix(db):   \n", {}},
      {"controls and invisible characters are left out, the rest kept",
       "feat(\x1b]0;TITLE\x07): x\nfix(ok): y\nfeat(\x1b[2Jred): z\n"
       "fix(\xc2\x9b): c1\nfix(a\xe2\x80\x8b"
       "b): zwsp\n"
       "fix(\xe2\x80\xae"
       "evil): bidi\nfix(\xff\xfe): bad\nfix(\x7f): del\n"
       "feat(last): w\n",
       {"ok", "last"}},
      {"joiners stay",
       "feat(\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb): x\n",
       {"\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ScopesFromSubjects(c.subjects), c.scopes) << c.name;
  }
}

TEST(RankScopesTest, ReadsTheLogWithPaths) {
  // As git log --format=%x00%s --name-only -z writes it: an empty commit, a
  // commit with two paths, one whose subject is empty.
  const std::string log("\0docs(empty): e\0\0fix(ui): two\0\na\0b\0\0\0\nc\0",
                        39);
  // The pieces are "", a subject, "", a subject, "\na", "b", "", "", "\nc". The seventh ends the
  // paths and starts the third commit; the eighth is its empty subject.
  std::vector<LoggedCommit> commits = ReadLog(log);
  ASSERT_EQ(commits.size(), 3u);
  EXPECT_EQ(commits[0].subject, "docs(empty): e");
  EXPECT_TRUE(commits[0].paths.empty());
  EXPECT_EQ(commits[1].subject, "fix(ui): two");
  EXPECT_EQ(commits[1].paths, (std::vector<std::string_view>{"a", "b"}));
  EXPECT_EQ(commits[2].subject, "");
  EXPECT_EQ(commits[2].paths, (std::vector<std::string_view>{"c"}));
  // A path may itself be a line feed: only ReadLog strips one. The views point into the temporary
  // string, which lives until the comparison is done.
  EXPECT_EQ(ReadPaths(std::string("a b\0\n\0c", 7)),
            (std::vector<std::string_view>{"a b", "\n", "c"}));
}

TEST(RankScopesTest, ScopesThatTouchedThePathsComeFirst) {
  // For "api.c" the first group is db, api and ui, the last through "fix(ui): z"; the second group
  // then adds only core, as ui is taken. A commit without paths can never be in the first group.
  const std::vector<LoggedCommit> commits = {
      {"feat(ui): newest", {"ui.c"}}, {"fix(db): x", {"db.c", "api.c"}},
      {"feat(api): y", {"api.c"}},    {"fix(ui): z", {"api.c"}},
      {"feat(core): w", {}},
  };
  struct {
    const char* name;
    std::vector<std::string_view> paths;
    std::vector<std::string> scopes;
  } const kCases[] = {
      {"nothing staged: newest first", {}, {"ui", "db", "api", "core"}},
      {"one path", {"api.c"}, {"db", "api", "ui", "core"}},
      {"two paths", {"ui.c", "db.c"}, {"ui", "db", "api", "core"}},
      {"a path no commit touched", {"new.c"}, {"ui", "db", "api", "core"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(RankScopes(commits, c.paths), c.scopes) << c.name;
  }
}

}  // namespace
}  // namespace gitmsg
