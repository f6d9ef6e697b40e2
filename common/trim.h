// Trimming of Unicode white space, shared by the answers and git's output.
#ifndef GIT_MSG_COMMON_TRIM_H_
#define GIT_MSG_COMMON_TRIM_H_

#include <string>
#include <string_view>

namespace gitmsg {

// Returns `text` without the Unicode White_Space characters at either end:
// tab, LF, VT, FF, CR, space, U+0085, U+00A0, U+1680, U+2000..U+200A, U+2028,
// U+2029, U+202F, U+205F and U+3000, in UTF-8. Bytes that are not valid UTF-8
// are never white space. White space inside the text is kept.
std::string_view TrimSpace(std::string_view text);

// Same as TrimSpace, in place, without copying the kept bytes elsewhere.
void TrimSpaceInPlace(std::string* text);

}  // namespace gitmsg

#endif  // GIT_MSG_COMMON_TRIM_H_
