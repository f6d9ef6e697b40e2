// Read-only git queries whose answers the program uses (the history, where
// the repository keeps things): git started, then its output collected,
// bounded in size.
#ifndef GIT_MSG_GIT_GIT_QUERY_H_
#define GIT_MSG_GIT_GIT_QUERY_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/process.h"

namespace gitmsg {

// How long a query that the program waits for (git's settings, its
// editor, what HEAD is after a run) may take before it is given up.
inline constexpr int kGitQueryTimeoutMs = 2000;

class GitQuery {
 public:
  // Starts `git <args>`. A git that cannot be started only means no answer.
  void Start(const std::vector<std::string>& args);

  // True iff git has ended, so that Collect would not wait.
  bool Ended() const { return git_.Exited(); }

  // Waits for git, up to `timeout_ms` (no limit when negative), and returns
  // the first `max_bytes` of its output (the rest is read and dropped) when
  // it exited with status 0; nullopt when it was not started, failed, was
  // ended by a signal or ran out of time (then it is killed and reaped).
  std::optional<std::string> Collect(size_t max_bytes, int timeout_ms = -1);

  // As Collect, but also when git exited with another status: its exit
  // status and output (standard output and error as they came).
  struct Answer {
    int exit_status;
    std::string output;
  };
  std::optional<Answer> CollectAnswer(size_t max_bytes, int timeout_ms = -1);

 private:
  Process git_;
};

// What a query gives, worked out from its answer once: the first Get runs
// `work` (which waits for git and reads what it said), later ones return
// the same value without asking git again.
template <typename T>
class Once {
 public:
  template <typename Work>
  const T& Get(Work work) {
    if (!done_) {
      value_ = work();
      done_ = true;
    }
    return value_;
  }
  // True iff Get has worked the value out.
  bool done() const { return done_; }

 private:
  bool done_ = false;
  T value_{};
};

// The arguments of `git log` that print HEAD's message as git keeps it, in
// UTF-8 whatever the repository's log encoding.
std::vector<std::string> HeadMessageArgs();

// Start and Collect in one.
std::optional<std::string> RunGitQuery(const std::vector<std::string>& args,
                                       size_t max_bytes, int timeout_ms = -1);

// Start and CollectAnswer in one.
std::optional<GitQuery::Answer> RunGitQueryAnswer(
    const std::vector<std::string>& args, size_t max_bytes,
    int timeout_ms = -1);

}  // namespace gitmsg

#endif  // GIT_MSG_GIT_GIT_QUERY_H_
