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

}  // namespace gitmsg

#endif  // GIT_MSG_APP_COMMIT_FLOW_H_
