// Has git record a commit with a message.
#ifndef GIT_MSG_GIT_GIT_COMMIT_H_
#define GIT_MSG_GIT_GIT_COMMIT_H_

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "git/repository.h"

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
  // git made a commit: it exited with status 0, or HEAD moved while it ran
  // to a commit on top of the one it named before (a hook or Ctrl-C may end
  // git after it committed).
  bool made_commit = false;
  // git ran, reached a repository, and made no commit: the message is to be
  // kept (kept_message.h), in `repository` when it is known.
  bool keep = false;
  std::optional<Repository> repository;
};

// The environment entries git runs with besides this program's own: the
// caller's GIT_CONFIG_PARAMETERS with 'i18n.commitencoding'='UTF-8' added
// last (the message is UTF-8, whatever the repository's configuration
// says; the last entry wins over a caller's `git -c`), and, at a terminal,
// GPG_TTY naming it when it is not set, so that gpg can ask for a key's
// passphrase there.
std::vector<std::string> GitEnvironment();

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
// or written, or git could not be run or was ended by a signal (then its
// code is kInterrupted, with that signal); git's output is then not printed,
// unless it was being shown as it arrived. HEAD is read from the repository's
// files (ReadHeadFromFiles) the moment before git starts. After a run that made
// no commit as far as its status tells (a non-zero status, or ended by a
// signal), a read-only query asks git where the repository is and what HEAD
// names now. No repository seen (git says there is none, or cannot say and
// no files were found before): nothing is to be kept. HEAD moved in the
// same git directory to a commit whose first parent is HEAD before (a root
// commit on an unborn branch; amending, with the parents of the commit it
// replaced) and whose header is the message's first line: git made the
// commit. Otherwise result->keep. A hook that itself commits on top of HEAD
// with the same header and then fails cannot be told from git.
Status GitCommit(std::string_view message, const GitCommitRequest& request,
                 std::ostream& out, GitCommitResult* result);

}  // namespace gitmsg

#endif  // GIT_MSG_GIT_GIT_COMMIT_H_
