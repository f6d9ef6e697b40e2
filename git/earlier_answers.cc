#include "git/earlier_answers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "git/hook_file.h"
#include "git/kept_message.h"
#include "git/recent_scopes.h"
#include "system/small_file.h"

namespace gitmsg {
namespace {

// A message's answers are typed text; more than this is not one of ours.
constexpr size_t kMaxMessageBytes = 4 * 1024 * 1024;
constexpr size_t kMaxPathsBytes = 1024 * 1024;
constexpr int kMaxWaitMs = 500;

// HEAD's message and, with `with_paths`, the paths it touched.
std::vector<std::string> HeadArgs(bool with_paths) {
  std::vector<std::string> args = HeadMessageArgs();
  if (with_paths) {
    // before the "HEAD --" that the arguments end with
    args.insert(args.end() - 2, {"--name-only", "--no-renames", "-z"});
  }
  return args;
}

}  // namespace

void EarlierAnswers::Start(bool amend) {
  started_ = true;
  // One wait for all the queries: the type prompt, which collects them as
  // soon as they start, waits half a second at most.
  deadline_ =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kMaxWaitMs);
  amend_ = amend;
  repository_query_.Start(RepositoryQueryArgs());
  if (amend) head_.Start(HeadArgs(/*with_paths=*/true));
}

std::optional<std::string> EarlierAnswers::HeadMessage() {
  if (!started_) return std::nullopt;
  return head_message_.Get([this]() -> std::optional<std::string> {
    if (!amend_) head_.Start(HeadArgs(/*with_paths=*/false));
    std::optional<std::string> output =
        head_.Collect(kMaxMessageBytes + kMaxPathsBytes, WaitLeft());
    if (!output) return std::nullopt;
    // With paths: the message, a NUL, a line feed, then the NUL-terminated
    // paths.
    size_t nul = output->find('\0');
    if (nul != std::string::npos) {
      std::string_view paths = std::string_view(*output).substr(nul + 1);
      if (!paths.empty() && paths[0] == '\n') paths.remove_prefix(1);
      for (std::string_view path : ReadPaths(paths)) {
        amended_paths_.emplace_back(path);
      }
      output->resize(nul);
    }
    return output;
  });
}

const RepositoryAnswer& EarlierAnswers::repository() {
  return repository_.Get([this] {
    std::optional<GitQuery::Answer> answer =
        repository_query_.CollectAnswer(kMaxRepositoryAnswerBytes, WaitLeft());
    return answer ? ReadRepositoryAnswer(answer->exit_status, answer->output)
                  : RepositoryAnswer();
  });
}

std::optional<std::string> EarlierAnswers::RefusedMessage() {
  if (repository().kind != RepositoryAnswer::kRepository) return std::nullopt;
  const Repository& repository = this->repository().repository;

  // Kept in COMMIT_EDITMSG or in a private file the repository names; each
  // only when written after HEAD last moved: a commit, a branch switch, a
  // reset or a rebase since makes it stale. No reflog: HEAD has not moved.
  // The newest wins.
  std::optional<struct timespec> moved = ModifiedAt(repository.head_log);
  struct Candidate {
    std::string path;
    struct timespec written;
    bool edit_message;
  };
  std::vector<Candidate> candidates;
  // (Then a hook's answers kept for a retry, git's file being written over
  // by the next commit.)
  std::vector<std::string> paths = {repository.edit_message,
                                    RetryPath(repository)};
  if (std::optional<std::string> kept = PrivatelyKept(repository)) {
    paths.push_back(std::move(*kept));
  }
  for (size_t i = 0; i < paths.size(); ++i) {
    std::optional<struct timespec> written = ModifiedAt(paths[i]);
    if (!written || (moved && !Later(*written, *moved))) {
      // What this program kept and went stale is its own to remove (a
      // pointer to a file that is gone names nothing).
      if (written && i > 0) unlink(paths[i].c_str());
      continue;
    }
    candidates.push_back({paths[i], *written, i == 0});
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) {
              return Later(a.written, b.written);
            });
  for (const Candidate& candidate : candidates) {
    std::optional<std::string> message =
        ReadSmallFile(candidate.path, kMaxMessageBytes);
    // A text git's editor session left shows git's comment block: its
    // comment text, not the usual "#", tells the lines that are not ours.
    if (!message ||
        !IsOurLayout(
            *message,
            CleanupOf(*message, AskGitsSettings).comment.value_or("#"))) {
      continue;
    }
    // git leaves the message of a commit it made there too, and may have
    // changed its text (a hook's trailer, its clean-up): one whose first
    // line is HEAD's is taken as made.
    std::optional<std::string> head = HeadMessage();
    if (head && FirstLine(*head) == FirstLine(*message)) {
      if (!candidate.edit_message) unlink(candidate.path.c_str());
      continue;
    }
    if (candidate.edit_message) filled_from_ = *message;
    return message;
  }
  return std::nullopt;
}

int EarlierAnswers::WaitLeft() const {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline_ - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<long long>(0, left.count()));
}

const MessageAnswers& EarlierAnswers::Collect() {
  static const MessageAnswers kNone;
  if (!started_) return kNone;
  return answers_.Get([this] {
    MessageAnswers answers;
    if (std::optional<std::string> refused = RefusedMessage()) {
      answers = ReadMessage(*refused);
    } else if (amend_) {
      if (std::optional<std::string> head = HeadMessage()) {
        answers = ReadMessage(*head);
      }
    }
    if (amend_) HeadMessage();  // the amended paths, for the scopes
    return answers;
  });
}

}  // namespace gitmsg
