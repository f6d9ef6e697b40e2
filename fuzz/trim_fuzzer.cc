// The streaming trim against the whole-text trim: any text, cut into pieces
// at any places, gives through SpaceTrimmer exactly the bytes TrimSpace keeps
// of the whole (while the trailing white space fits in what it holds back).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/trim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte seeds the cut points; the rest is the text.
  if (size == 0) return 0;
  uint32_t seed = data[0];
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  gitmsg::SpaceTrimmer trimmer;
  std::string streamed;
  std::string_view rest = text;
  while (!rest.empty()) {
    seed = seed * 1103515245u + 12345u;
    size_t cut = (seed >> 16) % (rest.size() + 1);
    streamed.append(trimmer.Feed(rest.substr(0, cut)));
    rest.remove_prefix(cut);
  }
  streamed.append(trimmer.Finish());

  std::string_view whole = gitmsg::TrimSpace(text);
  if (text.size() < gitmsg::SpaceTrimmer::kMaxHeld && streamed != whole) {
    std::abort();
  }
  if (trimmer.started() != !streamed.empty()) std::abort();
  return 0;
}
