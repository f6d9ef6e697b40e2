// Has git record a commit with a message.
#ifndef GIT_MSG_COMMITTING_GIT_COMMIT_H_
#define GIT_MSG_COMMITTING_GIT_COMMIT_H_

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

namespace gitmsg {

// How git is to commit, and how its output is shown.
struct GitCommitRequest {
  bool amend = false;  // "--amend": replace the previous commit
  bool sign = false;   // "-S": sign the commit
  // Print git's output while git runs (at a terminal), rather than once it
  // has ended.
  bool show_as_it_arrives = false;
};

// Returns git's arguments: "commit", then "--amend" and "-S" when asked for,
// then "-F" and `message_path`.
std::vector<std::string> GitCommitArgs(const GitCommitRequest& request,
                                       const std::string& message_path);

// What became of a git run.
struct GitCommitResult {
  int exit_status = -1;  // git's exit status, when it ran to its end
  int signal = 0;        // the signal that ended git, or 0
  // Where the message was kept when git reached the repository and made no
  // commit (see kept_message.h); empty when it was not kept.
  std::string kept_at;
};

// Writes `message` to a new private file in AbsoluteTempDirectory(), runs
// `git commit [--amend] [-S] -F <file>` and prints git's output (stdout and
// stderr as they came), trimmed, and one line feed on `out`. With
// `show_as_it_arrives` the output is printed while git runs; otherwise once
// git has ended, and then a very long output is shortened to its first and
// last 4 MiB with a marker line between (BoundedOutput). The file is closed
// and deleted before this returns. While git runs, SIGINT and SIGQUIT are
// ignored here, so that Ctrl-C at the terminal ends git and its hooks, and
// this program lives on to clean up and report.
//
// Returns ok when git ran to its end, committed or not, with its exit status
// in result->exit_status. Returns an error when the file could not be made
// or written, or git could not be run or was ended by a signal (then in
// result->signal); git's output is then not printed, unless it was being
// shown as it arrived. When git ran and made no commit (a non-zero status,
// or ended by a signal), the message is kept (KeepMessage) and
// result->kept_at says where.
Status GitCommit(std::string_view message, const GitCommitRequest& request,
                 std::ostream& out, GitCommitResult* result);

}  // namespace gitmsg

#endif  // GIT_MSG_COMMITTING_GIT_COMMIT_H_
