#include "git/branch_issue.h"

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
  auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // The number of digits, 1 to 7, that stand alone at `at`; 0 when not.
  auto number = [&](size_t at) -> size_t {
    size_t end = at;
    while (end < branch.size() && digit(branch[end])) ++end;
    if (end == at || end - at > 7) return 0;
    if (end < branch.size() && !separator(branch[end])) return 0;
    return end - at;
  };
  size_t start = 0;
  while (start <= branch.size()) {
    // A tracker's key, as trackers write it: "PROJ-123" (GitHub's "GH-45"
    // is "#45").
    size_t key_end = start;
    while (key_end < branch.size() &&
           (upper(branch[key_end]) ||
            (key_end > start && digit(branch[key_end])))) {
      ++key_end;
    }
    if (key_end - start >= 2 && key_end < branch.size() &&
        branch[key_end] == '-' &&
        branch.substr(start, key_end - start) != "GH") {
      if (size_t digits = number(key_end + 1)) {
        return std::string(branch.substr(start, key_end + 1 + digits - start));
      }
    }
    size_t end = start;
    while (end < branch.size() && !separator(branch[end])) ++end;
    std::string_view field = branch.substr(start, end - start);
    if (!field.empty() && number(start) == field.size()) {
      return "#" + std::string(field);
    }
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
  if (!branch || branch->empty() || branch->back() != '\n') return std::nullopt;
  branch->pop_back();
  return IssueFromBranch(*branch);
}

}  // namespace gitmsg
