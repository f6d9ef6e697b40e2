// The layout of a commit message, written once: the header
// "type(scope): subject" ("type(scope)!: subject" for a breaking change),
// the paragraphs after it and the prefixes of the two footers.
// GenerateCommit prints it; ReadMessage, IsOurLayout, the check and the
// recalled scopes read it with ReadHeader and ScopeEnd, so they all read a
// header the same way. The width a header should keep to is here too.
#ifndef GIT_MSG_MESSAGE_LAYOUT_H_
#define GIT_MSG_MESSAGE_LAYOUT_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gitmsg {

// The header's width past which it no longer fits one row of `git log
// --oneline` in an 80-column terminal (with the commit's short id).
inline constexpr int kHeaderColumns = 72;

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

// Where the scope of `line` whose "(" is at `open` ends: at its first ")"
// followed by ": " or "!: ", so that a scope may hold ")". npos when no
// ")" ends it so. The one rule of where a scope ends: the header is read,
// checked and asked for by it.
size_t ScopeEnd(std::string_view line, size_t open);

// True iff a header with this type, scope and breaking mark reads back,
// whatever the subject, into the same parts: no ")" in the scope is one
// that ScopeEnd would end it at. The scope prompt takes no other.
bool ScopeReadsBack(std::string_view scope);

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

// The columns the header's text takes by the fixed width table (wide
// characters count two), and its characters (user-perceived).
int HeaderWidth(std::string_view header);
size_t HeaderCharacters(std::string_view header);

}  // namespace gitmsg

#endif  // GIT_MSG_MESSAGE_LAYOUT_H_
