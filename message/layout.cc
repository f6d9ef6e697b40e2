#include "message/layout.h"

#include "common/commit_types.h"
#include "common/trim.h"

namespace gitmsg {

std::optional<Header> ReadHeader(std::string_view line) {
  size_t end = line.find_first_of("(!:");
  if (end == std::string_view::npos) return std::nullopt;
  Header header;
  header.type = line.substr(0, end);
  if (FindCommitType(header.type) == nullptr) return std::nullopt;
  std::string_view rest = line.substr(end);
  if (rest[0] == '(') {
    // The scope ends at the first ")" that ends the header.
    size_t close = 1;
    for (;; ++close) {
      close = rest.find(')', close);
      if (close == std::string_view::npos) return std::nullopt;
      std::string_view after = rest.substr(close + 1);
      if (after.substr(0, 2) == ": " || after.substr(0, 3) == "!: ") break;
    }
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
  return type.size() + scope.size() + subject.size() + (breaking ? 5 : 4);
}

}  // namespace gitmsg
