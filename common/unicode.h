// UTF-8 and the character classes that decide what may be shown on a
// terminal or kept in an answer.
#ifndef GIT_MSG_COMMON_UNICODE_H_
#define GIT_MSG_COMMON_UNICODE_H_

#include <cstddef>
#include <string_view>

namespace gitmsg {

// Returns the length of the valid UTF-8 sequence at the start of `text`, or
// 0 when it does not start with one (overlong forms, surrogates and values
// past U+10FFFF are not valid).
size_t Utf8SequenceLength(std::string_view text);

// Returns the length of the longest prefix of `text` that does not end
// inside a UTF-8 character cut short.
size_t CompleteUtf8Prefix(std::string_view text);

// Returns the code point of the valid sequence of `length` bytes at the
// start of `text` (see Utf8SequenceLength).
char32_t DecodeUtf8(std::string_view text, size_t length);

// Returns true iff `c` is a control character: C0, DEL or C1.
bool IsControl(char32_t c);

// Returns true iff `c` is an invisible format character that can hide or
// reorder text: U+200B, U+200E, U+200F, U+2060 to U+2064, U+FEFF and the
// bidirectional embeddings, overrides and isolates (U+202A to U+202E,
// U+2066 to U+2069). The joiners U+200C and U+200D are not: emoji
// sequences and Persian or Indic text need them.
bool IsHiddenFormat(char32_t c);

// Returns true iff `c` is a format character (Unicode's Cf, the joiners
// included).
bool IsFormat(char32_t c);

// Returns true iff `c` is white space other than the ASCII space.
bool IsOtherSpace(char32_t c);

// Returns true iff `text` is valid UTF-8 that holds no control character
// and no hidden format character: safe to draw, and to keep in an answer.
bool IsShowable(std::string_view text);

}  // namespace gitmsg

#endif  // GIT_MSG_COMMON_UNICODE_H_
