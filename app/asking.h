// The six questions, as both flows ask them: `git msg` (commit_flow.h)
// and git's hook (hook.h). What the questions read from git meanwhile is
// started once the type prompt is up, so that the prompt never waits.
#ifndef GIT_MSG_APP_ASKING_H_
#define GIT_MSG_APP_ASKING_H_

#include <ostream>

#include "app/options.h"
#include "common/commit.h"
#include "git/branch_issue.h"
#include "git/earlier_answers.h"
#include "git/recent_scopes.h"
#include "questionnaire/answer_source.h"

namespace gitmsg {

// Where the questions stopped.
enum class Asked {
  kAll,            // every answer is in
  kEnded,          // input ended before the type, scope or subject was given
  kInterrupted,    // Ctrl-C, Ctrl-\ or a signal from outside at the editor
  kNoRepository,   // at the editor, git found no repository
  kNothingStaged,  // at the editor, git said nothing is staged
};

// What the flow reads from git while the person answers: started once the
// type prompt is up, so that the prompt does not wait for it. A source that
// does not edit never starts it.
struct Helpers {
  RecentScopes recent;
  BranchIssue branch;
  EarlierAnswers earlier;
};

// How the questions are asked.
struct Asking {
  // `git msg`'s questions: the answers of a kept message, or of the amended
  // commit, fill the lines; outside a repository, or with nothing staged,
  // the questions stop the moment git says so: while the type or scope
  // prompt waits, or at the latest before the subject. (Not in a hook, where
  // git has rewritten the file already, found the repository and refused an
  // empty commit before.)
  bool as_git_msg = false;
  // The hook's questions: the answers of a message git refused (kept for
  // a retry) fill the lines, while HEAD has not moved.
  bool fills_refused = false;
  // Look at the body and the breaking change before an editor takes them,
  // and what an editor takes of them.
  Check body_check;
  Check breaking_check;
  Taken body_taken;
  Taken breaking_taken;
};

// The stop when nothing is staged, with the way out.
inline constexpr char kNothingStagedLine[] =
    "git-msg: 没有暂存的改动, 要提交的文件请先 git add";

// Asks the six questions through `in` into *commit. The git queries that
// serve an editor are over (collected, or killed) when it returns.
// Interrupted after the subject, *commit holds the answers so far and the
// line being typed (the answer it was typed at).
Asked AskQuestions(const Options& options, const Asking& asking,
                   AnswerSource& in, std::ostream& out, Helpers& helpers,
                   Commit* commit);

}  // namespace gitmsg

#endif  // GIT_MSG_APP_ASKING_H_
