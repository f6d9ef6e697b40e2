/*
 * Splits a commit message into its parts, working on views into the caller's text and copying each
 * part when its answer is stored. ReadMessage has ReadHeader judge the first line, then cuts the
 * issues and the breaking change off the end of the rest, so that what remains is the body.
 * IsOurLayout reuses ReadHeader but gives only a verdict.
 */
#include "committing/read_message.h"

#include "common/trim.h"

namespace gitmsg {
namespace {

constexpr std::string_view kBreaking = "BREAKING CHANGE: ";
constexpr std::string_view kCloses = "Closes fix ";
constexpr std::string_view kParagraphBreak = "\n\n";

// The views point into the line given to ReadHeader and must not outlive its text. They are set
// only after every test has passed, so a refused line leaves them empty.
struct Header {
  bool conventional = false;  // of a catalogue type
  std::string_view type, scope, subject;
};

Header ReadHeader(std::string_view line, const IsTypeName& is_type) {
  Header header;
  size_t end = line.find_first_of("(!:");
  if (end == 0 || end == std::string_view::npos) return header;
  std::string_view type = line.substr(0, end);
  if (!is_type(type)) return header;
  std::string_view rest = line.substr(end);
  std::string_view scope;
  if (rest[0] == '(') {
    // The scope ends at the first ")" that ends the header.
    size_t close = 1;
    // For "fix(a) b): c", rest is "(a) b): c": the ")" at 2 is followed by " b", so the search
    // resumes at 3 and stops at 5, giving the scope "a) b".
    for (;; ++close) {
      close = rest.find(')', close);
      if (close == std::string_view::npos) return header;
      std::string_view after = rest.substr(close + 1);
      if (after.substr(0, 2) == ": " || after.substr(0, 3) == "!: ") break;
    }
    scope = rest.substr(1, close - 1);
    if (scope.empty()) return header;
    rest.remove_prefix(close + 1);
  }
  if (!rest.empty() && rest[0] == '!') rest.remove_prefix(1);
  if (rest.substr(0, 2) != ": ") return header;
  std::string_view subject = TrimSpace(rest.substr(2));
  if (subject.empty()) return header;
  header.conventional = true;
  header.type = type;
  header.scope = scope;
  header.subject = subject;
  return header;
}

// Where the paragraph that starts with `prefix` begins in `text`, or npos;
// `last` picks the last such paragraph, else the first.
size_t FindParagraph(std::string_view text, std::string_view prefix,
                     bool last) {
  if (last) {
    // Only the text after the last blank line is tested, so a matching paragraph with another one
    // after it is not found.
    size_t at = text.rfind(kParagraphBreak);
    size_t start = at == std::string_view::npos ? 0 : at + 2;
    return text.substr(start, prefix.size()) == prefix ? start
                                                       : std::string_view::npos;
  }
  if (text.substr(0, prefix.size()) == prefix) return 0;
  // Searching with the break in front keeps a match in mid-line from counting; adding 2 then steps
  // over the break.
  size_t at = text.find(std::string(kParagraphBreak).append(prefix));
  return at == std::string_view::npos ? at : at + 2;
}

std::string Trimmed(std::string_view text) {
  return std::string(TrimSpace(text));
}

}  // namespace

MessageAnswers ReadMessage(std::string_view message,
                           const IsTypeName& is_type) {
  message = TrimSpace(message);
  size_t line_end = message.find('\n');
  std::string_view first = message.substr(0, line_end);
  std::string_view rest = line_end == std::string_view::npos
                              ? std::string_view()
                              : TrimSpace(message.substr(line_end + 1));
  MessageAnswers answers;
  Header header = ReadHeader(first, is_type);
  if (!header.conventional) {
    answers.subject = Trimmed(first);
    answers.body = Trimmed(rest);
    return answers;
  }
  answers.type = header.type;
  answers.scope = Trimmed(header.scope);
  answers.subject = header.subject;
  // The issues are cut off first because the breaking change takes everything up to the end of
  // rest. With rest "b\n\nBREAKING CHANGE: x\n\nCloses fix #1", closes is 23 and breaking is then
  // 3, which leaves "x" as the change and "b" as the body.
  size_t closes = FindParagraph(rest, kCloses, /*last=*/true);
  if (closes != std::string_view::npos) {
    answers.closes = Trimmed(rest.substr(closes + kCloses.size()));
    rest = TrimSpace(rest.substr(0, closes));
  }
  size_t breaking = FindParagraph(rest, kBreaking, /*last=*/false);
  if (breaking != std::string_view::npos) {
    answers.breaking_change = Trimmed(rest.substr(breaking + kBreaking.size()));
    rest = TrimSpace(rest.substr(0, breaking));
  }
  answers.body = Trimmed(rest);
  return answers;
}

bool SameMessage(std::string_view a, std::string_view b) {
  return TrimSpace(a) == TrimSpace(b);
}

bool IsOurLayout(std::string_view message, const IsTypeName& is_type) {
  message = TrimSpace(message);
  Header header = ReadHeader(message.substr(0, message.find('\n')), is_type);
  if (!header.conventional || header.scope.empty()) return false;
  // Each pass starts at the beginning of a line, so a '#' further along a line is accepted.
  for (size_t at = 0; at < message.size();) {
    if (message[at] == '#') return false;
    size_t end = message.find('\n', at);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return true;
}

}  // namespace gitmsg
