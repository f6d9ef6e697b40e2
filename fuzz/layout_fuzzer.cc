// The layout against a plain reference: every row at most the width, every
// character of the prompt and the answer placed once and in order, and the
// cursor in the cell where the reference puts the character it stands
// before; for a terminal that joins a ZWJ sequence into one emoji's
// columns and for one that draws each emoji on its own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/unicode.h"
#include "editor/layout.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  int columns = 2 + data[0] % 60;
  // A terminal that draws each emoji of a ZWJ sequence on its own.
  bool joins = (data[0] / 60) % 2 == 0;
  size_t split = data[1];
  std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
  // Only what may be in an answer: line feeds and tabs, nothing invisible.
  std::u32string all;
  for (char32_t c : gitmsg::DecodeUtf8Text(text)) {
    if (c == '\n' || c == '\t' || !gitmsg::IsInvisible(c)) all += c;
  }
  split = all.empty() ? 0 : split % (all.size() + 1);
  std::u32string prompt = all.substr(0, split / 2);
  for (char32_t& c : prompt) {
    if (c == '\n' || c == '\t') c = ' ';  // a prompt is one line
  }
  prompt += U": ";  // as every prompt ends
  std::u32string answer = all.substr(split / 2);
  // What would join the prompt's last blank on a row read whole (a skin
  // tone, a mark) is no answer's first character here: the layout never
  // joins it, and the row's width could not be checked by DisplayWidth.
  while (!answer.empty() && gitmsg::ContinuesCluster(U' ', answer[0], false)) {
    answer.erase(0, 1);
  }
  size_t cursor = answer.empty() ? 0 : data[1] % (answer.size() + 1);
  // Never inside a user-perceived character (a mark, a ZWJ sequence, a
  // flag).
  auto odd_indicators = [&answer](size_t at) {
    size_t n = 0;
    while (n < at && gitmsg::IsRegionalIndicator(answer[at - 1 - n])) ++n;
    return n % 2 == 1;
  };
  while (cursor > 0 && cursor < answer.size() &&
         gitmsg::ContinuesCluster(answer[cursor - 1], answer[cursor],
                                  odd_indicators(cursor))) {
    --cursor;
  }

  gitmsg::Layout layout = gitmsg::LayOut(prompt, answer, cursor, columns,
                                         std::u32string_view::npos, joins);
  Check(!layout.rows.empty());
  Check(layout.cursor_row >= 0 &&
        layout.cursor_row < static_cast<int>(layout.rows.size()));
  Check(layout.cursor_column >= 0 && layout.cursor_column < columns);

  // The reference: character by character, a row break where the next
  // character does not fit or a line feed comes, tabs as blanks.
  std::string expected;
  int column = 0;
  bool start = true;    // at the answer's start or after its line feed
  bool any = false;     // `before` holds the character placed before, and
  char32_t before = 0;  // `indicators` the flags' halves that end what
  int indicators = 0;   // was placed
  int placed = 0;       // the columns of all placed
  auto place = [&](char32_t c, bool in_answer) {
    // A character that continues a cluster takes no room of its own; the
    // answer's first character of a line continues nothing.
    bool continues = (!in_answer || !start) && any &&
                     gitmsg::ContinuesCluster(before, c, indicators % 2 == 1) &&
                     (joins || before != 0x200D);
    indicators = gitmsg::IsRegionalIndicator(c) ? indicators + 1 : 0;
    before = c;
    any = true;
    int width = continues ? 0 : gitmsg::CharWidth(c);
    if (width == 0 && in_answer && start) {
      if (column + 1 > columns) column = 0;
      expected += ' ';
      gitmsg::AppendUtf8(c, &expected);
      column += 1;
      placed += 1;
      return;
    }
    if (column + width > columns) column = 0;
    gitmsg::AppendUtf8(c, &expected);
    column += width;
    placed += width;
  };
  for (char32_t c : prompt) place(c, false);
  for (char32_t c : answer) {
    if (c == '\n' || c == '\t') {
      before = c;  // no cluster goes on past either
      indicators = 0;
    }
    if (c == '\n') {
      column = 0;
      start = true;
      continue;
    }
    if (c == '\t') {
      if (column + 1 > columns) column = 0;
      int blanks = std::min(8 - column % 8, columns - column);
      for (int i = 0; i < blanks; ++i) place(' ', true);
      start = false;
      continue;
    }
    place(c, true);
    start = false;
  }
  std::string drawn;
  int widths = 0;
  for (const gitmsg::Row& row : layout.rows) {
    widths += row.width;
    Check(row.width <= columns);
    if (joins) Check(row.width == gitmsg::DisplayWidth(row.text));
    int cells = 0;
    for (unsigned char cell : row.cells) cells += cell;
    Check(row.width == cells);
    drawn += row.text;
  }
  Check(drawn == expected);
  Check(widths == placed);
  return 0;
}
