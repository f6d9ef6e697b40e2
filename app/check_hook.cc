#include "app/check_hook.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include "app/exit_status.h"
#include "common/quote.h"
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
// A line that only looks like it (not git's comment text: `is_gits`
// says) is read past. A file that is neither a regular file nor a pipe (a
// device) is refused, and so is a message past kMaxMessageBytes
// (kMessageTooLong).
Status ReadMessageFile(const std::string& path,
                       const std::function<bool(const Scissors&)>& is_gits,
                       std::string* text_read) {
  Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!fd.valid()) return PathError("open", path, errno);
  struct stat st;
  if (fstat(fd.get(), &st) != 0) return PathError("open", path, errno);
  if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
    return Status::Error("open " + Quote(path) + ": 不是普通文件, 也不是管道");
  }
  std::string& text = *text_read;
  size_t searched = 0;  // lines before it are not the scissors line
  bool too_long = false;
  int failed = ReadEach(fd.get(), [&](std::string_view piece) {
    text.append(piece);
    // Only the piece is searched for a line's end: a long line is read
    // in linear time.
    size_t in_piece = piece.rfind('\n');
    if (in_piece != std::string_view::npos) {
      size_t complete = text.size() - piece.size() + in_piece;
      std::string_view lines =
          std::string_view(text).substr(searched, complete + 1 - searched);
      size_t at = 0;
      while (std::optional<Scissors> scissors =
                 FindScissors(lines.substr(at))) {
        if (is_gits(*scissors)) {
          text.resize(searched + at + scissors->end);
          return false;
        }
        at += scissors->end;
      }
      searched = complete + 1;
    }
    too_long = text.size() > kMaxMessageBytes;
    return !too_long;
  });
  if (failed != 0) return PathError("read", path, failed);
  if (too_long) return Status::Error(kMessageTooLong);
  return Status::OK();
}

}  // namespace

int RunCheck(const std::vector<std::string_view>& args) {
  if (args.empty() || args[0].empty()) {
    std::cerr << "git-msg: 没有给出要检查的说明文件\n";
    return kExitFailure;
  }
  // git's settings, asked for once, where the file shows they matter.
  std::optional<GitsSettings> asked;
  auto settings = [&asked]() -> GitsSettings {
    if (!asked) asked = AskGitsSettings();
    return *asked;
  };
  std::string file;
  Status read = ReadMessageFile(
      std::string(args[0]),
      [&](const Scissors& scissors) {
        return scissors.comment == GitsComment(file, settings());
      },
      &file);
  if (!read.ok()) {
    std::cerr << "git-msg: " << read.text() << '\n';
    return kExitFailure;
  }
  std::vector<MessageProblem> problems =
      CheckMessage(CommittedLines(file, CleanupOf(file, settings)));
  for (const MessageProblem& problem : problems) {
    std::cerr << "git-msg: " << ProblemLine(problem) << '\n';
  }
  std::cerr.flush();
  return Holds(problems) ? kExitOk : kExitFailure;
}

}  // namespace gitmsg
