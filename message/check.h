// Checking a commit message, however it was written (this program, an IDE,
// `git commit -m`, a rebase), against the layout this program writes: the
// header "type(scope): subject" of a catalogue type, a blank line after it,
// well-formed footers, nothing invisible. What is wrong is said in Chinese,
// as the questions are, with the way to mend it.
#ifndef GIT_MSG_MESSAGE_CHECK_H_
#define GIT_MSG_MESSAGE_CHECK_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gitmsg {

// The header's width past which it no longer fits one row of `git log
// --oneline` in an 80-column terminal (with the commit's short id).
inline constexpr int kHeaderColumns = 72;

// One line of the message as git will commit it, and where it is in the
// file (1-based).
struct CommittedLine {
  size_t number;
  std::string_view text;
};

// The lines git commits from a message file's text, as its clean-up leaves
// them: ASCII white space at each line's end removed, blank lines at either
// end dropped and runs of them made one. With `comment` (git's editor
// clean-up: the file shows git's comment block or its scissors line), the
// lines starting with it are not the message, nor is the scissors line with
// all below it. Views into `file`.
std::vector<CommittedLine> CommittedLines(
    std::string_view file, std::optional<std::string_view> comment);

// Where git's scissors line (`git commit -v`) is in `file`, and the comment
// text it starts with; nullopt when there is none.
struct Scissors {
  size_t start;         // where the line starts
  std::string comment;  // the text before " ------------------------ >8 ..."
};
std::optional<Scissors> FindScissors(std::string_view file);

// True iff a message file's text may hold git's comment block: its last
// line that is not blank starts with a character a comment text could be
// (ASCII punctuation), or it holds the scissors line. When false, the file
// alone says that every line is the message.
bool MayHoldGitsComments(std::string_view file);

// One thing wrong with a message.
struct MessageProblem {
  size_t line;           // in the file, 1-based
  size_t column;         // in characters, 1-based; 0 for the line as a whole
  std::string text;      // what is wrong and how to mend it
  bool warning = false;  // said, but the message holds
};

// True iff `header` is one that git or its tools write ("Merge ...",
// "Revert \"...\"", "fixup! ...", ...): such a message is never checked.
bool IsGitsOwnMessage(std::string_view header);

// The problems of the message made of `lines`: none for an empty message
// (git refuses it itself) or one git writes itself. Errors first in the
// order of the lines; a header wider than kHeaderColumns is a warning.
std::vector<MessageProblem> CheckMessage(
    const std::vector<CommittedLine>& lines);

// What is wrong with the first line of `text` (a body, a breaking change
// as typed) that starts one of this program's footers and is not written
// as the program writes it; "" when no line does. The editor shows it under
// the answer.
std::string FooterProblem(std::string_view text);

// True iff a header with this type, scope and breaking mark reads back,
// whatever the subject, into the same parts: the scope holds no ")"
// followed by ": " or "!: ", which would end it early. The scope prompt
// takes no other.
bool ScopeReadsBack(std::string_view scope);

// The line the scope prompt shows under a scope that does not read back.
inline constexpr char kScopeCutShort[] =
    "范围中不能有 \"): \" 或 \")!: \", 否则标题会在那里被截断, 请改写范围";

// The columns the header's text takes by the fixed width table (wide
// characters count two), and its characters (user-perceived).
int HeaderWidth(std::string_view header);
size_t HeaderCharacters(std::string_view header);

}  // namespace gitmsg

#endif  // GIT_MSG_MESSAGE_CHECK_H_
