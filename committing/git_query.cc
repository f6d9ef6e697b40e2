/*
 * Asks git questions through a child process and reads the answers. Start launches git and Collect
 * waits for it within a byte and a time limit; RunGitQuery does both in one call. The argument
 * lists go in here, and an answer to GitPathArgs is taken apart by ReadGitPaths.
 */
#include "committing/git_query.h"

#include <algorithm>

namespace gitmsg {

// The status is dropped here; Collect checks running() before it reads.
void GitQuery::Start(const std::vector<std::string>& args) {
  (void)StartProcess("git", args, &git_);
}

std::optional<std::string> GitQuery::Collect(size_t max_bytes, int timeout_ms) {
  if (!git_.running()) return std::nullopt;
  std::string output;
  int exit_status = 1;
  Status status = git_.Finish(
      [&](std::string_view piece) {
        // Bytes past the limit are dropped while reading goes on. With a limit of 10 and 8 bytes
        // held, a piece of 5 adds 2.
        size_t room = max_bytes - std::min(max_bytes, output.size());
        output.append(piece.substr(0, room));
      },
      &exit_status, timeout_ms);
  if (!status.ok() || exit_status != 0) return std::nullopt;
  return output;
}

std::vector<std::string> GitPathArgs(const std::vector<std::string>& names) {
  std::vector<std::string> args = {"rev-parse"};
  for (const std::string& name : names) {
    args.emplace_back("--git-path");
    args.push_back(name);
  }
  return args;
}

std::optional<std::vector<std::string>> ReadGitPaths(std::string_view answer,
                                                     size_t count) {
  std::vector<std::string> lines;
  while (!answer.empty()) {
    size_t end = answer.find('\n');
    // A last line without its line feed may be cut short, so "a\nb" is rejected whole where
    // "a\nb\n" gives two paths.
    if (end == std::string_view::npos || end == 0) return std::nullopt;
    lines.emplace_back(answer.substr(0, end));
    answer.remove_prefix(end + 1);
  }
  if (lines.size() != count) return std::nullopt;
  return lines;
}

std::vector<std::string> HeadMessageArgs() {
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

}  // namespace gitmsg
