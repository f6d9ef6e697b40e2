// Reads a commit message back into the answers that GenerateCommit lays out,
// so that fixing the last commit, or retrying a refused one, starts from
// them.
#ifndef GIT_MSG_MESSAGE_READ_MESSAGE_H_
#define GIT_MSG_MESSAGE_READ_MESSAGE_H_

#include <string>
#include <string_view>

namespace gitmsg {

// The answers a message gives; an empty text is one it does not give.
struct MessageAnswers {
  std::string type;  // "feat", or "feat!" when the header marks it breaking
  std::string scope;
  std::string subject;
  std::string body;
  std::string breaking_change;
  std::string closes;
};

// Reads `message` (as git gives it back: trailing white space does not
// count). A header that ReadHeader reads (layout.h) gives type,
// scope and subject. Then the paragraphs after it give the body; a
// paragraph starting "BREAKING CHANGE: " begins the breaking change, and a
// last paragraph starting "Closes fix " gives the issues. A header of any
// other form gives the subject (the whole first line) and the body (the
// rest). Every text is trimmed of white space at both ends.
MessageAnswers ReadMessage(std::string_view message);

// The first line of `message` once white space at its ends is trimmed: the
// line that tells one commit from another in git's one-line views.
std::string_view FirstLine(std::string_view message);

// True iff `message` is laid out as this program lays messages out: a header
// "type(scope): subject" (or with "!") of a catalogue type, and no line
// starting with `comment`, git's comment text (an editor session leaves
// such lines, the scissors line among them; CleanupOf tells the text).
bool IsOurLayout(std::string_view message, std::string_view comment = "#");

}  // namespace gitmsg

#endif  // GIT_MSG_MESSAGE_READ_MESSAGE_H_
