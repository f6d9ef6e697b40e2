/*
 * Runs one table of newline-separated commit subjects through ScopesFromSubjects and compares each
 * result with the expected list, from well-formed headers to malformed ones and scopes holding
 * control or invisible characters.
 */
#include "app/recent_scopes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gitmsg {
namespace {

TEST(ScopesFromSubjectsTest, TakesEachScopeOnceNewestFirst) {
  struct {
    // Printed when the row's comparison fails, as the loop gives no other clue to which row it
    // was.
    const char* name;
    // Literals are split after an escape such as \x8b when the next letter is a hex digit (b, e),
    // which would otherwise be read as part of the escape.
    std::string subjects;
    // Compared as a vector, so order and count matter: b, a, b must give exactly {b, a}.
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
    // EXPECT, not ASSERT: a failing row doesn't keep the later ones from running.
    EXPECT_EQ(ScopesFromSubjects(c.subjects), c.scopes) << c.name;
  }
}

}  // namespace
}  // namespace gitmsg
