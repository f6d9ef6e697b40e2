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

#include "message/layout.h"
#include "message/message_file.h"

namespace gitmsg {

// One thing wrong with a message.
struct MessageProblem {
  size_t line;           // in the file, 1-based
  size_t column;         // in characters, 1-based; 0 for the line as a whole
  std::string text;      // what is wrong and how to mend it
  bool warning = false;  // said, but the message holds
};

// True iff `header` is one that git or its tools write ("Merge ...",
// "Revert \"...\"", "fixup! ...", ...): such a message keeps git's layout.
bool IsGitsOwnMessage(std::string_view header);

// The problems of the message made of `lines`: none for an empty message
// (git refuses it itself); for one git writes itself, only its characters
// (nothing invisible, no control, UTF-8). Errors first in the order of the
// lines; a header wider than kHeaderColumns is a warning. A word of the
// message quoted back is cut at 40 characters, with "…".
std::vector<MessageProblem> CheckMessage(
    const std::vector<CommittedLine>& lines);

// The problems of a message already committed, as git keeps it: its
// clean-up has run, so none of its lines is a comment or a scissors line.
std::vector<MessageProblem> CheckCommittedMessage(std::string_view message);

// How a problem is said: "第 L 行第 C 列: <text>", a warning's text after
// "提示: ".
std::string ProblemLine(const MessageProblem& problem);

// True iff none of `problems` keeps the message from holding.
bool Holds(const std::vector<MessageProblem>& problems);

// What is wrong with the first line of `text` (a body, a breaking change
// as typed) that starts one of this program's footers and is not written
// as the program writes it; "" when no line does. The editor shows it under
// the answer.
std::string FooterProblem(std::string_view text);

// A message past 16 MiB is no message: it is refused unread.
inline constexpr size_t kMaxMessageBytes = 16 * 1024 * 1024;
inline constexpr char kMessageTooLong[] =
    "消息超过 16 MiB, 不像提交说明, 请缩短";

// The line the scope prompt shows under a scope that does not read back.
inline constexpr char kScopeCutShort[] =
    "范围中不能有 \"): \" 或 \")!: \", 否则标题会在那里被截断, 请改写范围";

}  // namespace gitmsg

#endif  // GIT_MSG_MESSAGE_CHECK_H_
