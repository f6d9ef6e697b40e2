#include "git/recent_scopes.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <unordered_set>

#include "common/unicode.h"
#include "message/layout.h"

namespace gitmsg {
namespace {

// Enough for 500 subjects with their paths, short of a huge import among
// them; what is cut off is the oldest part.
constexpr size_t kMaxLogBytes = 2 * 1024 * 1024;
constexpr size_t kMaxStagedBytes = 1024 * 1024;
// The scopes wait no longer than this for git; a read still going then is
// dropped (git is killed).
constexpr int kMaxWaitMs = 300;

// Returns the scope of a header `subject`, or an empty view.
std::string_view ScopeOf(std::string_view subject) {
  std::optional<Header> header = ReadHeader(subject);
  return header ? header->scope : std::string_view();
}

// Splits `text` at NUL bytes; a NUL at the very end ends the last piece.
std::vector<std::string_view> SplitAtNul(std::string_view text) {
  std::vector<std::string_view> pieces;
  while (!text.empty()) {
    size_t end = text.find('\0');
    pieces.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return pieces;
}

}  // namespace

std::vector<LoggedCommit> ReadLog(std::string_view log) {
  // Each commit is an empty piece (the format's NUL), its subject, then,
  // when it touched paths, a line feed and the paths, each NUL-terminated.
  std::vector<LoggedCommit> commits;
  std::vector<std::string_view> pieces = SplitAtNul(log);
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (!pieces[i].empty() || i + 1 >= pieces.size()) continue;
    LoggedCommit& commit = commits.emplace_back();
    commit.subject = pieces[++i];
    if (i + 1 < pieces.size() && !pieces[i + 1].empty() &&
        pieces[i + 1][0] == '\n') {
      pieces[i + 1].remove_prefix(1);
      while (i + 1 < pieces.size() && !pieces[i + 1].empty()) {
        commit.paths.push_back(pieces[++i]);
      }
    }
  }
  return commits;
}

std::vector<std::string_view> ReadPaths(std::string_view paths) {
  std::vector<std::string_view> read = SplitAtNul(paths);
  read.erase(std::remove(read.begin(), read.end(), std::string_view()),
             read.end());
  return read;
}

std::vector<std::string> RankScopes(
    const std::vector<LoggedCommit>& commits,
    const std::vector<std::string_view>& paths) {
  std::unordered_set<std::string_view> touched(paths.begin(), paths.end());
  auto fits = [&touched](const LoggedCommit& commit) {
    return std::any_of(
        commit.paths.begin(), commit.paths.end(),
        [&touched](std::string_view path) { return touched.count(path) > 0; });
  };
  std::vector<std::string> scopes;
  std::unordered_set<std::string_view> taken;
  for (bool first_group : {true, false}) {
    if (first_group && touched.empty()) continue;
    for (const LoggedCommit& commit : commits) {
      if (!touched.empty() && fits(commit) != first_group) continue;
      std::string_view scope = ScopeOf(commit.subject);
      // A scope that could control the terminal or hide text is never
      // offered.
      if (scope.empty() || !IsShowable(scope)) continue;
      if (taken.insert(scope).second) scopes.emplace_back(scope);
    }
  }
  return scopes;
}

void RecentScopes::Start() {
  // In UTF-8 whatever the repository's log encoding.
  log_.Start({"log", "-n", "500", "--no-color", "--no-show-signature",
              "--encoding=UTF-8", "--format=%x00%s", "--name-only",
              "--no-renames", "-z", "--"});
  // Read-only: compares the index with HEAD, takes no lock and writes no
  // refreshed index (git status could).
  staged_.Start({"diff", "--cached", "--name-only", "--no-renames", "-z"});
}

std::vector<std::string> RecentScopes::Collect(
    const std::vector<std::string>& more_paths) {
  // Both were started together: one wait covers both.
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kMaxWaitMs);
  std::optional<std::string> log = log_.Collect(kMaxLogBytes, kMaxWaitMs);
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  const std::optional<std::string>& staged =
      Staged(static_cast<int>(std::max<long long>(0, left.count())));
  if (!log) return {};
  std::vector<std::string_view> paths;
  if (staged) paths = ReadPaths(*staged);
  paths.insert(paths.end(), more_paths.begin(), more_paths.end());
  return RankScopes(ReadLog(*log), paths);
}

const std::optional<std::string>& RecentScopes::Staged(int timeout_ms) {
  return staged_paths_.Get(
      [&] { return staged_.Collect(kMaxStagedBytes, timeout_ms); });
}

bool RecentScopes::NothingStaged(int wait_ms) {
  // A query still running is late: no wait, and it goes on for the scopes.
  if (wait_ms == 0 && !staged_paths_.done() && !staged_.Ended()) return false;
  const std::optional<std::string>& staged =
      Staged(std::max(wait_ms, kMaxWaitMs));
  return staged && staged->empty();
}

}  // namespace gitmsg
