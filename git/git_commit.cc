#include "git/git_commit.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>

#include "common/text.h"
#include "common/trim.h"
#include "git/bounded_output.h"
#include "git/git_query.h"
#include "git/head_files.h"
#include "system/process.h"
#include "system/signals.h"
#include "system/temp_file.h"

namespace gitmsg {

namespace {

// Two commits' parents and headers.
constexpr size_t kMaxCommitsBytes = 64 * 1024;

// What tells one commit from another here: its parents and its header (git's
// subject, trimmed).
struct Made {
  std::vector<std::string> parents;
  std::string header;
};

// The parents and header of each of `commits`, in that order; nullopt when
// git does not say.
std::optional<std::vector<Made>> Describe(
    const std::vector<std::string>& commits) {
  std::vector<std::string> args = {"log",
                                   "--no-walk=unsorted",
                                   "--no-color",
                                   "--no-show-signature",
                                   "--encoding=UTF-8",
                                   "--format=%P%x00%s"};
  args.insert(args.end(), commits.begin(), commits.end());
  args.emplace_back("--");
  std::optional<std::string> output =
      RunGitQuery(args, kMaxCommitsBytes, kGitQueryTimeoutMs);
  if (!output) return std::nullopt;
  std::vector<Made> made;
  for (const TextLine& output_line : Lines(*output)) {
    if (!output_line.ended) return std::nullopt;
    std::string_view line = output_line.text;
    size_t nul = line.find('\0');
    if (nul == std::string_view::npos) return std::nullopt;
    Made& commit = made.emplace_back();
    commit.header = std::string(TrimSpace(line.substr(nul + 1)));
    line = line.substr(0, nul);
    while (!line.empty()) {
      size_t space = line.find(' ');
      commit.parents.emplace_back(line.substr(0, space));
      line.remove_prefix(space == std::string_view::npos ? line.size()
                                                         : space + 1);
    }
  }
  if (made.size() != commits.size()) return std::nullopt;
  return made;
}

// True iff `now`, which HEAD names after the run, is the commit git was
// asked for: its header is `header` (a hook may add trailers, git's clean-up
// may change the body: no more of the text is compared), and it stands on
// top of `before` (a root commit when `before` is ""), or, amending, has
// the parents of the commit it replaces. A commit another run made
// meanwhile on the same HEAD is not ours.
bool IsOurCommit(const std::string& now, const std::string& before, bool amend,
                 std::string_view header) {
  if (amend) {
    if (before.empty()) return false;
    auto made = Describe({now, before});
    return made && (*made)[0].parents == (*made)[1].parents &&
           (*made)[0].header == header;
  }
  auto made = Describe({now});
  if (!made || (*made)[0].header != header) return false;
  const std::vector<std::string>& of_now = (*made)[0].parents;
  return before.empty() ? of_now.empty()
                        : !of_now.empty() && of_now[0] == before;
}

// Whether git made our commit after all, and whether the message is to be
// kept, from what the repository says after the run and `before`, HEAD as
// the files told it just before git started.
void AfterRefusal(const GitCommitRequest& request, std::string_view header,
                  const std::optional<HeadFromFiles>& before,
                  GitCommitResult* result) {
  std::optional<GitQuery::Answer> query = RunGitQueryAnswer(
      RepositoryQueryArgs(), kMaxRepositoryAnswerBytes, kGitQueryTimeoutMs);
  RepositoryAnswer after;
  if (query) after = ReadRepositoryAnswer(query->exit_status, query->output);
  if (after.kind == RepositoryAnswer::kNoRepository) return;  // never reached
  // Kept only where a repository was seen: git answered for it, or its
  // files were found. A git that cannot say, and no files, reached none.
  bool answered = after.kind == RepositoryAnswer::kRepository;
  if (!answered && !before) return;
  if (answered) {
    const Repository& now = after.repository;
    if (before && before->head && now.head && *now.head != *before->head &&
        SameDirectory(before->git_dir, now.git_dir) &&
        IsOurCommit(*now.head, *before->head, request.amend, header)) {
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
  std::optional<HeadFromFiles> before;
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
    // HEAD as it is the moment git starts: what moves it meanwhile is git.
    before = ReadHeadFromFiles();
    status =
        StartProcess("git", GitCommitArgs(request, file.path()), &git, options);
    if (status.ok()) {
      git_ran = true;
      status = git.Finish(sink, &result->exit_status);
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
  if (git_ran && !result->made_commit &&
      (status.ok() || status.IsInterrupted())) {
    AfterRefusal(request, TrimSpace(FirstLineOf(TrimSpace(message))), before,
                 result);
  }
  return status;
}

}  // namespace gitmsg
