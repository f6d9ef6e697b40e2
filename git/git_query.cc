/*
 * Runs git as a child process and gathers its output up to a byte limit; Collect is CollectAnswer
 * with a non-zero exit turned into no answer, and the two free Run functions start and wait in one
 * call.
 */
#include "git/git_query.h"

#include <algorithm>
#include <utility>

namespace gitmsg {

// A failed start needs no report here: CollectAnswer then finds git_ not running and gives
// nullopt.
void GitQuery::Start(const std::vector<std::string>& args) {
  (void)StartProcess("git", args, &git_);
}

std::optional<std::string> GitQuery::Collect(size_t max_bytes, int timeout_ms) {
  std::optional<Answer> answer = CollectAnswer(max_bytes, timeout_ms);
  if (!answer || answer->exit_status != 0) return std::nullopt;
  return std::move(answer->output);
}

std::optional<GitQuery::Answer> GitQuery::CollectAnswer(size_t max_bytes,
                                                        int timeout_ms) {
  if (!git_.running()) return std::nullopt;
  Answer answer{1, {}};
  Status status = git_.Finish(
      [&](std::string_view piece) {
        // With max_bytes 10 and 8 bytes kept, a 5-byte piece adds 2, and later pieces add nothing.
        size_t room = max_bytes - std::min(max_bytes, answer.output.size());
        answer.output.append(piece.substr(0, room));
      },
      &answer.exit_status, timeout_ms);
  if (!status.ok()) return std::nullopt;
  return answer;
}

std::vector<std::string> HeadMessageArgs() {
  // The closing "--" makes git take HEAD as a revision even where a file has that name.
  return {"log",
          "-1",
          "--no-color",
          "--no-show-signature",
          "--encoding=UTF-8",
          "--format=%B",
          "HEAD",
          "--"};
}

std::optional<std::string> RunGitQuery(const std::vector<std::string>& args,
                                       size_t max_bytes, int timeout_ms) {
  GitQuery query;
  query.Start(args);
  return query.Collect(max_bytes, timeout_ms);
}

std::optional<GitQuery::Answer> RunGitQueryAnswer(
    const std::vector<std::string>& args, size_t max_bytes, int timeout_ms) {
  GitQuery query;
  query.Start(args);
  return query.CollectAnswer(max_bytes, timeout_ms);
}

}  // namespace gitmsg
