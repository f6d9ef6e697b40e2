// The message file git hands a prepare-commit-msg hook: what git put there
// itself (trailers from -s and --trailer, its comment lines, with -v the
// scissors line and the diff), and what a message replaces (a template's
// text, or blank lines).
#ifndef GIT_MSG_GIT_MESSAGE_FILE_H_
#define GIT_MSG_GIT_MESSAGE_FILE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

namespace gitmsg {

// How git wrote the message file, as far as the file and git's settings
// tell.
struct GitsWay {
  // The text git's comment lines start with (core.commentChar, or
  // core.commentString where git knows it; for "auto", what git chose).
  std::string comment = "#";
  // The commit.template file's text, when one is set and can be read: the
  // file starting with it is the template's, not git's trailers.
  std::optional<std::string> template_text;
  // "Signed-off-by: <committer>", the line -s adds: git's, where found.
  std::string sign_off;
};

// git's settings, as `git var -l` lists them (configuration first, then
// git's variables): what GitsWay needs besides the file.
struct GitsSettings {
  // core.commentChar and core.commentString values, in the order given
  // (the last one counts, where git knows both).
  std::vector<std::string> comment_values;
  std::vector<std::string> comment_char_values;  // core.commentChar alone
  std::optional<std::string> template_path;      // commit.template
  std::string committer;  // "Name <email>" of GIT_COMMITTER_IDENT
};
GitsSettings ReadGitsSettings(std::string_view var_list);

// git's settings, from one read-only `git var -l`; none when git does not
// answer.
GitsSettings AskGitsSettings();

// The comment text git used in `file` (its first part): the configured
// value where git's own lines (the scissors line of -v, else the last line
// that is not blank) start with it; for "auto", the character those lines
// start with; else "#". For a core.commentString that this git does not
// know, its lines start with core.commentChar's or "#" instead: so it goes.
std::string GitsComment(std::string_view file, const GitsSettings& settings);

// Learns GitsWay for the message file `head` (its first part): asks git
// for its settings (one read-only `git var -l`) and reads the template.
GitsWay LearnGitsWay(std::string_view head);

// Where git's own part of `file` starts: at its first comment line, or at
// the trailers above it that git wrote: after the template's text when the
// file starts with it; else from the committer's sign-off line, when the
// last paragraph above the comments holds it; else that paragraph when it
// is all trailers ("Token: value"). The end of `file` when it holds none.
size_t GitsPartStart(std::string_view file, const GitsWay& way);

// `file` with everything above git's part replaced by `message`, one blank
// line between them.
std::string PutMessage(std::string_view file, std::string_view message,
                       const GitsWay& way);

// True iff `line` starts with `comment`: a line git's clean-up drops.
bool StartsWithComment(std::string_view line, std::string_view comment);

// The number of lines of `message` that start with `comment`: the lines
// git's clean-up drops when the message is edited.
size_t CommentedLines(std::string_view message, std::string_view comment);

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

#endif  // GIT_MSG_GIT_MESSAGE_FILE_H_
