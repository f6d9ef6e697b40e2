// Trimming of Unicode white space, shared by the answers and git's output.
#ifndef GIT_MSG_COMMON_TRIM_H_
#define GIT_MSG_COMMON_TRIM_H_

#include <cstddef>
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

// Trims a text that arrives in pieces the way TrimSpace trims it whole, so
// that the kept bytes can be passed on as they come: white space at the start
// is dropped as it arrives; white space at the end is held back until
// something else follows it, and dropped when the text ends.
//
// At most kMaxHeld bytes are held back: past that, the oldest held white
// space is passed on, so memory stays bounded whatever the text is. Only a
// text ending in more white space than that differs from TrimSpace.
class SpaceTrimmer {
 public:
  static constexpr size_t kMaxHeld = 64 * 1024;

  // Takes the next piece. Returns the bytes to pass on now; valid until the
  // next call.
  std::string_view Feed(std::string_view piece);

  // Ends the text. Returns the held bytes that are not trailing white space
  // after all (a cut-off UTF-8 sequence); valid until the next call.
  std::string_view Finish();

  // Returns true iff some byte has been passed on.
  bool started() const { return started_; }

 private:
  bool started_ = false;
  // Bytes not yet passed on: white space, possibly followed by the first
  // bytes of a multi-byte white space character cut off by a piece's end.
  std::string held_;
  std::string ready_;  // what Feed or Finish returned last
};

}  // namespace gitmsg

#endif  // GIT_MSG_COMMON_TRIM_H_
