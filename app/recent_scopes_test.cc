#include "app/recent_scopes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gitmsg {
namespace {

TEST(ScopesFromSubjectsTest, TakesEachScopeOnceNewestFirst) {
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
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ScopesFromSubjects(c.subjects), c.scopes) << c.name;
  }
}

}  // namespace
}  // namespace gitmsg
