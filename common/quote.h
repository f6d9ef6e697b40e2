// Quoting a text for an error message, as a string literal: printable UTF-8
// stays as it is, everything else is escaped.
#ifndef GIT_MSG_COMMON_QUOTE_H_
#define GIT_MSG_COMMON_QUOTE_H_

#include <string>
#include <string_view>

namespace gitmsg {

// Returns `value` in double quotes, with quote, backslash and control
// characters escaped and bytes outside valid UTF-8 written as \xNN.
std::string Quote(std::string_view value);

}  // namespace gitmsg

#endif  // GIT_MSG_COMMON_QUOTE_H_
