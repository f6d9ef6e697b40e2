// Quoting a text for an error message, as a string literal: printable UTF-8
// stays as it is, everything else is escaped.
#ifndef GIT_MSG_COMMON_QUOTE_H_
#define GIT_MSG_COMMON_QUOTE_H_

#include <string>
#include <string_view>

namespace gitmsg {

// Returns `value` in double quotes, with quote, backslash and ASCII control
// characters escaped, bytes outside valid UTF-8 written as \xNN, and the
// other characters that are not printable (C1 controls, format characters,
// white space other than the ASCII space) as \uNNNN or \UNNNNNNNN.
// Printable characters (Chinese, emoji, combining marks) stay as they are.
std::string Quote(std::string_view value);

}  // namespace gitmsg

#endif  // GIT_MSG_COMMON_QUOTE_H_
