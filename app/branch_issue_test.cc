/*
 * Runs IssueFromBranch over a table of branch names, each with the issue expected from it or
 * nullopt, without starting git.
 */
#include "app/branch_issue.h"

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
  };
  for (const auto& c : kCases) {
    // The name is streamed so that a failure shows which row broke; EXPECT_EQ lets the rows after
    // it still run.
    EXPECT_EQ(IssueFromBranch(c.branch), c.issue) << c.branch;
  }
}

}  // namespace
}  // namespace gitmsg
