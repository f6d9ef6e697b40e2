// The header forms, read the same way by every reader in the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/trim.h"
#include "git/recent_scopes.h"
#include "message/layout.h"
#include "message/read_message.h"

namespace gitmsg {
namespace {

// Every header form, read the same way by everyone who reads one: the
// header reader, the message reader, the check for this program's layout
// and the recalled scopes.
TEST(HeaderReadersTest, EveryReaderReadsAHeaderAlike) {
  // A scope ends at the first ")" that a colon and a blank follow, with or without "!" between:
  // "fix(a): b): s" has scope "a" and subject "b): s", while in "fix(a)b): s" the first ")" is
  // followed by "b", so the scope runs on to "a)b".
  struct {
    const char* line;
    bool header;
    const char* type;  // as ReadMessage gives it, "!" included
    const char* scope;
    const char* subject;
  } const kCases[] = {
      {"feat: s", true, "feat", "", "s"},
      {"feat!: s", true, "feat!", "", "s"},
      {"feat(api): s", true, "feat", "api", "s"},
      {"feat(api)!: s", true, "feat!", "api", "s"},
      {"fix(a)b): s", true, "fix", "a)b", "s"},
      {"fix(a(b)): s", true, "fix", "a(b)", "s"},
      {"fix(a): b): s", true, "fix", "a", "b): s"},
      {"fix( a ):  s  ", true, "fix", "a", "s"},
      {"fix(中文): 更新", true, "fix", "中文", "更新"},
      {"fix(a:", false, "", "", ""},
      {"fix(a: s", false, "", "", ""},
      {"fix((: s", false, "", "", ""},
      {"fix(): s", false, "", "", ""},
      {"fix( ): s", false, "", "", ""},
      {"fix(a):", false, "", "", ""},
      {"fix(a):s", false, "", "", ""},
      {"fix(a) : s", false, "", "", ""},
      {"fix(a)!!: s", false, "", "", ""},
      {"fix!(a): s", false, "", "", ""},
      {"wip(core): s", false, "", "", ""},
      {"Fix(core): s", false, "", "", ""},
      {"(core): s", false, "", "", ""},
      {": s", false, "", "", ""},
      {"Merge branch 'x'", false, "", "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    std::optional<Header> header = ReadHeader(c.line);
    // Fatal on a mismatch, since `header` is dereferenced below for the rows that expect one.
    ASSERT_EQ(header.has_value(), c.header);
    MessageAnswers read = ReadMessage(c.line);
    // With no paths to compare, RankScopes skips its first pass and does not ask whether a
    // commit's paths fit, so one commit without paths is enough to show which scope is read.
    std::vector<std::string> offered =
        RankScopes({LoggedCommit{c.line, {}}}, {});
    if (!c.header) {
      EXPECT_EQ(read.type, "");
      // A line that is no header is kept whole as the subject, less the blanks around it.
      EXPECT_EQ(read.subject, TrimSpace(c.line));
      EXPECT_FALSE(IsOurLayout(c.line));
      EXPECT_TRUE(offered.empty());
      continue;
    }
    // ReadHeader gives the "!" apart from the type: "feat(api)!: s" yields "feat" with `breaking`
    // set, joined here to "feat!" as ReadMessage returns it.
    EXPECT_EQ(std::string(header->type) + (header->breaking ? "!" : ""),
              c.type);
    EXPECT_EQ(header->scope, c.scope);
    EXPECT_EQ(header->subject, c.subject);
    EXPECT_EQ(read.type, c.type);
    EXPECT_EQ(read.scope, c.scope);
    EXPECT_EQ(read.subject, c.subject);
    bool scoped = *c.scope != '\0';
    // "feat: s" is a header, yet without a scope it does not count as this program's layout.
    EXPECT_EQ(IsOurLayout(c.line), scoped);
    EXPECT_EQ(offered, scoped ? std::vector<std::string>{c.scope}
                              : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace gitmsg
