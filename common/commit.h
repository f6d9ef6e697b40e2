// The records that the questionnaire fills and the committing side reads.
#ifndef GIT_MSG_COMMON_COMMIT_H_
#define GIT_MSG_COMMON_COMMIT_H_

#include <optional>
#include <string>
#include <string_view>

namespace gitmsg {

// One entry of the fixed catalogue of commit types.
struct CommitType {
  std::string_view Name;         // the ASCII word written into the message
  std::string_view Description;  // the Chinese explanation shown in the list
};

// The answers of one run. Scope and Subject are never empty; an optional text
// is either absent or non-empty.
struct Commit {
  const CommitType* Type = nullptr;  // points into the catalogue
  std::string Scope;
  std::string Subject;
  std::optional<std::string> Body;
  std::optional<std::string> BreakingChange;
  std::optional<std::string> Closes;
};

}  // namespace gitmsg

#endif  // GIT_MSG_COMMON_COMMIT_H_
