#include "app/asking.h"

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/trim.h"
#include "git/repository.h"
#include "message/check.h"
#include "message/layout.h"
#include "message/read_message.h"
#include "questionnaire/questions.h"

namespace gitmsg {
namespace {

// The read that interrupted the questions, or nullptr.
const Reading* Interruption(const AnswerSource& in) {
  const std::optional<Reading>& stop = in.stop();
  return stop && stop->kind == Reading::kInterrupted ? &*stop : nullptr;
}

// The line being typed when the questions were interrupted, as an optional
// answer: trimmed, absent when blank.
std::optional<std::string> Unfinished(const Reading& interruption) {
  std::string_view text = TrimSpace(interruption.line);
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

// True iff a commit now would be git's "nothing to commit": git said that
// nothing is staged (waiting up to `wait_ms` for it to say), and no merge,
// cherry-pick or revert that may commit as it is is in progress.
bool NothingToCommit(Helpers& helpers, int wait_ms = 0) {
  const RepositoryAnswer& answer = helpers.earlier.repository();
  if (answer.kind != RepositoryAnswer::kRepository) return false;
  if (!helpers.recent.NothingStaged(wait_ms)) return false;
  const std::string& git_dir = answer.repository.git_dir;
  for (const char* name : {"MERGE_HEAD", "CHERRY_PICK_HEAD", "REVERT_HEAD"}) {
    struct stat st;
    if (lstat((git_dir + "/" + name).c_str(), &st) == 0) return false;
  }
  return true;
}

}  // namespace

Asked AskQuestions(const Options& options, const Asking& asking,
                   AnswerSource& in, std::ostream& out, Helpers& helpers,
                   Commit* commit) {
  const bool fills = asking.as_git_msg || asking.fills_refused;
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
  // At a terminal, `git msg` stops the moment git says there is nothing to
  // ask for: outside a repository the rest would be asked for nothing, and
  // with nothing staged git would refuse it. Looked at while a prompt
  // waits, without waiting for git; else git is waited for (`staged_ms`
  // for the staged paths).
  const bool stops = in.edits() && asking.as_git_msg;
  auto nothing_to_ask = [&](bool wait, int staged_ms) -> std::optional<Asked> {
    if (!stops || (!wait && !earlier.RepositoryKnown())) return std::nullopt;
    if (earlier.repository().kind == RepositoryAnswer::kNoRepository) {
      return Asked::kNoRepository;
    }
    if (!options.amend && NothingToCommit(helpers, staged_ms)) {
      return Asked::kNothingStaged;
    }
    return std::nullopt;
  };
  std::optional<Asked> known;
  std::function<bool()> stop_when;
  if (stops) {
    stop_when = [&] {
      known = nothing_to_ask(false, 0);
      return known.has_value();
    };
  }
  auto stopped = [&in, &known] {
    if (in.stop() && in.stop()->kind == Reading::kStopped && known) {
      return *known;
    }
    return Interruption(in) ? Asked::kInterrupted : Asked::kEnded;
  };
  const CommitType* type = InputType(in, out, filled(&MessageAnswers::type),
                                     &commit->Breaking, stop_when);
  if (type == nullptr) return stopped();
  commit->Type = type->Name;
  // The type typed ahead of git's answer: the repository is waited for
  // now; the staged paths only if git has answered.
  if (std::optional<Asked> nothing = nothing_to_ask(true, 0)) return *nothing;
  // Read when the person first asks for them: the prompt does not wait.
  auto scopes = [&helpers] {
    helpers.earlier.Collect();  // the amended commit's paths rank them too
    return helpers.recent.Collect(helpers.earlier.amended_paths());
  };
  std::optional<std::string> scope = InputScope(
      in, out, scopes, filled(&MessageAnswers::scope),
      [](const std::string& scope) -> std::string {
        return ScopeReadsBack(scope) ? "" : kScopeCutShort;
      },
      // The header's part past its columns is marked: after
      // "type(" here, after "type(scope)!: " at the subject.
      kHeaderColumns - HeaderWidth(commit->Type) - 1, stop_when);
  if (!scope) return stopped();
  commit->Scope = std::move(*scope);
  // At the latest before the subject: git's answer, waited for.
  if (std::optional<Asked> nothing = nothing_to_ask(true, kGitQueryTimeoutMs)) {
    return *nothing;
  }
  std::string before;
  AppendHeader(commit->Type, commit->Scope, commit->Breaking, "", &before);
  std::optional<std::string> subject =
      InputSubject(in, out, filled(&MessageAnswers::subject),
                   kHeaderColumns - HeaderWidth(before));
  if (!subject) return stopped();
  commit->Subject = std::move(*subject);
  // A footer started and not finished is pointed out, as the commit-msg
  // check would refuse it; then what the flow looks for.
  auto footers = [](const Check& then) -> Check {
    return [then](const std::string& text) {
      std::string said = FooterProblem(text);
      return !said.empty() || !then ? said : then(text);
    };
  };
  commit->Body = InputBody(in, out, filled(&MessageAnswers::body),
                           footers(asking.body_check), asking.body_taken);
  if (const Reading* interruption = Interruption(in)) {
    commit->Body = Unfinished(*interruption);
    return Asked::kInterrupted;
  }
  commit->BreakingChange = InputBreakingChange(
      in, out, filled(&MessageAnswers::breaking_change),
      footers(asking.breaking_check), asking.breaking_taken);
  if (const Reading* interruption = Interruption(in)) {
    commit->BreakingChange = Unfinished(*interruption);
    return Asked::kInterrupted;
  }
  std::optional<std::string> issue = helpers.branch.Collect();
  commit->Closes = InputCloses(
      in, out,
      issue ? std::vector<std::string>{*issue} : std::vector<std::string>{},
      filled(&MessageAnswers::closes));
  if (const Reading* interruption = Interruption(in)) {
    commit->Closes = Unfinished(*interruption);
    return Asked::kInterrupted;
  }
  return Asked::kAll;
}

}  // namespace gitmsg
