// The rule that picks a commit type of the catalogue from an answer.
#ifndef GIT_MSG_QUESTIONNAIRE_TYPE_CHOICE_H_
#define GIT_MSG_QUESTIONNAIRE_TYPE_CHOICE_H_

#include <string_view>

#include "common/commit_types.h"

namespace gitmsg {

// Returns the entry that a trimmed answer names, or nullptr. An answer names
// entry n when it is a decimal integer (optional '+' or '-', one or more
// digits, leading zeros allowed) whose value n is 1 to 8, or else when it
// equals an entry's Name byte for byte.
const CommitType* ChooseType(std::string_view answer);

// A type chosen, and whether the answer marked the change as breaking.
struct TypeChoice {
  const CommitType* type = nullptr;  // nullptr: no type named
  bool breaking = false;
};

// As ChooseType; where `marks` is allowed, a name or number followed by one
// "!" ("feat!", "1!") also chooses that type, marked breaking: the header
// then reads "type(scope)!: subject".
TypeChoice ChooseMarkedType(std::string_view answer, bool marks);

}  // namespace gitmsg

#endif  // GIT_MSG_QUESTIONNAIRE_TYPE_CHOICE_H_
