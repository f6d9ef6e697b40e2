#include "committing/git_commit.h"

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

// The directory for the message file, absolute, so that git finds the file
// even when it works in another directory (GIT_DIR, GIT_WORK_TREE).
std::string AbsoluteTempDirectory() {
  std::string dir = TempDirectory();
  if (dir[0] == '/') return dir;
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd) == nullptr) return dir;
  std::string absolute = cwd;
  if (absolute.back() != '/') absolute += '/';
  return absolute + dir;
}

// After a refusal, makes the repository's COMMIT_EDITMSG hold `message`, so
// that `git commit -F` on it tries again without asking again. Does nothing
// outside a work tree. Failures are not reported: git's own output has said
// what went wrong.
void KeepMessage(std::string_view message) {
  std::optional<std::string> answer = RunGitQuery(
      {"rev-parse", "--is-inside-work-tree", "--git-path", "COMMIT_EDITMSG"},
      64 * 1024);
  if (!answer) return;
  const std::string kPrefix = "true\n";
  if (answer->compare(0, kPrefix.size(), kPrefix) != 0) return;
  std::string path = answer->substr(kPrefix.size());
  if (path.empty() || path.back() != '\n') return;
  path.pop_back();
  if (path.empty() || path.find('\n') != std::string::npos) return;
  size_t slash = path.rfind('/');
  std::string dir =
      slash == std::string::npos ? "." : path.substr(0, slash + 1);

  // A new file renamed over the old one: COMMIT_EDITMSG is never half written.
  TempFile file;
  if (!file.Create(dir, 0666).ok() || !file.WriteAll(message).ok()) return;
  (void)file.RenameTo(path);
}

}  // namespace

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
                 std::ostream& out, int* git_status) {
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
  {
    TempFile file;
    status = file.Create(AbsoluteTempDirectory());
    if (!status.ok()) return status;
    status = file.WriteAll(message);
    if (!status.ok()) return status;
    // Ctrl-C and Ctrl-\ at the terminal reach git and its hooks; this
    // program waits for git to end of them, then cleans up and reports.
    IgnoredSignals interrupts({SIGINT, SIGQUIT});
    status = RunProcess("git", GitCommitArgs(request, file.path()), sink,
                        git_status);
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
  if (!status.ok()) return status;
  if (*git_status != 0) KeepMessage(message);
  return Status::OK();
}

}  // namespace gitmsg
