/*
 * Writes, reads and measures the header line. ReadHeader and ScopeReadsBack both leave the end of
 * a scope to ScopeEnd, so a scope accepted by one is cut at the same place by the other.
 */
#include "message/layout.h"

#include "common/commit_types.h"
#include "common/text.h"
#include "common/trim.h"
#include "common/unicode.h"

namespace gitmsg {

size_t ScopeEnd(std::string_view line, size_t open) {
  // In "perf(a)b): x" the ")" at 6 is followed by "b" and passed over; the one at 8 is followed by
  // ": " and returned.
  for (size_t close = line.find(')', open + 1); close != std::string_view::npos;
       close = line.find(')', close + 1)) {
    std::string_view after = line.substr(close + 1);
    if (StartsWith(after, ": ") || StartsWith(after, "!: ")) return close;
  }
  return std::string_view::npos;
}

bool ScopeReadsBack(std::string_view scope) {
  std::string header = "(";
  header.append(scope).append("): ");
  // The ")" added here sits at scope.size() + 1, so an earlier end means the scope would be cut:
  // "a): b" ends at 2, not 6.
  return ScopeEnd(header, 0) == scope.size() + 1;
}

std::optional<Header> ReadHeader(std::string_view line) {
  size_t end = line.find_first_of("(!:");
  if (end == std::string_view::npos) return std::nullopt;
  Header header;
  header.type = line.substr(0, end);
  if (FindCommitType(header.type) == nullptr) return std::nullopt;
  std::string_view rest = line.substr(end);
  if (rest[0] == '(') {
    size_t close = ScopeEnd(rest, 0);
    if (close == std::string_view::npos) return std::nullopt;
    // Leaves out both parentheses; the view still points into the caller's line.
    header.scope = TrimSpace(rest.substr(1, close - 1));
    if (header.scope.empty()) return std::nullopt;
    rest.remove_prefix(close + 1);
  }
  if (!rest.empty() && rest[0] == '!') {
    header.breaking = true;
    rest.remove_prefix(1);
  }
  if (rest.substr(0, 2) != ": ") return std::nullopt;
  header.subject = TrimSpace(rest.substr(2));
  if (header.subject.empty()) return std::nullopt;
  return header;
}

void AppendHeader(std::string_view type, std::string_view scope, bool breaking,
                  std::string_view subject, std::string* message) {
  message->append(type).append("(").append(scope).append(breaking ? ")!: "
                                                                  : "): ");
  message->append(subject);
}

size_t HeaderSize(std::string_view type, std::string_view scope, bool breaking,
                  std::string_view subject) {
  // Four bytes for "(" and "): ", five with the "!".
  return type.size() + scope.size() + subject.size() + (breaking ? 5 : 4);
}

int HeaderWidth(std::string_view header) { return DisplayWidth(header); }

size_t HeaderCharacters(std::string_view header) {
  size_t count = 0;
  char32_t before = 0;
  size_t indicators = 0;
  for (size_t at = 0; at < header.size();) {
    size_t length = Utf8SequenceLength(header.substr(at));
    // A byte that does not decode counts as one character and breaks any cluster.
    if (length == 0) {
      ++count;
      ++at;
      before = 0;
      indicators = 0;
      continue;
    }
    char32_t c = DecodeUtf8(header.substr(at), length);
    // Regional indicators pair up into flags, so an odd run before this one means a flag is still
    // half built.
    if (at == 0 || !ContinuesCluster(before, c, indicators % 2 == 1)) ++count;
    indicators = IsRegionalIndicator(c) ? indicators + 1 : 0;
    before = c;
    at += length;
  }
  return count;
}

}  // namespace gitmsg
