#include "committing/git_query.h"

#include <algorithm>

namespace gitmsg {

void GitQuery::Start(const std::vector<std::string>& args) {
  (void)StartProcess("git", args, &git_);
}

std::optional<std::string> GitQuery::Collect(size_t max_bytes, int timeout_ms) {
  if (!git_.running()) return std::nullopt;
  std::string output;
  int exit_status = 1;
  Status status = git_.Finish(
      [&](std::string_view piece) {
        size_t room = max_bytes - std::min(max_bytes, output.size());
        output.append(piece.substr(0, room));
      },
      &exit_status, timeout_ms);
  if (!status.ok() || exit_status != 0) return std::nullopt;
  return output;
}

std::optional<std::string> RunGitQuery(const std::vector<std::string>& args,
                                       size_t max_bytes, int timeout_ms) {
  GitQuery query;
  query.Start(args);
  return query.Collect(max_bytes, timeout_ms);
}

}  // namespace gitmsg
