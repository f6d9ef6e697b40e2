// The message file git hands a prepare-commit-msg hook: its head read, git's
// settings asked for, the message put in above what git wrote there
// (message/message_file.h says where that starts).
#ifndef GIT_MSG_GIT_HOOK_FILE_H_
#define GIT_MSG_GIT_HOOK_FILE_H_

#include <optional>
#include <string>
#include <string_view>

#include "common/status.h"
#include "message/message_file.h"

namespace gitmsg {

// git's settings, from one read-only `git var -l`; none when git does not
// answer.
GitsSettings AskGitsSettings();

// Learns GitsWay for the message file `head` (its first part): asks git
// for its settings (one read-only `git var -l`) and reads the template.
GitsWay LearnGitsWay(std::string_view head);

// The first megabyte of the file at `path`, where git's settings show.
std::optional<std::string> ReadMessageFileHead(const std::string& path);

// Puts `message` into the file at `path` (PutMessage): a new file in the
// same directory, with the same permissions, renamed over it, so that it is
// replaced whole; a symbolic link is written through to its target. What
// git wrote below its first megabyte (a long diff) is copied as it is, never
// held in memory. A FIFO or a directory is refused ("open <path>: not a
// regular file", "... is a directory"). The error reads
// "open|read|write|chmod|rename <path>: <reason>", the path quoted.
Status WriteMessageFile(const std::string& path, std::string_view message,
                        const GitsWay& way);

}  // namespace gitmsg

#endif  // GIT_MSG_GIT_HOOK_FILE_H_
