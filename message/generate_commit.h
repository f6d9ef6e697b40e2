// Lays the answers out as a commit message.
#ifndef GIT_MSG_MESSAGE_GENERATE_COMMIT_H_
#define GIT_MSG_MESSAGE_GENERATE_COMMIT_H_

#include <string>

#include "common/commit.h"

namespace gitmsg {

// Returns "type(scope): subject\n\n" ("type(scope)!: subject\n\n" when
// marked Breaking), then "body\n\n" when there is a body,
// "BREAKING CHANGE: text\n\n" when there is one, and "Closes fix text" (no
// line end) when issues are closed. Answers are copied byte for byte.
std::string GenerateCommit(const Commit& commit);

}  // namespace gitmsg

#endif  // GIT_MSG_MESSAGE_GENERATE_COMMIT_H_
