// Running a program found through PATH and collecting what it prints.
#ifndef GIT_MSG_COMMITTING_SUBPROCESS_H_
#define GIT_MSG_COMMITTING_SUBPROCESS_H_

#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

namespace gitmsg {

// Finds `program` in the directories of $PATH, in order. Only absolute
// entries count: a program in "", "." or another relative directory would be
// one planted in the tree being worked on. A match is a file, not a
// directory, that may be executed. On success stores its path in *path.
// Errors read `exec: "<program>": executable file not found in $PATH`, or
// `exec: "<program>": cannot run executable found relative to current
// directory` when only a relative entry holds it.
Status LookPath(std::string_view program, std::string* path);

// Returns the text for a child ended by `sig`: "signal: interrupt", ...,
// or "signal N" for a signal without a common name.
std::string SignalText(int sig);

// Runs `program` (found by LookPath) with `args` after its name, in the
// current directory and environment, with standard input on /dev/null and
// standard output and standard error both feeding *output, in the order they
// are written. Waits for it to end without a time limit, ignoring SIGINT and
// SIGQUIT meanwhile so that Ctrl-C ends only the child. The child starts with
// an empty signal mask and default dispositions.
//
// Returns ok once the program has run to its end, with its exit status in
// *exit_status. Returns an error if it could not be found or started
// (`exec: "<program>": <reason>`), was ended by a signal (SignalText), or
// could not be waited for.
Status RunCaptured(std::string_view program,
                   const std::vector<std::string>& args, std::string* output,
                   int* exit_status);

}  // namespace gitmsg

#endif  // GIT_MSG_COMMITTING_SUBPROCESS_H_
