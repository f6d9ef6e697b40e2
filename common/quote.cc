/*
 * Escapes a text from front to back: each round takes one valid UTF-8 sequence or one single byte
 * off the front, so the loop ends on malformed input too. Sequences longer than one byte are
 * judged by code point, single bytes by the switch and the range test after it.
 */
#include "common/quote.h"

#include "common/unicode.h"

namespace gitmsg {

std::string Quote(std::string_view value) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string quoted = "\"";
  while (!value.empty()) {
    unsigned char c = static_cast<unsigned char>(value[0]);
    size_t length = Utf8SequenceLength(value);
    if (length > 1) {
      char32_t code = DecodeUtf8(value, length);
      if (IsInvisible(code) || IsOtherSpace(code)) {
        // Not printable: seen only as its number.
        const char* form = code > 0xFFFF ? "\\U" : "\\u";
        int digits = code > 0xFFFF ? 8 : 4;
        quoted += form;
        // The highest digit comes first: U+3000 has four digits, so the shifts are 12, 8, 4 and 0.
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
          quoted += kHex[(code >> shift) & 0xF];
        }
      } else {
        quoted.append(value.substr(0, length));
      }
      value.remove_prefix(length);
      continue;
    }
    value.remove_prefix(1);
    switch (c) {
      case '"':
        quoted += "\\\"";
        continue;
      case '\\':
        quoted += "\\\\";
        continue;
      case '\a':
        quoted += "\\a";
        continue;
      case '\b':
        quoted += "\\b";
        continue;
      case '\f':
        quoted += "\\f";
        continue;
      case '\n':
        quoted += "\\n";
        continue;
      case '\r':
        quoted += "\\r";
        continue;
      case '\t':
        quoted += "\\t";
        continue;
      case '\v':
        quoted += "\\v";
        continue;
    }
    // Length 0 means a byte that starts no valid sequence, so 0xFF comes out as \xff; 0x1B and DEL
    // take the same path.
    if (length == 1 && c >= 0x20 && c != 0x7F) {
      quoted += static_cast<char>(c);
    } else {
      quoted.append("\\x").append(1, kHex[c >> 4]).append(1, kHex[c & 0xF]);
    }
  }
  quoted += '"';
  return quoted;
}

}  // namespace gitmsg
