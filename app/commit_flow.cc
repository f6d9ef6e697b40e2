#include "app/commit_flow.h"

#include <signal.h>

#include <utility>

#include "app/branch_issue.h"
#include "app/earlier_answers.h"
#include "app/git_editor.h"
#include "app/recent_scopes.h"
#include "committing/generate_commit.h"
#include "committing/git_commit.h"
#include "committing/kept_message.h"
#include "committing/read_message.h"
#include "common/commit.h"
#include "questionnaire/questions.h"

namespace gitmsg {
namespace {

int InputEnded(std::ostream& out, std::ostream& err) {
  out.flush();
  err << "输入已结束, 未提交\n";
  err.flush();
  return kExitFailure;
}

// Asks the six questions into *commit. Returns false iff input ended before
// the type, scope or subject was given. The git queries that serve an editor
// are over (collected, or killed) when it returns.
bool AskQuestions(const Options& options, AnswerSource& in, std::ostream& out,
                  Commit* commit) {
  // git reads the scopes while the person picks a type; started once the
  // type prompt is up, so that the prompt does not wait for it. A source
  // that does not edit never starts it. The answers of a refused commit, or
  // of the amended one, are read the same way and fill the lines.
  RecentScopes recent;
  BranchIssue branch;
  EarlierAnswers earlier;
  in.WhenWaiting([&recent, &branch, &earlier, &options] {
    earlier.Start(options.amend);
    recent.Start();
    branch.Start();
  });
  auto filled = [&earlier](std::string MessageAnswers::*answer) -> Fill {
    return [&earlier, answer] { return earlier.Collect().*answer; };
  };
  const CommitType* type = InputType(in, out, filled(&MessageAnswers::type));
  if (type == nullptr) return false;
  commit->Type = type->Name;
  // Read when the person first asks for them: the prompt does not wait.
  auto scopes = [&recent, &earlier] {
    earlier.Collect();  // the amended commit's paths rank the scopes too
    return recent.Collect(earlier.amended_paths());
  };
  std::optional<std::string> scope =
      InputScope(in, out, scopes, filled(&MessageAnswers::scope));
  if (!scope) return false;
  commit->Scope = std::move(*scope);
  std::optional<std::string> subject =
      InputSubject(in, out, filled(&MessageAnswers::subject));
  if (!subject) return false;
  commit->Subject = std::move(*subject);
  commit->Body = InputBody(in, out, filled(&MessageAnswers::body));
  commit->BreakingChange =
      InputBreakingChange(in, out, filled(&MessageAnswers::breaking_change));
  std::optional<std::string> issue = branch.Collect();
  commit->Closes = InputCloses(
      in, out,
      issue ? std::vector<std::string>{*issue} : std::vector<std::string>{},
      filled(&MessageAnswers::closes));
  return true;
}

}  // namespace

int RunCommitFlow(const Options& options, AnswerSource& in,
                  const Console& console) {
  std::ostream& out = console.out;
  std::ostream& err = console.err;
  in.UseExternalEditor(EditInGitEditor);
  Commit commit;
  if (!AskQuestions(options, in, out, &commit)) return InputEnded(out, err);
  in.Finished();  // the terminal as it was found, for git and its hooks

  std::string message = GenerateCommit(commit);
  commit = Commit();  // the answers are in the message now; free them
  GitCommitRequest request;
  request.amend = options.amend;
  request.sign = options.S;
  request.show_as_it_arrives = console.out_is_terminal;
  GitCommitResult result;
  Status status = GitCommit(message, request, out, &result);
  if (!status.ok()) {
    out << status.text() << '\n';
    out.flush();
  }
  if (!result.kept_at.empty()) {
    err << KeptMessageLine(result.kept_at) << '\n';
    err.flush();
  }
  if (status.ok()) return result.exit_status;
  if (result.signal == SIGINT) return kExitInterrupted;
  if (result.signal == SIGQUIT) return kExitQuit;
  return kExitFailure;
}

}  // namespace gitmsg
