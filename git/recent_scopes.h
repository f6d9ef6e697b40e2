// The scopes of the repository's recent commits, offered at the scope prompt:
// first those of commits that touched the paths being committed. git's
// history is the memory: nothing is kept between runs.
#ifndef GIT_MSG_GIT_RECENT_SCOPES_H_
#define GIT_MSG_GIT_RECENT_SCOPES_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "git/git_query.h"

namespace gitmsg {

// One commit of the history: its subject and the paths it touched.
struct LoggedCommit {
  std::string_view subject;
  std::vector<std::string_view> paths;
};

// Reads the output of `git log --format=%x00%s --name-only -z`, newest
// first. Views into `log`.
std::vector<LoggedCommit> ReadLog(std::string_view log);

// Reads NUL-terminated paths (`git diff --name-only -z`).
std::vector<std::string_view> ReadPaths(std::string_view paths);

// Returns the scopes of the subjects that are headers (ReadHeader in
// message/layout.h) with a scope, each once: first those of commits that
// touched one of `paths`, then the others, each group in the order of
// `commits`. A scope that is not showable (common/unicode.h: invalid UTF-8,
// controls, invisible characters) is left out.
std::vector<std::string> RankScopes(const std::vector<LoggedCommit>& commits,
                                    const std::vector<std::string_view>& paths);

// Reads the last 500 commits (subjects and paths) and the staged paths, with
// two read-only git processes started by Start and collected by Collect, so
// that git works while the person answers the type question. The staged
// paths are read without taking the index lock.
class RecentScopes {
 public:
  // Starts git log and git diff; a failure just means no scopes, or no
  // ranking.
  void Start();
  // Waits for git, 300 ms at most, and returns the scopes, ranked by the
  // staged paths and `more_paths` (the amended commit's), newest first; none
  // when git log failed, was not started or was not done in time (it is then
  // killed).
  std::vector<std::string> Collect(
      const std::vector<std::string>& more_paths = {});

  // True iff git said that nothing is staged (git diff ended with status
  // 0 and named no path); false when something is, or when git failed, was
  // not started or is still running (it is not waited for, and goes on for
  // Collect). Keeps the answer for Collect.
  // With `wait_ms`, a query still running is waited for that long first.
  bool NothingStaged(int wait_ms = 0);

 private:
  // The staged paths' answer, collected once.
  const std::optional<std::string>& Staged(int timeout_ms);

  GitQuery log_;
  GitQuery staged_;
  Once<std::optional<std::string>> staged_paths_;
};

}  // namespace gitmsg

#endif  // GIT_MSG_GIT_RECENT_SCOPES_H_
