#include "git/branch_issue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace gitmsg {
namespace {

TEST(IssueFromBranchTest, TheFirstNumberThatStandsAlone) {
  struct {
    std::string branch;
    std::optional<std::string> issue;
  } const kCases[] = {
      {"fix/123-crash", "#123"},
      {"feature/GH-45-login", "#45"},
      {"123_foo", "#123"},
      {"fix#9", "#9"},
      {"bug/1234567", "#1234567"},
      {"bug/12345678", std::nullopt},  // more than 7 digits
      {"oauth2-login", std::nullopt},
      {"v2.1", std::nullopt},
      {"release/v2-rc", std::nullopt},
      {"main", std::nullopt},
      {"", std::nullopt},
      {"a--7", "#7"},
      {"x/3/4", "#3"},
      // Trackers' keys, as they write them.
      {"feature/PROJ-123-login", "PROJ-123"},
      {"PROJ-123", "PROJ-123"},
      {"bugfix/AB2-7_x", "AB2-7"},
      {"fix/ABC-12345678", std::nullopt},  // more than 7 digits
      {"feature/proj-123", "#123"},        // not as a tracker writes it
      {"feature/A-12", "#12"},             // a key has two letters at least
      {"HOTFIX-x/9", "#9"},
      {"v2/PROJ-4a", std::nullopt},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(IssueFromBranch(c.branch), c.issue) << c.branch;
  }
}

}  // namespace
}  // namespace gitmsg
