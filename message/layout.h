// The layout of a commit message, written once: the header
// "type(scope): subject" ("type(scope)!: subject" for a breaking change),
// the paragraphs after it and the prefixes of the two footers.
// GenerateCommit prints it; ReadMessage, IsOurLayout and the recalled
// scopes read it with ReadHeader, so they all read a header the same way.
#ifndef GIT_MSG_MESSAGE_LAYOUT_H_
#define GIT_MSG_MESSAGE_LAYOUT_H_

#include <optional>
#include <string>
#include <string_view>

namespace gitmsg {

inline constexpr std::string_view kBreakingPrefix = "BREAKING CHANGE: ";
inline constexpr std::string_view kClosesPrefix = "Closes fix ";
inline constexpr std::string_view kParagraphEnd = "\n\n";

// A header's parts; views into the line read.
struct Header {
  std::string_view type;     // a catalogue type's name
  std::string_view scope;    // trimmed; empty when the header has none
  bool breaking = false;     // a "!" before the colon
  std::string_view subject;  // trimmed, never empty
};

// Reads one line as a header: "type: subject", "type!: subject",
// "type(scope): subject" or "type(scope)!: subject", where type is a
// catalogue type, and scope and subject are not blank. The scope ends at the
// first ")" followed by ": " or "!: ", so a scope may hold ")". Returns
// nullopt for any other line.
std::optional<Header> ReadHeader(std::string_view line);

// Appends "type(scope): subject", or "type(scope)!: subject" when
// `breaking`, byte for byte.
void AppendHeader(std::string_view type, std::string_view scope, bool breaking,
                  std::string_view subject, std::string* message);

// The bytes AppendHeader appends.
size_t HeaderSize(std::string_view type, std::string_view scope, bool breaking,
                  std::string_view subject);

}  // namespace gitmsg

#endif  // GIT_MSG_MESSAGE_LAYOUT_H_
