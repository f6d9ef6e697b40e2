#include "committing/git_commit.h"

#include <unistd.h>

#include <algorithm>

#include "committing/subprocess.h"
#include "committing/temp_file.h"
#include "common/trim.h"

namespace gitmsg {
namespace {

// Where git's output goes when it is shown once git has ended: kept in memory
// up to kHeadSize bytes from its start and kTailSize bytes from its end, so a
// run costs bounded memory whatever git prints.
class BoundedOutput {
 public:
  static constexpr size_t kHeadSize = 4 * 1024 * 1024;
  static constexpr size_t kTailSize = 4 * 1024 * 1024;

  void Append(std::string_view piece) {
    size_t to_head = std::min(piece.size(), kHeadSize - head_.size());
    head_.append(piece.substr(0, to_head));
    piece.remove_prefix(to_head);
    if (piece.empty()) return;
    // The tail is a ring of kTailSize bytes; tail_start_ is its oldest byte.
    if (tail_.size() < kTailSize) {
      size_t fill = std::min(piece.size(), kTailSize - tail_.size());
      tail_.append(piece.substr(0, fill));
      piece.remove_prefix(fill);
    }
    while (!piece.empty()) {
      size_t n = std::min(piece.size(), kTailSize - tail_start_);
      tail_.replace(tail_start_, n, piece.substr(0, n));
      piece.remove_prefix(n);
      left_out_ += n;
      tail_start_ = (tail_start_ + n) % kTailSize;
    }
  }

  void Print(std::ostream& out) const {
    out << head_;
    if (left_out_ > 0) {
      if (!head_.empty() && head_.back() != '\n') out << '\n';
      out << "[git-msg: " << left_out_ << " bytes of git's output not shown]\n";
    }
    out << std::string_view(tail_).substr(tail_start_)
        << std::string_view(tail_).substr(0, tail_start_);
  }

 private:
  std::string head_;
  std::string tail_;
  size_t tail_start_ = 0;
  size_t left_out_ = 0;
};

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
  std::string answer;
  int exit_status = 1;
  Status status = RunProcess(
      "git",
      {"rev-parse", "--is-inside-work-tree", "--git-path", "COMMIT_EDITMSG"},
      [&](std::string_view piece) {
        if (answer.size() < 64 * 1024) answer.append(piece);
      },
      &exit_status);
  if (!status.ok() || exit_status != 0) return;
  const std::string kPrefix = "true\n";
  if (answer.compare(0, kPrefix.size(), kPrefix) != 0) return;
  std::string path = answer.substr(kPrefix.size());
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

std::vector<std::string> GitCommitArgs(bool amend, bool sign,
                                       const std::string& message_path) {
  std::vector<std::string> args = {"commit"};
  if (amend) args.push_back("--amend");
  if (sign) args.push_back("-S");
  args.push_back("-F");
  args.push_back(message_path);
  return args;
}

Status GitCommit(std::string_view message, bool amend, bool sign,
                 bool show_as_it_arrives, std::ostream& out, int* git_status) {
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
    status = RunProcess("git", GitCommitArgs(amend, sign, file.path()), sink,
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
