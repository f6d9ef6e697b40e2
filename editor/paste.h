// Text pasted at a terminal, made fit to be an answer.
#ifndef GIT_MSG_EDITOR_PASTE_H_
#define GIT_MSG_EDITOR_PASTE_H_

#include <string>
#include <string_view>
#include <vector>

#include "editor/keys.h"

namespace gitmsg {

// Returns `pasted` with its line breaks (CR, LF or CRLF, as terminals send
// them) as LF, and without what must not enter an answer: bytes that are
// not UTF-8, control characters other than LF and tab, and invisible format
// characters (see common/unicode.h).
std::string CleanPaste(std::string_view pasted);

// What a bracketed paste does at a prompt: `text` goes in at the cursor;
// where the answer may span lines (`multi_line`), all of it, line breaks and
// all, as text (the person's Enter takes it, as shells take a paste);
// elsewhere its first line (tabs as blanks), and each line after it follows
// as `keys`, as if typed and ended with Enter.
struct PastedInput {
  std::u32string text;
  std::vector<Key> keys;
};
PastedInput SplitPaste(std::string_view pasted, bool multi_line);

}  // namespace gitmsg

#endif  // GIT_MSG_EDITOR_PASTE_H_
