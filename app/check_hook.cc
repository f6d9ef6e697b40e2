#include "app/check_hook.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <optional>
#include <string>

#include "app/exit_status.h"
#include "message/check.h"
#include "git/message_file.h"
#include "system/fd.h"
#include "system/posix_error.h"

namespace gitmsg {
namespace {

constexpr size_t kReadSize = 64 * 1024;

// The message file's text up to and with git's scissors line, when it has
// one: the diff below it (`git commit -v`) is never held. nullopt and
// *error when it cannot be read.
std::optional<std::string> ReadMessage(const std::string& path, Status* error) {
  Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) {
    *error = PathError("open", path, errno);
    return std::nullopt;
  }
  std::string text;
  size_t searched = 0;  // lines before it are not the scissors line
  char buffer[kReadSize];
  for (;;) {
    ssize_t got = read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      *error = PathError("read", path, errno);
      return std::nullopt;
    }
    if (got == 0) return text;
    text.append(buffer, static_cast<size_t>(got));
    size_t complete = text.rfind('\n');
    if (complete == std::string::npos || complete < searched) continue;
    std::string_view lines =
        std::string_view(text).substr(searched, complete + 1 - searched);
    if (std::optional<Scissors> scissors = FindScissors(lines)) {
      text.resize(text.find('\n', searched + scissors->start) + 1);
      return text;
    }
    searched = complete + 1;
  }
}

// git's comment text, where the file shows git's comment block (its last
// line that is not blank starts with it) or the scissors line; nullopt
// where git's clean-up leaves every line.
std::optional<std::string> CommentOf(std::string_view file) {
  if (std::optional<Scissors> scissors = FindScissors(file)) {
    return scissors->comment;
  }
  if (!MayHoldGitsComments(file)) return std::nullopt;
  std::string comment = GitsComment(file, AskGitsSettings());
  std::vector<CommittedLine> all = CommittedLines(file, std::nullopt);
  if (!all.empty() && StartsWithComment(all.back().text, comment)) {
    return comment;
  }
  return std::nullopt;
}

}  // namespace

int RunCheck(const std::vector<std::string_view>& args) {
  if (args.empty() || args[0].empty()) {
    std::cerr << "git-msg: no message file to check\n";
    return kExitFailure;
  }
  Status error;
  std::optional<std::string> file = ReadMessage(std::string(args[0]), &error);
  if (!file) {
    std::cerr << "git-msg: " << error.text() << '\n';
    return kExitFailure;
  }
  std::optional<std::string> comment = CommentOf(*file);
  std::vector<MessageProblem> problems =
      CheckMessage(CommittedLines(*file, comment));
  bool holds = true;
  for (const MessageProblem& problem : problems) {
    std::cerr << "git-msg: 第 " << problem.line << " 行";
    if (problem.column != 0) std::cerr << "第 " << problem.column << " 列";
    std::cerr << ": " << (problem.warning ? "提示: " : "") << problem.text
              << '\n';
    if (!problem.warning) holds = false;
  }
  std::cerr.flush();
  return holds ? kExitOk : kExitFailure;
}

}  // namespace gitmsg
