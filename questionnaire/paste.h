// Text pasted at a terminal, made fit to be an answer.
#ifndef GIT_MSG_QUESTIONNAIRE_PASTE_H_
#define GIT_MSG_QUESTIONNAIRE_PASTE_H_

#include <string>
#include <string_view>

namespace gitmsg {

// Returns `pasted` with its line breaks (CR, LF or CRLF, as terminals send
// them) as LF, and without what must not enter an answer: bytes that are
// not UTF-8, control characters other than LF and tab, and invisible format
// characters (see common/unicode.h).
std::string CleanPaste(std::string_view pasted);

}  // namespace gitmsg

#endif  // GIT_MSG_QUESTIONNAIRE_PASTE_H_
