/*
 * Takes a commit message apart into answers by cutting pieces off its end. ReadMessage has
 * ReadHeader read the first line, then FindParagraph locate the closing paragraph and the breaking
 * change in what follows; whatever remains is the body. IsOurLayout uses the same header reader
 * but only answers yes or no.
 */
#include "message/read_message.h"

#include <optional>

#include "common/text.h"
#include "common/trim.h"
#include "message/layout.h"
#include "message/message_file.h"

namespace gitmsg {
namespace {

// Where the paragraph that starts with `prefix` begins in `text`, or npos;
// `last` picks the last such paragraph, else the first.
size_t FindParagraph(std::string_view text, std::string_view prefix,
                     bool last) {
  // Looks at the final paragraph alone: if it does not start with `prefix`, an earlier one that
  // does is not reported.
  if (last) {
    size_t at = text.rfind(kParagraphEnd);
    size_t start = at == std::string_view::npos ? 0 : at + 2;
    return text.substr(start, prefix.size()) == prefix ? start
                                                       : std::string_view::npos;
  }
  // A paragraph at the very start has no break before it, so the search below would miss it.
  if (text.substr(0, prefix.size()) == prefix) return 0;
  size_t at = text.find(std::string(kParagraphEnd).append(prefix));
  return at == std::string_view::npos ? at : at + 2;
}

std::string Trimmed(std::string_view text) {
  return std::string(TrimSpace(text));
}

}  // namespace

MessageAnswers ReadMessage(std::string_view message) {
  message = TrimSpace(message);
  size_t line_end = message.find('\n');
  std::string_view first = message.substr(0, line_end);
  // Without a line feed, npos + 1 would wrap to 0 and the header would be read again as the body.
  std::string_view rest = line_end == std::string_view::npos
                              ? std::string_view()
                              : TrimSpace(message.substr(line_end + 1));
  MessageAnswers answers;
  std::optional<Header> header = ReadHeader(first);
  if (!header) {
    answers.subject = Trimmed(first);
    answers.body = Trimmed(rest);
    return answers;
  }
  answers.type = header->type;
  if (header->breaking) answers.type += '!';
  answers.scope = header->scope;
  answers.subject = header->subject;
  // Must come before the search for the breaking change, which takes everything to the end of
  // `rest` and would swallow the issues.
  size_t closes = FindParagraph(rest, kClosesPrefix, /*last=*/true);
  if (closes != std::string_view::npos) {
    answers.closes = Trimmed(rest.substr(closes + kClosesPrefix.size()));
    rest = TrimSpace(rest.substr(0, closes));
  }
  size_t breaking = FindParagraph(rest, kBreakingPrefix, /*last=*/false);
  if (breaking != std::string_view::npos) {
    answers.breaking_change =
        Trimmed(rest.substr(breaking + kBreakingPrefix.size()));
    rest = TrimSpace(rest.substr(0, breaking));
  }
  answers.body = Trimmed(rest);
  return answers;
}

std::string_view FirstLine(std::string_view message) {
  return TrimSpace(FirstLineOf(TrimSpace(message)));
}

bool IsOurLayout(std::string_view message, std::string_view comment) {
  message = TrimSpace(message);
  std::optional<Header> header = ReadHeader(FirstLineOf(message));
  // ReadHeader also accepts "fix: x", so the missing scope is tested here.
  if (!header || header->scope.empty()) return false;
  return CommentedLines(message, comment) == 0;
}

}  // namespace gitmsg
