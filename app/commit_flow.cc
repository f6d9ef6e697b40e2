#include "app/commit_flow.h"

#include <utility>

#include "app/recent_scopes.h"
#include "committing/generate_commit.h"
#include "committing/git_commit.h"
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

}  // namespace

int RunCommitFlow(const Options& options, AnswerSource& in,
                  const Console& console) {
  std::ostream& out = console.out;
  std::ostream& err = console.err;
  // git reads the scopes while the person picks a type; started once the
  // type prompt is up, so that the prompt does not wait for it. A source
  // that does not edit never starts it.
  RecentScopes recent;
  in.WhenWaiting([&recent] { recent.Start(); });
  Commit commit;
  const CommitType* type = InputType(in, out);
  if (type == nullptr) return InputEnded(out, err);
  commit.Type = type->Name;
  std::optional<std::string> scope = InputScope(in, out, recent.Collect());
  if (!scope) return InputEnded(out, err);
  commit.Scope = std::move(*scope);
  std::optional<std::string> subject = InputSubject(in, out);
  if (!subject) return InputEnded(out, err);
  commit.Subject = std::move(*subject);
  commit.Body = InputBody(in, out);
  commit.BreakingChange = InputBreakingChange(in, out);
  commit.Closes = InputCloses(in, out);

  std::string message = GenerateCommit(commit);
  commit = Commit();  // the answers are in the message now; free them
  int git_status = kExitFailure;
  GitCommitRequest request;
  request.amend = options.amend;
  request.sign = options.S;
  request.show_as_it_arrives = console.out_is_terminal;
  Status status = GitCommit(message, request, out, &git_status);
  if (!status.ok()) {
    out << status.text() << '\n';
    out.flush();
    return kExitFailure;
  }
  return git_status;
}

}  // namespace gitmsg
