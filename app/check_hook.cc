#include "app/check_hook.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <optional>
#include <string>

#include "app/exit_status.h"
#include "git/hook_file.h"
#include "message/check.h"
#include "message/message_file.h"
#include "system/fd.h"
#include "system/posix_error.h"
#include "system/small_file.h"

namespace gitmsg {
namespace {

// Reads the message file's text into *text, up to and with git's scissors
// line, when it has one: the diff below it (`git commit -v`) is never held.
Status ReadMessageFile(const std::string& path, std::string* text_read) {
  Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return PathError("open", path, errno);
  std::string& text = *text_read;
  size_t searched = 0;  // lines before it are not the scissors line
  int failed = ReadEach(fd.get(), [&](std::string_view piece) {
    text.append(piece);
    size_t complete = text.rfind('\n');
    if (complete == std::string::npos || complete < searched) return true;
    std::string_view lines =
        std::string_view(text).substr(searched, complete + 1 - searched);
    if (std::optional<Scissors> scissors = FindScissors(lines)) {
      text.resize(searched + scissors->end);
      return false;
    }
    searched = complete + 1;
    return true;
  });
  if (failed != 0) return PathError("read", path, failed);
  return Status::OK();
}

}  // namespace

int RunCheck(const std::vector<std::string_view>& args) {
  if (args.empty() || args[0].empty()) {
    std::cerr << "git-msg: no message file to check\n";
    return kExitFailure;
  }
  std::string file;
  Status read = ReadMessageFile(std::string(args[0]), &file);
  if (!read.ok()) {
    std::cerr << "git-msg: " << read.text() << '\n';
    return kExitFailure;
  }
  std::optional<std::string> comment = CommentIn(file, AskGitsSettings);
  std::vector<MessageProblem> problems =
      CheckMessage(CommittedLines(file, comment));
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
