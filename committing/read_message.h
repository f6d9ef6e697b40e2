// Reads a commit message back into the answers that GenerateCommit lays out,
// so that fixing the last commit, or retrying a refused one, starts from
// them.
#ifndef GIT_MSG_COMMITTING_READ_MESSAGE_H_
#define GIT_MSG_COMMITTING_READ_MESSAGE_H_

#include <functional>
#include <string>
#include <string_view>

namespace gitmsg {

// The answers a message gives; an empty text is one it does not give.
struct MessageAnswers {
  std::string type;
  std::string scope;
  std::string subject;
  std::string body;
  std::string breaking_change;
  std::string closes;
};

// Says whether a word names a commit type of the catalogue.
using IsTypeName = std::function<bool(std::string_view)>;

// Reads `message` (as git gives it back: trailing white space does not
// count). A header "type(scope): subject" or "type(scope)!: subject" whose
// type is a catalogue type gives type, scope and subject; "type: subject"
// (or "type!: ") gives type and subject. Then the paragraphs after it give
// the body; a paragraph starting "BREAKING CHANGE: " begins the breaking
// change, and a last paragraph starting "Closes fix " gives the issues. A
// header of neither form gives the subject (the whole first line) and the
// body (the rest). Every text is trimmed of white space at both ends.
MessageAnswers ReadMessage(std::string_view message, const IsTypeName& is_type);

// True iff two messages are the same once white space at their ends is
// trimmed: git's cleanup adds a final line feed, and `git log --format=%B`
// one more.
bool SameMessage(std::string_view a, std::string_view b);

// True iff `message` is laid out as this program lays messages out: a header
// "type(scope): subject" (or with "!") of a catalogue type, and no comment
// line (one starting with '#', which an editor session leaves, scissors
// line included).
bool IsOurLayout(std::string_view message, const IsTypeName& is_type);

}  // namespace gitmsg

#endif  // GIT_MSG_COMMITTING_READ_MESSAGE_H_
