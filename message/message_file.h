// What git writes into a commit message file and what it commits from one:
// the comment text its lines start with, the scissors line of `git commit
// -v`, its clean-up of the rest (white space at the lines' ends, runs of
// blank lines), and where its own part of a prepare-commit-msg hook's file
// starts. Pure text: the settings are read elsewhere (git/hook_file.h).
#ifndef GIT_MSG_MESSAGE_MESSAGE_FILE_H_
#define GIT_MSG_MESSAGE_MESSAGE_FILE_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gitmsg {

// The scissors line git writes above the diff of `git commit -v`, after
// its comment text.
inline constexpr std::string_view kScissors =
    " ------------------------ >8 ------------------------";

// Where the first scissors line is in `file`, and the comment text it
// starts with; nullopt when there is none. With `comment`, only a line of
// exactly that comment text and kScissors counts, as git cuts only there;
// without, any text before kScissors (to learn which git used).
struct Scissors {
  size_t start;         // where the line starts
  size_t end;           // where the line after it starts (or the file ends)
  std::string comment;  // the text before kScissors
};
std::optional<Scissors> FindScissors(
    std::string_view file, std::optional<std::string_view> comment = {});

// True iff `line` starts with `comment`: a line git's clean-up drops.
bool StartsWithComment(std::string_view line, std::string_view comment);

// The number of lines of `message` that start with `comment`: the lines
// git's clean-up drops when the message is edited.
size_t CommentedLines(std::string_view message, std::string_view comment);

// `text` without its lines that start with `comment`: what git's clean-up
// leaves of them.
std::string WithoutCommentedLines(std::string_view text,
                                  std::string_view comment);

// git's settings, as `git var -l` lists them (configuration first, then
// git's variables): what the comment text and GitsWay need besides the file.
struct GitsSettings {
  // core.commentChar and core.commentString values, in the order given
  // (the last one counts, where git knows both).
  std::vector<std::string> comment_values;
  std::vector<std::string> comment_char_values;  // core.commentChar alone
  std::optional<std::string> template_path;      // commit.template
  std::optional<std::string> cleanup;            // commit.cleanup
  std::string committer;  // "Name <email>" of GIT_COMMITTER_IDENT
};
GitsSettings ReadGitsSettings(std::string_view var_list);

// The comment text git used in `file` (its first part): the configured
// value where git's own lines (the scissors line of -v, else the last line
// that is not blank) start with it; for "auto", the character those lines
// start with; else "#". For a core.commentString that this git does not
// know, its lines start with core.commentChar's or "#" instead: so it goes.
std::string GitsComment(std::string_view file, const GitsSettings& settings);

// True iff a message file's text may hold git's comment block: it holds a
// scissors line, or its last line that is not blank starts as git's comment
// lines do: with ASCII punctuation, or with a letter or digit (a comment
// character git was told to use) alone or before a blank. When false, the
// file alone says that every line is the message.
bool MayHoldGitsComments(std::string_view file);

// What git's clean-up drops from a message file: the lines that start with
// `comment` where it strips comments, and everything from `cut` on (its
// scissors line, with git's own comment text).
struct GitsCleanup {
  std::optional<std::string> comment;
  std::optional<size_t> cut;
};

// What git will commit from `file`. Where the file may hold git's block
// (MayHoldGitsComments; only then is `settings` called), git's comment text
// (GitsComment) tells its scissors line, and commit.cleanup whether comment
// lines go: "strip", they do; "whitespace", "verbatim" and "scissors" keep
// them; otherwise ("default", unset) they go where the file shows git's
// editor was at work: the scissors line, or a last line that starts with
// the comment text. Elsewhere every line is the message.
GitsCleanup CleanupOf(std::string_view file,
                      const std::function<GitsSettings()>& settings);

// One line of the message as git will commit it, and where it is in the
// file (1-based).
struct CommittedLine {
  size_t number;
  std::string_view text;
};

// The lines git commits from a message file's text, as its clean-up leaves
// them: ASCII white space at each line's end removed, blank lines at either
// end dropped and runs of them made one, and what `cleanup` drops left out.
// Views into `file`.
std::vector<CommittedLine> CommittedLines(std::string_view file,
                                          const GitsCleanup& cleanup);

// The same where git's editor clean-up drops the lines that start with
// `comment` and cuts at its scissors line; with nullopt, every line is the
// message.
std::vector<CommittedLine> CommittedLines(
    std::string_view file, std::optional<std::string_view> comment);

// How git wrote a prepare-commit-msg hook's message file, as far as the
// file and git's settings tell.
struct GitsWay {
  // The text git's comment lines start with (GitsComment).
  std::string comment = "#";
  // The commit.template file's text, when one is set and can be read: the
  // file starting with it is the template's, not git's trailers.
  std::optional<std::string> template_text;
  // "Signed-off-by: <committer>", the line -s adds: git's, where found.
  std::string sign_off;
};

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

}  // namespace gitmsg

#endif  // GIT_MSG_MESSAGE_MESSAGE_FILE_H_
