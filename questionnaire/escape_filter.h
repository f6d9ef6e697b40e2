// Which escape sequences typed at the terminal reach the line editor.
#ifndef GIT_MSG_QUESTIONNAIRE_ESCAPE_FILTER_H_
#define GIT_MSG_QUESTIONNAIRE_ESCAPE_FILTER_H_

#include <cstddef>
#include <string_view>

namespace gitmsg {

enum class Escape {
  kIncomplete,  // more bytes belong to the sequence
  kKey,         // a key of kKeys (keys.h): passed on whole
  kAltKey,      // ESC and one more byte, a key pressed with Alt: passed on
  kUnknown,     // a whole sequence of no known key: dropped whole
};

// A control sequence longer than this is taken as complete, and unknown.
inline constexpr size_t kMaxEscapeLength = 32;

// Classifies `sequence`, the bytes read so far from an ESC (which it starts
// with). "ESC [" is followed by parameter and intermediate bytes (0x20 to
// 0x3F) and ends at the first other byte; "ESC O" is followed by one byte;
// ESC followed by any other byte is an Alt key.
Escape ClassifyEscape(std::string_view sequence);

}  // namespace gitmsg

#endif  // GIT_MSG_QUESTIONNAIRE_ESCAPE_FILTER_H_
