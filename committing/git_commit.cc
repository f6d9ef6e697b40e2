#include "committing/git_commit.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>

#include "committing/bounded_output.h"
#include "committing/git_query.h"
#include "common/trim.h"
#include "system/process.h"
#include "system/signals.h"
#include "system/temp_file.h"

namespace gitmsg {

namespace {

// How long the query after a failed run may take before it is given up.
constexpr int kQueryTimeoutMs = 2000;

// Whether git made a commit after all, and whether the message is to be
// kept, from what the repository says after the run.
void AfterRefusal(const GitCommitRequest& request, GitCommitResult* result) {
  std::optional<GitQuery::Answer> query = RunGitQueryAnswer(
      RepositoryQueryArgs(), kMaxRepositoryAnswerBytes, kQueryTimeoutMs);
  RepositoryAnswer after;
  if (query) after = ReadRepositoryAnswer(query->exit_status, query->output);
  if (after.kind == RepositoryAnswer::kNoRepository) return;  // never reached
  if (after.kind == RepositoryAnswer::kRepository) {
    const Repository& now = after.repository;
    if (request.head_before && now.head && *now.head != *request.head_before &&
        SameDirectory(request.head_git_dir, now.git_dir)) {
      result->made_commit = true;
      return;
    }
    result->repository = now;
  }
  result->keep = true;
}

}  // namespace

std::vector<std::string> GitEnvironment() {
  std::vector<std::string> environment;
  std::string parameters = "GIT_CONFIG_PARAMETERS=";
  const char* given = getenv("GIT_CONFIG_PARAMETERS");
  if (given != nullptr && *given != '\0') {
    parameters.append(given).append(" ");
  }
  environment.push_back(parameters + "'i18n.commitencoding'='UTF-8'");
  if (getenv("GPG_TTY") == nullptr && isatty(STDIN_FILENO) == 1) {
    if (const char* tty = ttyname(STDIN_FILENO)) {
      environment.push_back(std::string("GPG_TTY=") + tty);
    }
  }
  return environment;
}

std::vector<std::string> GitCommitArgs(const GitCommitRequest& request,
                                       const std::string& message_path) {
  std::vector<std::string> args;
  args.reserve(5);
  args.emplace_back("commit");
  if (request.amend) args.emplace_back("--amend");
  if (request.sign) args.emplace_back("-S");
  args.emplace_back("-F");
  args.emplace_back(message_path);
  return args;
}

Status GitCommit(std::string_view message, const GitCommitRequest& request,
                 std::ostream& out, GitCommitResult* result) {
  *result = GitCommitResult();
  const bool show_as_it_arrives = request.show_as_it_arrives;
  SpaceTrimmer trimmer;
  BoundedOutput collected;
  OutputSink sink;
  if (show_as_it_arrives) {
    sink = [&](std::string_view piece) {
      out << trimmer.Feed(piece);
      out.flush();
    };
  } else {
    sink = [&](std::string_view piece) {
      collected.Append(trimmer.Feed(piece));
    };
  }

  Status status;
  bool git_ran = false;  // git started: it may have reached the repository
  {
    TempFile file;
    status = file.Create(AbsoluteTempDirectory());
    if (!status.ok()) return status;
    status = file.WriteAll(message);
    if (!status.ok()) return status;
    // Ctrl-C and Ctrl-\ at the terminal reach git and its hooks; this
    // program waits for git to end of them, then cleans up and reports.
    IgnoredSignals interrupts({SIGINT, SIGQUIT});
    Process git;
    ProcessOptions options;
    options.extra_environment = GitEnvironment();
    status =
        StartProcess("git", GitCommitArgs(request, file.path()), &git, options);
    if (status.ok()) {
      git_ran = true;
      status = git.Finish(sink, &result->exit_status);
      result->signal = git.signal();
    }
  }
  std::string_view rest = trimmer.Finish();
  if (show_as_it_arrives) {
    // What was shown is closed by a line feed, also before a failure's line.
    out << rest;
    if (status.ok() || trimmer.started()) out << '\n';
    out.flush();
  } else if (status.ok()) {
    collected.Append(rest);
    collected.Print(out);
    out << '\n';
    out.flush();
  }
  result->made_commit = status.ok() && result->exit_status == 0;
  if (git_ran && !result->made_commit && (status.ok() || result->signal != 0)) {
    AfterRefusal(request, result);
  }
  return status;
}

}  // namespace gitmsg
