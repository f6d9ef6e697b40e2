// The answers an earlier message gives, filled into the prompts at a
// terminal: a commit refused by git and not made since (its message is kept
// in the repository's COMMIT_EDITMSG, in the hook's retry copy beside it,
// or in a private file the repository names), or, with -amend, the commit
// being amended. What this program kept and went stale (HEAD moved since,
// or its message is HEAD's) is removed as it is found.
#ifndef GIT_MSG_GIT_EARLIER_ANSWERS_H_
#define GIT_MSG_GIT_EARLIER_ANSWERS_H_

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "git/git_query.h"
#include "git/repository.h"
#include "message/read_message.h"

namespace gitmsg {

class EarlierAnswers {
 public:
  // Starts the read-only git queries: the repository (where it keeps its
  // files, what HEAD names; repository.h), and, when `amend`, HEAD's
  // message and the paths it touched.
  void Start(bool amend);

  // The first call waits for git (half a second at most for each query) and
  // works out the answers: the refused message when there is one (it is the
  // newer work), else with -amend HEAD's message, else none. Later calls
  // return the same.
  const MessageAnswers& Collect();

  // What git said of the repository, waiting for it as Collect does; kind
  // kUnknown when the queries were never started or gave no answer.
  const RepositoryAnswer& repository();

  // True iff the queries were started and repository() would not wait:
  // git has answered.
  bool RepositoryKnown() const {
    return started_ && (repository_.done() || repository_query_.Ended());
  }

  // The text of COMMIT_EDITMSG that the answers were filled from, when
  // they were (after Collect): that file may be written over again.
  const std::optional<std::string>& filled_from() const { return filled_from_; }

  // With -amend, the paths the amended commit touched (after Collect).
  const std::vector<std::string>& amended_paths() const {
    return amended_paths_;
  }

 private:
  // HEAD's message: from the amend query when it ran, else read now.
  std::optional<std::string> HeadMessage();
  // The message kept after a refusal, not committed since, if any.
  std::optional<std::string> RefusedMessage();

  // Milliseconds left of the one wait that all the queries share.
  int WaitLeft() const;

  bool started_ = false;
  bool amend_ = false;
  // When waiting for git ends: half a second after the queries started.
  std::chrono::steady_clock::time_point deadline_;
  GitQuery repository_query_;  // git rev-parse (RepositoryQueryArgs)
  Once<RepositoryAnswer> repository_;
  GitQuery head_;  // with -amend: git log -1 HEAD
  Once<std::optional<std::string>> head_message_;
  Once<MessageAnswers> answers_;
  std::optional<std::string> filled_from_;
  std::vector<std::string> amended_paths_;
};

}  // namespace gitmsg

#endif  // GIT_MSG_GIT_EARLIER_ANSWERS_H_
