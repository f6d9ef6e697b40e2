#include "app/commit_flow.h"

#include <signal.h>

#include <new>
#include <optional>
#include <utility>

#include "app/asking.h"
#include "common/commit.h"
#include "common/trim.h"
#include "git/git_commit.h"
#include "git/git_editor.h"
#include "git/head_files.h"
#include "git/kept_message.h"
#include "git/repository.h"
#include "message/generate_commit.h"
#include "message/read_message.h"
#include "questionnaire/questions.h"
#include "system/temp_file.h"

namespace gitmsg {
namespace {

int InputEnded(std::ostream& err) {
  err << "输入已结束, 未提交\n";
  err.flush();
  return kExitFailure;
}

// Keeps `message` (the repository's place for it when known), and says
// where on `err`, with the command that commits it as `options` asked; or,
// when no file could hold it, shows it there.
void Keep(std::string_view message, const std::optional<Repository>& repository,
          const Options& options, const EarlierAnswers& earlier,
          std::ostream& err) {
  std::string shown;
  Status kept = KeepMessage(message, repository ? &*repository : nullptr,
                            earlier.filled_from(), &shown);
  if (kept.ok()) {
    err << KeptMessageLine(shown, options.amend, options.S) << '\n';
  } else {
    ShowMessageInstead(message, err);
  }
  err.flush();
}

// The repository the queries found, when they did.
std::optional<Repository> Found(EarlierAnswers& earlier) {
  const RepositoryAnswer& answer = earlier.repository();
  if (answer.kind != RepositoryAnswer::kRepository) return std::nullopt;
  return answer.repository;
}

// The questions stopped short of the end: once type, scope and subject are
// in, what was answered is kept as a refused message is (with no process
// started), but only where a repository was seen: the queries answered for
// it, or its files are there.
void KeepAnswered(const Commit& commit, const Options& options,
                  Helpers& helpers, std::ostream& err) {
  std::optional<Repository> found = Found(helpers.earlier);
  if (!commit.Subject.empty() && (found || ReadHeadFromFiles())) {
    Keep(GenerateCommit(commit), found, options, helpers.earlier, err);
  }
}

// The questions were interrupted: what was typed is kept, and the program
// ends by the signal.
int Interrupted(AnswerSource& in, const Commit& commit, const Options& options,
                Helpers& helpers, std::ostream& err) {
  KeepAnswered(commit, options, helpers, err);
  in.EndInterrupted();
  return ExitStatusFor(in.stop()->signal);
}

}  // namespace

int RunCommitFlow(const Options& options, AnswerSource& in,
                  const Console& console) {
  std::ostream& out = console.out;
  std::ostream& err = console.err;
  Finishing finishing(in, out);
  in.UseExternalEditor(EditInGitEditor);
  if (in.edits()) {
    // A temporary directory that cannot hold the message file is found
    // before anything is typed, not after.
    TempFile probe;
    Status usable = probe.Create(AbsoluteTempDirectory());
    if (!usable.ok()) {
      finishing.Now();
      out << usable.text() << '\n';
      return kExitFailure;
    }
  }
  Commit commit;
  Helpers helpers;
  Asking asking;
  asking.as_git_msg = true;
  Asked asked = Asked::kEnded;
  try {
    asked = AskQuestions(options, asking, in, out, helpers, &commit);
  } catch (const std::bad_alloc&) {
    // Memory ran out in an answer (a piped line of any length): the
    // answers before it are kept, as on every other failure.
    finishing.Now();
    err << kOutOfMemory << '\n';
    KeepAnswered(commit, options, helpers, err);
    return kExitFailure;
  }
  finishing.Now();  // the terminal as it was found, for git and its hooks
  switch (asked) {
    case Asked::kAll:
      break;
    case Asked::kEnded:
      return InputEnded(err);
    case Asked::kInterrupted:
      return Interrupted(in, commit, options, helpers, err);
    case Asked::kNoRepository:
      err << helpers.earlier.repository().git_says << '\n';
      err.flush();
      return kExitNoRepository;
    case Asked::kNothingStaged:
      err << kNothingStagedLine << '\n';
      err.flush();
      return kExitFailure;
  }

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
  if (result.keep) {
    Keep(message, result.repository, options, helpers.earlier, err);
  }
  // Committed: what an earlier refusal kept for a retry is done with.
  if (result.made_commit) {
    std::optional<Repository> found =
        result.repository ? result.repository : Found(helpers.earlier);
    if (found) ForgetKept(*found);
  }
  if (status.ok()) return result.exit_status;
  return ExitStatusFor(status.signal());
}

}  // namespace gitmsg
