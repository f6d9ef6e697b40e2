/*
 * Turns the checked-out branch's name into an issue reference: Start launches the git query,
 * Collect takes its output within a short wait and has IssueFromBranch look for the number.
 */
#include "app/branch_issue.h"

namespace gitmsg {
namespace {

// A branch's name is short; the issues prompt waits this long for it.
constexpr size_t kMaxBranchBytes = 4096;
constexpr int kBranchWaitMs = 100;

}  // namespace

std::optional<std::string> IssueFromBranch(std::string_view branch) {
  auto separator = [](char c) {
    return c == '/' || c == '-' || c == '_' || c == '#';
  };
  size_t start = 0;
  // After a trailing separator start equals size(), which substr still accepts. "fix/123-crash"
  // gives "fix", refused, then "123", returned as "#123".
  while (start <= branch.size()) {
    size_t end = start;
    while (end < branch.size() && !separator(branch[end])) ++end;
    std::string_view field = branch.substr(start, end - start);
    bool digits = !field.empty() && field.size() <= 7;
    for (char c : field) digits = digits && c >= '0' && c <= '9';
    if (digits) return "#" + std::string(field);
    start = end + 1;
  }
  return std::nullopt;
}

void BranchIssue::Start() {
  query_.Start({"symbolic-ref", "--quiet", "--short", "HEAD"});
}

std::optional<std::string> BranchIssue::Collect() {
  std::optional<std::string> branch =
      query_.Collect(kMaxBranchBytes, kBranchWaitMs);
  // On a detached HEAD git prints no name, so there is no issue.
  if (!branch || branch->empty() || branch->back() != '\n') return std::nullopt;
  branch->pop_back();
  return IssueFromBranch(*branch);
}

}  // namespace gitmsg
