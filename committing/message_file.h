// The message file git hands a prepare-commit-msg hook: what git put there
// itself (trailers from -s and --trailer, its comment lines, with -v the
// scissors line and the diff), and what a message replaces (a template's
// text, or blank lines).
#ifndef GIT_MSG_COMMITTING_MESSAGE_FILE_H_
#define GIT_MSG_COMMITTING_MESSAGE_FILE_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "common/status.h"

namespace gitmsg {

// Where git's own part of `file` starts: at its first comment line (one
// that starts with `comment`), or, when the last paragraph above that line
// is all trailers ("Token: value"), at that paragraph; the end of `file`
// when it holds neither.
size_t GitsPartStart(std::string_view file, char comment);

// `file` with everything above git's part replaced by `message`, one blank
// line between them.
std::string PutMessage(std::string_view file, std::string_view message,
                       char comment);

// The number of lines of `message` that start with `comment`: the lines
// git's clean-up drops when the message is edited.
size_t CommentedLines(std::string_view message, char comment);

// git's comment character here: core.commentChar when it is one character,
// else '#' ("auto" included). Asks git (one read-only query).
char CommentCharacter();

// Puts `message` into the file at `path` (PutMessage): a new file in the
// same directory, with the same permissions, renamed over it, so that it is
// replaced whole; a symbolic link is written through to its target. What
// git wrote below its first megabyte (a long diff) is copied as it is, never
// held in memory. A FIFO or a directory is refused ("open <path>: not a
// regular file", "... is a directory"). The error reads
// "open|read|write|chmod|rename <path>: <reason>", the path quoted.
Status WriteMessageFile(const std::string& path, std::string_view message,
                        char comment);

}  // namespace gitmsg

#endif  // GIT_MSG_COMMITTING_MESSAGE_FILE_H_
