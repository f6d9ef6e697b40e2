#include "app/commit_flow.h"

#include <signal.h>
#include <sys/stat.h>

#include <optional>
#include <utility>

#include "app/branch_issue.h"
#include "app/earlier_answers.h"
#include "app/git_editor.h"
#include "app/recent_scopes.h"
#include "committing/generate_commit.h"
#include "committing/git_commit.h"
#include "committing/kept_message.h"
#include "committing/message_file.h"
#include "committing/read_message.h"
#include "committing/repository.h"
#include "common/commit.h"
#include "common/quote.h"
#include "common/trim.h"
#include "questionnaire/questions.h"
#include "system/temp_file.h"

namespace gitmsg {
namespace {

int InputEnded(std::ostream& out, std::ostream& err) {
  out.flush();
  err << "输入已结束, 未提交\n";
  err.flush();
  return kExitFailure;
}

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

// The line shown under an answer some of whose lines start with git's
// comment text; "" when none does.
std::string DroppedLinesWarning(std::string_view answer,
                                const std::string& comment) {
  if (CommentedLines(answer, comment) == 0) return "";
  return "git-msg: git drops the lines that start with " + Quote(comment) +
         " when the message is edited; change them, or press Enter again to "
         "keep them";
}

// What git says when nothing is staged, with the way out.
constexpr char kNothingStagedLine[] =
    "no changes added to commit (use \"git add\" first)";

// True iff a commit now would be git's "nothing to commit": git said that
// nothing is staged, and no merge, cherry-pick or revert that may commit
// as it is is in progress.
bool NothingToCommit(Helpers& helpers) {
  const RepositoryAnswer& answer = helpers.earlier.repository();
  if (answer.kind != RepositoryAnswer::kRepository) return false;
  if (!helpers.recent.NothingStaged()) return false;
  const std::string& git_dir = answer.repository.git_dir;
  for (const char* name : {"MERGE_HEAD", "CHERRY_PICK_HEAD", "REVERT_HEAD"}) {
    struct stat st;
    if (lstat((git_dir + "/" + name).c_str(), &st) == 0) return false;
  }
  return true;
}

// The line being typed when the questions were interrupted, as an optional
// answer: trimmed, absent when blank.
std::optional<std::string> Unfinished(const AnswerSource& in) {
  std::string_view text = TrimSpace(in.unfinished());
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

// Asks the six questions into *commit. The git queries that serve an
// editor are over (collected, or killed) when it returns. Interrupted after
// the subject, *commit holds the answers so far and the line being typed.
// How the questions are asked.
struct Asking {
  // The answers of a kept message, or of the amended commit, fill the
  // lines, and with nothing staged the questions stop after the type (not
  // in a hook, where git has rewritten the file already and has refused an
  // empty commit before).
  bool fills = false;
  // Look at the body and the breaking change before an editor takes them.
  Check body_check;
  Check breaking_check;
};

// Asks the six questions into *commit.
Asked AskQuestions(const Options& options, const Asking& asking,
                   AnswerSource& in, std::ostream& out, Helpers& helpers,
                   Commit* commit) {
  const bool fills = asking.fills;
  EarlierAnswers& earlier = helpers.earlier;
  in.WhenWaiting([&helpers, &options, fills] {
    if (fills) helpers.earlier.Start(options.amend);
    helpers.recent.Start();
    helpers.branch.Start();
  });
  auto filled = [&earlier, fills](std::string MessageAnswers::*answer) -> Fill {
    if (!fills) return {};
    return [&earlier, answer] { return earlier.Collect().*answer; };
  };
  auto stopped = [&in] {
    return in.interrupted() != 0 ? Asked::kInterrupted : Asked::kEnded;
  };
  const CommitType* type =
      InputType(in, out, filled(&MessageAnswers::type), &commit->Breaking);
  if (type == nullptr) return stopped();
  commit->Type = type->Name;
  // Outside a repository, the rest would be asked for nothing.
  if (in.edits() &&
      earlier.repository().kind == RepositoryAnswer::kNoRepository) {
    return Asked::kNoRepository;
  }
  // And with nothing staged, git would refuse the rest.
  if (in.edits() && fills && !options.amend && NothingToCommit(helpers)) {
    return Asked::kNothingStaged;
  }
  // Read when the person first asks for them: the prompt does not wait.
  auto scopes = [&helpers] {
    helpers.earlier.Collect();  // the amended commit's paths rank them too
    return helpers.recent.Collect(helpers.earlier.amended_paths());
  };
  std::optional<std::string> scope =
      InputScope(in, out, scopes, filled(&MessageAnswers::scope));
  if (!scope) return stopped();
  commit->Scope = std::move(*scope);
  std::optional<std::string> subject =
      InputSubject(in, out, filled(&MessageAnswers::subject));
  if (!subject) return stopped();
  commit->Subject = std::move(*subject);
  commit->Body =
      InputBody(in, out, filled(&MessageAnswers::body), asking.body_check);
  if (in.interrupted()) {
    commit->Body = Unfinished(in);
    return Asked::kInterrupted;
  }
  commit->BreakingChange = InputBreakingChange(
      in, out, filled(&MessageAnswers::breaking_change), asking.breaking_check);
  if (in.interrupted()) {
    commit->BreakingChange = Unfinished(in);
    return Asked::kInterrupted;
  }
  std::optional<std::string> issue = helpers.branch.Collect();
  commit->Closes = InputCloses(
      in, out,
      issue ? std::vector<std::string>{*issue} : std::vector<std::string>{},
      filled(&MessageAnswers::closes));
  if (in.interrupted()) {
    commit->Closes = Unfinished(in);
    return Asked::kInterrupted;
  }
  return Asked::kAll;
}

// Keeps `message` (the repository's place for it when known), and says
// where on `err`; or, when no file could hold it, shows it there.
void Keep(std::string_view message, const std::optional<Repository>& repository,
          const EarlierAnswers& earlier, std::ostream& err) {
  std::string shown;
  Status kept = KeepMessage(message, repository ? &*repository : nullptr,
                            earlier.filled_from(), &shown);
  if (kept.ok()) {
    err << KeptMessageLine(shown) << '\n';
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

// The questions were interrupted: once type, scope and subject are in, what
// was typed is kept as a refused message is (with no process started), and
// the program ends by the signal.
int Interrupted(AnswerSource& in, const Commit& commit, Helpers& helpers,
                std::ostream& out, std::ostream& err) {
  in.Finished();
  out.flush();
  // Kept only where a repository was seen: the queries answered for it, or
  // its files are there.
  std::optional<Repository> found = Found(helpers.earlier);
  if (!commit.Subject.empty() && (found || ReadHeadFromFiles())) {
    Keep(GenerateCommit(commit), found, helpers.earlier, err);
  }
  int sig = in.interrupted();
  in.EndInterrupted();
  return sig == SIGQUIT ? kExitQuit : kExitInterrupted;
}

}  // namespace

int RunCommitFlow(const Options& options, AnswerSource& in,
                  const Console& console) {
  std::ostream& out = console.out;
  std::ostream& err = console.err;
  in.UseExternalEditor(EditInGitEditor);
  if (in.edits()) {
    // A temporary directory that cannot hold the message file is found
    // before anything is typed, not after.
    TempFile probe;
    Status usable = probe.Create(AbsoluteTempDirectory());
    if (!usable.ok()) {
      in.Finished();
      out << usable.text() << '\n';
      out.flush();
      return kExitFailure;
    }
  }
  Commit commit;
  Helpers helpers;
  Asking asking;
  asking.fills = true;
  switch (AskQuestions(options, asking, in, out, helpers, &commit)) {
    case Asked::kAll:
      break;
    case Asked::kEnded:
      return InputEnded(out, err);
    case Asked::kInterrupted:
      return Interrupted(in, commit, helpers, out, err);
    case Asked::kNoRepository:
      in.Finished();
      out.flush();
      err << helpers.earlier.repository().git_says << '\n';
      err.flush();
      return kExitNoRepository;
    case Asked::kNothingStaged:
      in.Finished();
      out.flush();
      err << kNothingStagedLine << '\n';
      err.flush();
      return kExitFailure;
  }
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
  if (result.keep) Keep(message, result.repository, helpers.earlier, err);
  if (status.ok()) return result.exit_status;
  if (result.signal == SIGINT) return kExitInterrupted;
  if (result.signal == SIGQUIT) return kExitQuit;
  return kExitFailure;
}

int RunHookFlow(const std::string& message_file, AnswerSource& in,
                const Console& console) {
  std::ostream& out = console.out;
  std::ostream& err = console.err;
  in.UseExternalEditor(EditInGitEditor);
  // How git wrote the file (its comment text, the template, the sign-off),
  // known before the questions: a line git would drop is pointed out as it
  // is typed.
  std::optional<std::string> head = ReadMessageFileHead(message_file);
  GitsWay way = LearnGitsWay(head ? *head : "");
  Asking asking;
  asking.body_check = [&way](const std::string& body) {
    return DroppedLinesWarning(body, way.comment);
  };
  asking.breaking_check = [&way](const std::string& note) {
    // The first line follows "BREAKING CHANGE: ".
    size_t end = note.find('\n');
    if (end == std::string::npos) return std::string();
    return DroppedLinesWarning(note.substr(end + 1), way.comment);
  };
  Commit commit;
  Helpers helpers;
  switch (AskQuestions(Options(), asking, in, out, helpers, &commit)) {
    case Asked::kAll:
      break;
    case Asked::kEnded:
    case Asked::kNoRepository:
    case Asked::kNothingStaged:
      // git goes on as if there were no hook.
      in.Finished();
      out.flush();
      return kExitOk;
    case Asked::kInterrupted: {
      in.Finished();
      out.flush();
      err << kNothingCommitted << '\n';
      err.flush();
      int sig = in.interrupted();
      in.EndInterrupted();  // returns for the keys
      return sig == SIGQUIT ? kExitQuit : kExitInterrupted;
    }
  }
  in.Finished();
  out.flush();
  std::string message = GenerateCommit(commit);
  Status written = WriteMessageFile(message_file, message, way);
  if (!written.ok()) {
    err << "git-msg: " << written.text() << '\n';
    err.flush();
    return kExitFailure;
  }
  if (size_t lines = CommentedLines(message, way.comment)) {
    err << "git-msg: " << lines
        << (lines == 1 ? " line of the message starts"
                       : " lines of the message start")
        << " with " << Quote(way.comment)
        << "; git drops such lines when the message is edited\n";
    err.flush();
  }
  return kExitOk;
}

}  // namespace gitmsg
