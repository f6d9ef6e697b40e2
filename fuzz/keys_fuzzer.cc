// Bytes from a terminal, cut into reads anywhere, through the key decoder
// and into an answer: never a crash, never a control or invisible character
// in the answer, the cursor always inside it, the same keys however the
// bytes were cut, and a terminal's answer after them never text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/unicode.h"
#include "editor/answer.h"
#include "editor/keys.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string Describe(const std::vector<gitmsg::Key>& keys) {
  std::string out;
  for (const gitmsg::Key& key : keys) {
    out += std::to_string(static_cast<int>(key.code)) + ":" +
           std::to_string(key.character) + ":" + key.text + ":" +
           std::to_string(key.row) + "," + std::to_string(key.column) + ";";
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte says where the reads are cut.
  size_t cut = data[0] % size;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  gitmsg::KeyDecoder whole_decoder, cut_decoder;
  std::vector<gitmsg::Key> whole, pieces;
  whole_decoder.Feed(bytes, &whole);
  cut_decoder.Feed(bytes.substr(0, cut), &pieces);
  cut_decoder.Feed(bytes.substr(cut), &pieces);
  Check(Describe(whole) == Describe(pieces));

  // A terminal's answer, however long, that comes after whole keys is one
  // answer and nothing else: none of its bytes becomes text.
  if (!whole_decoder.partial()) {
    std::vector<gitmsg::Key> answered;
    whole_decoder.Feed("\033[?64;1;2;6;9;15;16;17;18;21;22;28c", &answered);
    Check(answered.size() == 1 &&
          answered[0].code == gitmsg::KeyCode::kTerminalId);
  }

  // A one-line answer, with a kill buffer of several lines to yank.
  gitmsg::Answer answer;
  answer.set_killed(U"killed\nlines\tand a tab");
  for (const gitmsg::Key& key : whole) {
    if (key.code == gitmsg::KeyCode::kCharacter) {
      Check(!gitmsg::IsInvisible(key.character));
    }
    gitmsg::ApplyKey(key, &answer);  // the editor's own mapping
    Check(answer.cursor() <= answer.text().size());
    Check(answer.text().find(U'\n') == std::u32string::npos);
  }
  Check(gitmsg::IsShowable(answer.Utf8()));
  return 0;
}
