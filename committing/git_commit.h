// Has git record a commit with a message.
#ifndef GIT_MSG_COMMITTING_GIT_COMMIT_H_
#define GIT_MSG_COMMITTING_GIT_COMMIT_H_

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

namespace gitmsg {

// Returns git's arguments: "commit", then "--amend" and "-S" when asked for,
// then "-F" and `message_path`.
std::vector<std::string> GitCommitArgs(bool amend, bool sign,
                                       const std::string& message_path);

// Writes `message` to a new private file in TempDirectory(), runs
// `git commit [--amend] [-S] -F <file>` and, once git has ended, prints its
// output (stdout and stderr as they came), trimmed, and one line feed on
// `out`. The file is closed and deleted before this returns.
//
// Returns ok when git ran to its end, committed or not, and stores git's
// exit status in *git_status. Returns an error, printing nothing, when the
// file could not be made or written, or git could not be run or was ended by
// a signal.
Status GitCommit(std::string_view message, bool amend, bool sign,
                 std::ostream& out, int* git_status);

}  // namespace gitmsg

#endif  // GIT_MSG_COMMITTING_GIT_COMMIT_H_
