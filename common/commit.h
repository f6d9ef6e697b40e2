// The record of one run's answers: filled from the questions, laid out by
// GenerateCommit.
#ifndef GIT_MSG_COMMON_COMMIT_H_
#define GIT_MSG_COMMON_COMMIT_H_

#include <optional>
#include <string>
#include <string_view>

namespace gitmsg {

// The answers of one run. Scope and Subject are never empty; an optional text
// is either absent or non-empty.
struct Commit {
  std::string_view Type;  // the type's name: a word of fixed text
  std::string Scope;
  // The header marks the change as breaking: "type(scope)!: subject".
  bool Breaking = false;
  std::string Subject;
  std::optional<std::string> Body;
  std::optional<std::string> BreakingChange;
  std::optional<std::string> Closes;
};

}  // namespace gitmsg

#endif  // GIT_MSG_COMMON_COMMIT_H_
