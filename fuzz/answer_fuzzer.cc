// The answer rule: the trim against a reference that decodes code points, and
// the type choice against a reference that converts numbers.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/trim.h"
#include "questionnaire/type_choice.h"

namespace {

bool IsWhiteSpace(uint32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 ||
         c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Decodes `s` if it is exactly one valid UTF-8 character of up to 3 bytes
// (every white space character fits in 3); returns false otherwise.
bool DecodeOne(std::string_view s, uint32_t* c) {
  auto b = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  if (s.size() == 1 && b(0) < 0x80) {
    *c = b(0);
  } else if (s.size() == 2 && b(0) >= 0xC0 && b(0) < 0xE0 &&
             (b(1) & 0xC0) == 0x80) {
    *c = (b(0) & 0x1Fu) << 6 | (b(1) & 0x3Fu);
    // Rejects overlong forms: C1 81 would decode to 0x41, which belongs in one byte.
    if (*c < 0x80) return false;
  } else if (s.size() == 3 && b(0) >= 0xE0 && b(0) < 0xF0 &&
             (b(1) & 0xC0) == 0x80 && (b(2) & 0xC0) == 0x80) {
    *c = (b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
    if (*c < 0x800 || (*c >= 0xD800 && *c <= 0xDFFF)) return false;
  } else {
    return false;
  }
  return true;
}

std::string_view ReferenceTrim(std::string_view s) {
  for (bool again = true; again;) {
    again = false;
    // At most one length can match, since a continuation byte alone is not a character: for E3 80
    // 80 only n = 3 decodes.
    for (size_t n = 1; n <= 3 && n <= s.size(); ++n) {
      uint32_t c;
      if (DecodeOne(s.substr(0, n), &c) && IsWhiteSpace(c)) {
        s.remove_prefix(n);
        again = true;
        break;
      }
    }
  }
  for (bool again = true; again;) {
    again = false;
    for (size_t n = 1; n <= 3 && n <= s.size(); ++n) {
      uint32_t c;
      // Here the candidate is the last n bytes, so a multi-byte space is recognised only once its
      // lead byte is included.
      if (DecodeOne(s.substr(s.size() - n), &c) && IsWhiteSpace(c)) {
        s.remove_suffix(n);
        again = true;
        break;
      }
    }
  }
  return s;
}

const gitmsg::CommitType* ReferenceChoose(const std::string& answer) {
  // The first character that is no sign sits at index 1 exactly when there is one leading sign.
  // "+5" gives 1; "5" and "+-5" give 0, and the latter then fails the digit test on its "+".
  size_t digits = answer.find_first_not_of("+-") == 1 ? 1 : 0;
  bool number =
      answer.size() > digits && answer.size() <= 30 &&
      answer.find_first_not_of("0123456789", digits) == std::string::npos;
  if (number) {
    // Up to 30 digits fit the range of a long double, so nothing overflows; rounding of huge
    // values does not matter for a comparison with 1 to 8. "+08" gives 8 and picks entry 7, while
    // "0" and "-3" fall through to the names and match none.
    long double value = std::strtold(answer.c_str(), nullptr);
    if (value >= 1 && value <= 8) {
      return &gitmsg::CommitTypes[static_cast<int>(value) - 1];
    }
  }
  for (const gitmsg::CommitType& type : gitmsg::CommitTypes) {
    if (type.Name == answer) return &type;
  }
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  // This view points into input, which therefore must stay unchanged; the in-place trim below
  // works on a copy.
  std::string_view trimmed = gitmsg::TrimSpace(input);
  if (trimmed != ReferenceTrim(input)) abort();
  // Trimming a trimmed text must change nothing.
  if (gitmsg::TrimSpace(trimmed) != trimmed) abort();
  std::string in_place = input;
  gitmsg::TrimSpaceInPlace(&in_place);
  if (in_place != trimmed) abort();
  // The bound equals the one in ReferenceChoose, so a number is never turned down there for its
  // length alone. The untrimmed input is passed to both sides.
  if (input.size() <= 30 &&
      gitmsg::ChooseType(input) != ReferenceChoose(input)) {
    abort();
  }
  return 0;
}
