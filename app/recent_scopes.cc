#include "app/recent_scopes.h"

#include <algorithm>

#include "common/unicode.h"

namespace gitmsg {
namespace {

constexpr size_t kMaxLogBytes = 1024 * 1024;
// The scope prompt waits no longer than this for the history; a read still
// going then is dropped (git is killed), and no scopes are offered.
constexpr int kMaxWaitMs = 100;

// Returns the scope in `subject`, or an empty view.
std::string_view ScopeOf(std::string_view subject) {
  size_t open = subject.find('(');
  if (open == 0 || open == std::string_view::npos) return {};
  for (char c : subject.substr(0, open)) {
    if (c == ' ' || c == '\t' || c == ':' || c == ')') return {};
  }
  size_t close = subject.find(')', open + 1);
  if (close == std::string_view::npos || close == open + 1) return {};
  std::string_view rest = subject.substr(close + 1);
  if (!rest.empty() && rest[0] == '!') rest.remove_prefix(1);
  if (rest.substr(0, 2) != ": ") return {};
  return subject.substr(open + 1, close - open - 1);
}

}  // namespace

std::vector<std::string> ScopesFromSubjects(std::string_view subjects) {
  std::vector<std::string> scopes;
  while (!subjects.empty()) {
    size_t end = subjects.find('\n');
    std::string_view line = subjects.substr(0, end);
    subjects = end == std::string_view::npos ? std::string_view()
                                             : subjects.substr(end + 1);
    std::string_view scope = ScopeOf(line);
    // A scope that could control the terminal or hide text is never offered.
    if (scope.empty() || !IsShowable(scope)) continue;
    if (std::find(scopes.begin(), scopes.end(), scope) == scopes.end()) {
      scopes.emplace_back(scope);
    }
  }
  return scopes;
}

void RecentScopes::Start() {
  // In UTF-8 whatever the repository's log encoding.
  log_.Start({"log", "-n", "500", "--no-color", "--no-show-signature",
              "--encoding=UTF-8", "--format=%s", "--"});
}

std::vector<std::string> RecentScopes::Collect() {
  std::optional<std::string> subjects = log_.Collect(kMaxLogBytes, kMaxWaitMs);
  if (!subjects) return {};
  return ScopesFromSubjects(*subjects);
}

}  // namespace gitmsg
