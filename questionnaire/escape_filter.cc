/*
 * Sorts terminal input by exact lookup in the key table, so only listed sequences and control
 * bytes count as keys; ClassifyEscape is called again as bytes arrive until it stops answering
 * kIncomplete.
 */
#include "questionnaire/escape_filter.h"

#include "questionnaire/keys.h"

namespace gitmsg {
namespace {

Escape KnownOrNot(std::string_view sequence) {
  return FindKey(sequence) != nullptr ? Escape::kKey : Escape::kUnknown;
}

}  // namespace

Escape ClassifyEscape(std::string_view sequence) {
  if (sequence.size() < 2) return Escape::kIncomplete;
  switch (sequence[1]) {
    case '[': {
      if (sequence.size() == 2) return Escape::kIncomplete;
      unsigned char last = static_cast<unsigned char>(sequence.back());
      // At 32 bytes the lookup decides even after a parameter byte, so an endless sequence cannot
      // wait forever.
      if (last >= 0x20 && last <= 0x3F && sequence.size() < kMaxEscapeLength) {
        return Escape::kIncomplete;
      }
      return KnownOrNot(sequence);
    }
    case 'O':
      if (sequence.size() == 2) return Escape::kIncomplete;
      return KnownOrNot(sequence);
    default:
      return KnownOrNot(sequence);
  }
}

bool IsControlKey(unsigned char byte) {
  char c = static_cast<char>(byte);
  return FindKey(std::string_view(&c, 1)) != nullptr;
}

}  // namespace gitmsg
