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

// Asks the questions through `in`, lays out the message and has git commit
// it with `options.amend` and `options.S`. Returns the exit status
// (exit_status.h):
// - 0 when git committed, git's own status when it refused;
// - 1 when git could not be run or was ended by a signal (the failure on
//   one line of `out`), when input ended before the type, scope or subject
//   (a line on `err`, git not run), or when nothing is staged (at a
//   terminal, the moment git says so: see AskQuestions);
// - kExitNoRepository (128) outside a repository (at a terminal, likewise;
//   git's line on `err`);
// - kExitInterrupted or kExitQuit when SIGINT or SIGQUIT stopped the
//   questions or git.
// When git made no commit, the line saying where the message is kept goes
// to `err`.
int RunCommitFlow(const Options& options, AnswerSource& in,
                  const Console& console);

}  // namespace gitmsg

#endif  // GIT_MSG_APP_COMMIT_FLOW_H_
