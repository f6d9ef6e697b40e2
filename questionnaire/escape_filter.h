// Which escape sequences typed at the terminal reach the line editor.
#ifndef GIT_MSG_QUESTIONNAIRE_ESCAPE_FILTER_H_
#define GIT_MSG_QUESTIONNAIRE_ESCAPE_FILTER_H_

#include <cstddef>
#include <string_view>

namespace gitmsg {

enum class Escape {
  kIncomplete,  // more bytes belong to the sequence
  kKey,         // a key of kKeys (keys.h): passed on whole
  kUnknown,     // a whole sequence of no known key: dropped whole
};

// A control sequence longer than this is taken as complete, and unknown.
inline constexpr size_t kMaxEscapeLength = 32;

// Classifies `sequence`, the bytes read so far from an ESC (which it starts
// with). "ESC [" is followed by parameter and intermediate bytes (0x20 to
// 0x3F) and ends at the first other byte; "ESC O" is followed by one byte;
// ESC and any other byte is a key pressed with Alt.
Escape ClassifyEscape(std::string_view sequence);

// Returns true iff the control character `byte` (below 0x20, or DEL) is a
// key of kKeys. ESC, which starts sequences, is not.
bool IsControlKey(unsigned char byte);

}  // namespace gitmsg

#endif  // GIT_MSG_QUESTIONNAIRE_ESCAPE_FILTER_H_
