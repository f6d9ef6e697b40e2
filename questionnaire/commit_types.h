// The fixed catalogue of commit types and the rule that picks one from an
// answer.
#ifndef GIT_MSG_QUESTIONNAIRE_COMMIT_TYPES_H_
#define GIT_MSG_QUESTIONNAIRE_COMMIT_TYPES_H_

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

// Returns the entry that a trimmed answer names, or nullptr. An answer names
// entry n when it is a decimal integer (optional '+' or '-', one or more
// digits, leading zeros allowed) whose value n is 1 to 8, or else when it
// equals an entry's Name byte for byte.
const CommitType* ChooseType(std::string_view answer);

}  // namespace gitmsg

#endif  // GIT_MSG_QUESTIONNAIRE_COMMIT_TYPES_H_
