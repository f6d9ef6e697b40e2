#include "app/earlier_answers.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "app/recent_scopes.h"
#include "questionnaire/commit_types.h"
#include "system/fd.h"

namespace gitmsg {
namespace {

// A message's answers are typed text; more than this is not one of ours.
constexpr size_t kMaxMessageBytes = 4 * 1024 * 1024;
constexpr size_t kMaxPathsBytes = 1024 * 1024;
constexpr int kMaxWaitMs = 500;

bool IsCatalogueType(std::string_view word) {
  for (const CommitType& type : CommitTypes) {
    if (type.Name == word) return true;
  }
  return false;
}

// HEAD's message and, with `with_paths`, the paths it touched.
std::vector<std::string> HeadArgs(bool with_paths) {
  std::vector<std::string> args = HeadMessageArgs();
  if (with_paths) {
    // before the "HEAD --" that the arguments end with
    args.insert(args.end() - 2, {"--name-only", "--no-renames", "-z"});
  }
  return args;
}

// The modification time of `path`, or nullopt when it is not a file.
std::optional<struct timespec> ModifiedAt(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return std::nullopt;
  }
  return st.st_mtim;
}

bool Later(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// The content of the regular file at `path`, up to `max` bytes; nullopt when
// it cannot be read, is no regular file or is longer.
std::optional<std::string> ReadSmallFile(const std::string& path, size_t max) {
  // Non-blocking, so that a FIFO put in its place cannot hold the program.
  Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  struct stat st;
  if (!fd.valid() || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<unsigned long long>(st.st_size) > max) {
    return std::nullopt;
  }
  std::string content;
  char buffer[8192];
  for (;;) {
    ssize_t n = read(fd.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    content.append(buffer, static_cast<size_t>(n));
    if (content.size() > max) return std::nullopt;
  }
  return content;
}

}  // namespace

void EarlierAnswers::Start(bool amend) {
  started_ = true;
  // One wait for all the queries: the type prompt, which collects them as
  // soon as they start, waits half a second at most.
  deadline_ =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kMaxWaitMs);
  amend_ = amend;
  paths_.Start(GitPathArgs({"COMMIT_EDITMSG", "logs/HEAD"}));
  if (amend) head_.Start(HeadArgs(/*with_paths=*/true));
}

std::optional<std::string> EarlierAnswers::HeadMessage() {
  if (head_read_ || !started_) return head_message_;
  head_read_ = true;
  if (!amend_) head_.Start(HeadArgs(/*with_paths=*/false));
  std::optional<std::string> output =
      head_.Collect(kMaxMessageBytes + kMaxPathsBytes, WaitLeft());
  if (!output) return std::nullopt;
  // With paths: the message, a NUL, a line feed, then the NUL-terminated
  // paths.
  size_t nul = output->find('\0');
  head_message_ = output->substr(0, nul);
  if (nul != std::string::npos) {
    std::string_view paths = std::string_view(*output).substr(nul + 1);
    if (!paths.empty() && paths[0] == '\n') paths.remove_prefix(1);
    for (std::string_view path : ReadPaths(paths)) {
      amended_paths_.emplace_back(path);
    }
  }
  return head_message_;
}

std::optional<std::string> EarlierAnswers::RefusedMessage() {
  std::optional<std::string> answer = paths_.Collect(64 * 1024, WaitLeft());
  if (!answer) return std::nullopt;
  std::optional<std::vector<std::string>> paths = ReadGitPaths(*answer, 2);
  if (!paths) return std::nullopt;
  const std::string& edit_message = (*paths)[0];
  const std::string& reflog = (*paths)[1];

  // Written after HEAD last moved: a commit, a branch switch, a reset or a
  // rebase since makes it stale. No reflog: HEAD has not moved.
  std::optional<struct timespec> written = ModifiedAt(edit_message);
  if (!written) return std::nullopt;
  std::optional<struct timespec> moved = ModifiedAt(reflog);
  if (moved && !Later(*written, *moved)) return std::nullopt;
  std::optional<std::string> message =
      ReadSmallFile(edit_message, kMaxMessageBytes);
  if (!message || !IsOurLayout(*message, IsCatalogueType)) return std::nullopt;
  // git leaves the message of a commit it made there too.
  std::optional<std::string> head = HeadMessage();
  if (head && SameMessage(*head, *message)) return std::nullopt;
  return message;
}

int EarlierAnswers::WaitLeft() const {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline_ - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<long long>(0, left.count()));
}

const MessageAnswers& EarlierAnswers::Collect() {
  if (collected_ || !started_) return answers_;
  collected_ = true;
  if (std::optional<std::string> refused = RefusedMessage()) {
    answers_ = ReadMessage(*refused, IsCatalogueType);
  } else if (amend_) {
    if (std::optional<std::string> head = HeadMessage()) {
      answers_ = ReadMessage(*head, IsCatalogueType);
    }
  }
  if (amend_) HeadMessage();  // the amended paths, for the scopes
  return answers_;
}

}  // namespace gitmsg
