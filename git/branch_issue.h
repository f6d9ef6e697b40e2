// The issue a branch is named after, offered at the issues prompt.
#ifndef GIT_MSG_GIT_BRANCH_ISSUE_H_
#define GIT_MSG_GIT_BRANCH_ISSUE_H_

#include <optional>
#include <string>
#include <string_view>

#include "git/git_query.h"

namespace gitmsg {

// Returns the issue the first part of `branch` that names one names, the
// parts being separated by '/', '-', '_' or '#': a tracker's key as
// trackers write it, "KEY-N" (two or more capital letters and digits,
// starting with a letter; "feature/PROJ-123-login" gives "PROJ-123"), or
// "#N" for a run of 1 to 7 digits that stands alone ("fix/123-crash",
// "feature/GH-45-login", "123_foo"); nullopt when there is none
// ("oauth2-login", "v2.1").
std::optional<std::string> IssueFromBranch(std::string_view branch);

// Reads the current branch's name with one read-only `git symbolic-ref`,
// started by Start and collected by Collect, like RecentScopes.
class BranchIssue {
 public:
  void Start();
  // The issue in the branch's name; nullopt when there is none, HEAD is
  // detached, or git failed, was not started or was not done in 100 ms.
  std::optional<std::string> Collect();

 private:
  GitQuery query_;
};

}  // namespace gitmsg

#endif  // GIT_MSG_GIT_BRANCH_ISSUE_H_
