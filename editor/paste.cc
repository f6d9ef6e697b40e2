/*
 * Cleans pasted bytes in one forward pass, then splits them into text and keys. Cleaning comes
 * first, so a line feed is the only line break the split has to look for.
 */
#include "editor/paste.h"

#include <algorithm>

#include "common/unicode.h"

namespace gitmsg {

std::string CleanPaste(std::string_view pasted) {
  std::string clean;
  clean.reserve(pasted.size());
  while (!pasted.empty()) {
    if (pasted[0] == '\r') {
      clean += '\n';
      // CRLF is one break, so both bytes go; in "\r\r" each CR makes its own.
      pasted.remove_prefix(pasted.size() > 1 && pasted[1] == '\n' ? 2 : 1);
      continue;
    }
    size_t length = Utf8SequenceLength(pasted);
    if (length == 0) {  // not UTF-8: the byte alone is dropped
      pasted.remove_prefix(1);
      continue;
    }
    char32_t c = DecodeUtf8(pasted, length);
    bool kept = c == '\n' || c == '\t' || !IsInvisible(c);
    if (kept) clean.append(pasted.substr(0, length));
    pasted.remove_prefix(length);
  }
  return clean;
}

PastedInput SplitPaste(std::string_view pasted, bool multi_line) {
  PastedInput input;
  std::u32string text = DecodeUtf8Text(CleanPaste(pasted));
  if (multi_line) {
    input.text = std::move(text);
    return input;
  }
  std::replace(text.begin(), text.end(), U'\t', U' ');
  size_t end = text.find(U'\n');
  input.text = text.substr(0, end);
  // With no line feed `end` is npos and the loop does not run. Otherwise it starts on the line
  // feed itself: "core\nfix" gives Enter, then f, i, x.
  for (size_t i = end; i < text.size(); ++i) {
    if (text[i] == U'\n') {
      input.keys.push_back(Key{KeyCode::kEnter});
    } else {
      Key key{KeyCode::kCharacter};
      key.character = text[i];
      input.keys.push_back(std::move(key));
    }
  }
  return input;
}

}  // namespace gitmsg
