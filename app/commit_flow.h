// The commit flow: the six questions, the message and the git run.
#ifndef GIT_MSG_APP_COMMIT_FLOW_H_
#define GIT_MSG_APP_COMMIT_FLOW_H_

#include <ostream>
#include <string>

#include "app/exit_status.h"
#include "app/options.h"
#include "questionnaire/answer_source.h"

namespace gitmsg {

// Where the commit flow talks to the person.
struct Console {
  std::ostream& out;     // the list, prompts and git's output
  std::ostream& err;     // the line that says input ended
  bool out_is_terminal;  // git's output is then shown as it arrives
};

// Asks the questions through `in` and `console.out`, lays out the message
// and has git commit it with `options.amend` and `options.S`. Returns the
// exit status: 0 when git committed, git's own status when git refused, 1
// when git could not be run or was ended by a signal (the failure printed as
// one line on `out`), kExitInterrupted or kExitQuit when that signal was
// SIGINT or SIGQUIT, and 1 when input ended while the type, scope or subject
// was still owed (a line on `err`, git not run). When git made no commit,
// the line saying where the message is kept goes to `err`. An editor that
// waits for keys is asked to read the scopes of recent commits meanwhile; it
// offers them at the scope prompt.
int RunCommitFlow(const Options& options, AnswerSource& in,
                  const Console& console);

// What the hook says on the terminal when Ctrl-C, or SIGINT, stops it.
inline constexpr char kNothingCommitted[] =
    "git-msg: interrupted, nothing was committed";

// As git's prepare-commit-msg hook: asks the questions through `in` (no line
// is filled in), puts the message above what git wrote into
// `message_file` (PutMessage, the file replaced whole by a renamed new
// one), and says on `console.err` when a line of it starts with git's
// comment character. Returns 0 when the file holds the message, or when
// input ended before the subject (the file untouched: git goes on as
// without the hook); kExitInterrupted or kExitQuit after Ctrl-C or
// Ctrl-backslash (kNothingCommitted said), so that git aborts; 1 when the
// file could not be written (the reason said).
int RunHookFlow(const std::string& message_file, AnswerSource& in,
                const Console& console);

}  // namespace gitmsg

#endif  // GIT_MSG_APP_COMMIT_FLOW_H_
