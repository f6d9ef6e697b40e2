// UTF-8 and the character classes that decide what may be shown on a
// terminal or kept in an answer.
#ifndef GIT_MSG_COMMON_UNICODE_H_
#define GIT_MSG_COMMON_UNICODE_H_

#include <cstddef>
#include <string>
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

// Returns true iff `c` is a format character (Unicode's Cf, the joiners
// included).
bool IsFormat(char32_t c);

// Returns true iff `c` must never enter an answer, be filled in, be offered
// or be drawn raw: a control character (C0, DEL, C1; the callers that allow
// a tab or a line feed check for those first), a format character (Cf: soft
// hyphen, bidirectional marks and overrides, zero-width space, tags ...)
// other than the zero-width joiner U+200D, which emoji sequences need (where
// it joins nothing, JoinsEmoji tells), or a blank filler (U+115F, U+1160,
// U+3164, U+FFA0, the Braille blank U+2800, the combining grapheme joiner
// U+034F) that shows nothing.
bool IsInvisible(char32_t c);

// Returns true iff `c` is white space other than the ASCII space.
bool IsOtherSpace(char32_t c);

// Returns true iff `c` is white space: the set common/trim.h trims.
bool IsWhiteSpace(char32_t c);

// Returns true iff `text` is valid UTF-8 that holds no invisible character
// (IsInvisible) and no zero-width joiner but in an emoji sequence
// (JoinsEmoji): safe to draw, and to keep in an answer. With
// `line_breaks`, a tab and a line feed are allowed too, as in an answer that
// may span lines.
bool IsShowable(std::string_view text, bool line_breaks = false);

// The columns `c` takes on a terminal, from the program's own tables, not
// the locale's: 0 for combining marks and the joiners, 2 for East Asian wide
// and fullwidth characters (Chinese, kana, Hangul syllables, most emoji),
// 1 for everything else that may be shown.
int CharWidth(char32_t c);

// True iff `c`, coming right after `before`, belongs to the same
// user-perceived character (a grapheme cluster, as terminals draw emoji):
// a mark or another character of no width (a joiner, a variation
// selector), a skin-tone modifier, the character after a zero-width joiner
// (the family in U+1F468 ZWJ U+1F469 ZWJ U+1F467), or the second of a pair
// of regional indicators (a flag); `odd_indicators` says whether an odd
// number of regional indicators end what comes before `c`. Never across a
// line feed; a line feed or a tab never continues one. Such a character takes
// no columns of its own: the cluster is as wide as its first character.
bool ContinuesCluster(char32_t before, char32_t c, bool odd_indicators);

// True iff `c` is a regional indicator (half of a flag).
bool IsRegionalIndicator(char32_t c);

// The columns valid, showable UTF-8 `text` takes on a terminal: CharWidth
// of each character but those that continue a cluster (ContinuesCluster),
// which take none; a byte that is not UTF-8 counts one column.
int DisplayWidth(std::string_view text);

// Returns `text`, valid UTF-8 expected, as code points; a byte that is not
// UTF-8 becomes U+FFFD.
std::u32string DecodeUtf8Text(std::string_view text);

// Appends `c` to *out in UTF-8.
void AppendUtf8(char32_t c, std::string* out);

// Returns `text` in UTF-8.
std::string EncodeUtf8(std::u32string_view text);

// True iff `c` is a pictograph an emoji sequence joins (the emoji blocks
// and the older symbols).
bool IsPictograph(char32_t c);

// True iff `c` dresses the character before it without being one: a
// variation selector or a skin tone.
bool DressesEmoji(char32_t c);

// True iff the zero-width joiner at byte `at` of `text` joins two
// pictographs, as in an emoji sequence (the first may be dressed): the one
// place it is no hidden character.
bool JoinsEmoji(std::string_view text, size_t at);

// `text` without the zero-width joiners that join no emoji: they draw
// nothing and hide text.
std::string WithoutLoneJoiners(std::string_view text);

// At most `count` characters of `text` (a byte that is not UTF-8 counts as
// one), cut with "…" where it is longer.
std::string CutToCharacters(std::string_view text, size_t count);

// The bytes `c` takes in UTF-8.
inline size_t Utf8Size(char32_t c) {
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// The bytes `text` takes in UTF-8.
inline size_t Utf8Size(std::u32string_view text) {
  size_t size = 0;
  for (char32_t c : text) size += Utf8Size(c);
  return size;
}

}  // namespace gitmsg

#endif  // GIT_MSG_COMMON_UNICODE_H_
