// The fixed catalogue of commit types: what the type question lists, and
// what a message read back must name to be one of this program's.
#ifndef GIT_MSG_COMMON_COMMIT_TYPES_H_
#define GIT_MSG_COMMON_COMMIT_TYPES_H_

#include <cstddef>
#include <string_view>

namespace gitmsg {

// One entry of the catalogue.
struct CommitType {
  std::string_view Name;         // the ASCII word written into the message
  std::string_view Description;  // the Chinese explanation shown in the list
};

inline constexpr size_t kCommitTypeCount = 8;

// The catalogue, in the order it is listed; entry i is number i + 1.
extern const CommitType CommitTypes[kCommitTypeCount];

// The entries by their place in the catalogue, for what refers to one.
enum CommitTypeIndex : size_t {
  kFeatType,
  kFixType,
  kDocsType,
  kStyleType,
  kRefactorType,
  kPerfType,
  kTestType,
  kChoreType,
};

// Returns the entry whose Name is `name` byte for byte, or nullptr.
const CommitType* FindCommitType(std::string_view name);

}  // namespace gitmsg

#endif  // GIT_MSG_COMMON_COMMIT_TYPES_H_
