// The commit flow: the six questions, the message and the git run.
#ifndef GIT_MSG_APP_COMMIT_FLOW_H_
#define GIT_MSG_APP_COMMIT_FLOW_H_

#include <ostream>

#include "app/exit_status.h"
#include "app/options.h"
#include "questionnaire/answer_source.h"

namespace gitmsg {

// Asks the questions through `in` and `out`, lays out the message and has git
// commit it with `options.amend` and `options.S`. Returns the exit status: 0
// when git committed, git's own status when git refused, 1 when git could not
// be run (its failure printed as one line on `out`) or when input ended while
// the type, scope or subject was still owed (a line on `err`, git not run).
// When `out` is a terminal (`out_is_terminal`), git's output is shown as it
// arrives. When `in` edits answers (`editing`), the scopes of recent commits
// are offered at the scope prompt.
int RunCommitFlow(const Options& options, AnswerSource& in, std::ostream& out,
                  std::ostream& err, bool out_is_terminal, bool editing);

}  // namespace gitmsg

#endif  // GIT_MSG_APP_COMMIT_FLOW_H_
