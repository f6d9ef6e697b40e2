/*
 * Measures, decodes and classifies UTF-8 text without keeping any state. Utf8SequenceLength does
 * the validating and DecodeUtf8 relies on it, so a caller measures first, decodes with that length
 * and then tests the code point, as IsShowable does in its loop.
 */
#include "common/unicode.h"

namespace gitmsg {

size_t Utf8SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  size_t length;
  unsigned char min2 = 0x80, max2 = 0xBF;  // allowed range of the 2nd byte
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // After 0xE0, a second byte below 0xA0 would be overlong; after 0xED, one above 0x9F would
    // give a surrogate: ED A0 80 would be U+D800.
    if (lead == 0xE0) min2 = 0xA0;
    if (lead == 0xED) max2 = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    // F0 needs at least 0x90 to reach U+10000, and F4 90 would already be U+110000.
    if (lead == 0xF0) min2 = 0x90;
    if (lead == 0xF4) max2 = 0x8F;
  } else {
    return 0;
  }
  // The size is tested first, so that the byte reads here and below stay inside the text.
  if (text.size() < length || byte(1) < min2 || byte(1) > max2) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

size_t CompleteUtf8Prefix(std::string_view text) {
  size_t lead = text.size();
  for (size_t back = 1; back <= 4 && back <= text.size(); ++back) {
    unsigned char c = static_cast<unsigned char>(text[text.size() - back]);
    if ((c & 0xC0) != 0x80) {
      lead = text.size() - back;
      break;
    }
  }
  // The text is empty or ends in four continuation bytes, more than one character can have, so
  // nothing is waiting for its end.
  if (lead == text.size()) return text.size();
  unsigned char c = static_cast<unsigned char>(text[lead]);
  size_t length = c < 0x80    ? 1
                  : c >= 0xF0 ? 4
                  : c >= 0xE0 ? 3
                  : c >= 0xC0 ? 2
                              : 1;
  // For "a" followed by E3 80, lead is 1 and length 3; 1 + 3 exceeds the size of 3, so only the
  // "a" is kept.
  return lead + length > text.size() ? lead : text.size();
}

char32_t DecodeUtf8(std::string_view text, size_t length) {
  auto byte = [&](size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(text[i]));
  };
  switch (length) {
    case 1:
      return byte(0);
    case 2:
      return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
      return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    // Any length other than 1 to 3 lands here and reads four bytes, so a length of 0 must never be
    // passed in.
    default:
      return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 |
             (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
  }
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool IsHiddenFormat(char32_t c) {
  return c == 0x200B || c == 0x200E || c == 0x200F ||
         (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool IsFormat(char32_t c) {
  return c == 0x00AD || (c >= 0x0600 && c <= 0x0605) || c == 0x061C ||
         c == 0x06DD || c == 0x070F || c == 0x0890 || c == 0x0891 ||
         c == 0x08E2 || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
         (c >= 0x2066 && c <= 0x206F) || c == 0xFEFF ||
         (c >= 0xFFF9 && c <= 0xFFFB) || c == 0x110BD || c == 0x110CD ||
         (c >= 0x13430 && c <= 0x1343F) || (c >= 0x1BCA0 && c <= 0x1BCA3) ||
         (c >= 0x1D173 && c <= 0x1D17A) || c == 0xE0001 ||
         (c >= 0xE0020 && c <= 0xE007F);
}

bool IsOtherSpace(char32_t c) {
  return c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool IsShowable(std::string_view text) {
  while (!text.empty()) {
    size_t length = Utf8SequenceLength(text);
    // This has to come before the decoding; a length of 0 would also remove nothing and keep the
    // loop from advancing.
    if (length == 0) return false;
    char32_t c = DecodeUtf8(text, length);
    if (IsControl(c) || IsHiddenFormat(c)) return false;
    text.remove_prefix(length);
  }
  return true;
}

}  // namespace gitmsg
