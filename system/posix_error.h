// Turns errno values into the texts the user is shown.
#ifndef GIT_MSG_SYSTEM_POSIX_ERROR_H_
#define GIT_MSG_SYSTEM_POSIX_ERROR_H_

#include <string>
#include <string_view>

#include "common/status.h"

namespace gitmsg {

// Returns the system's reason for `err` in lower case, e.g.
// "permission denied".
std::string ErrorReason(int err);

// Returns an error reading "<op> <path>: <reason>", the path quoted as
// Quote() does (whatever a directory's name holds, nothing in it acts on a
// terminal), e.g. "open \"/tmp/git_commit_1\": permission denied". Its code
// is kNotFound for ENOENT and ENOTDIR, kExists for EEXIST, else kFailed.
Status PathError(std::string_view op, std::string_view path, int err);

}  // namespace gitmsg

#endif  // GIT_MSG_SYSTEM_POSIX_ERROR_H_
