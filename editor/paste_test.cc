#include "editor/paste.h"

#include <gtest/gtest.h>

#include <string>

namespace gitmsg {
namespace {

TEST(CleanPasteTest, LineBreaksBecomeLineFeedsAndNothingHiddenEnters) {
  struct {
    const char* name;
    std::string pasted;
    std::string clean;
  } const kCases[] = {
      {"CR, as terminals send", "a\rb\r\rc", "a\nb\n\nc"},
      {"CRLF", "a\r\nb\r\n\r\nc", "a\nb\n\nc"},
      {"LF", "a\nb", "a\nb"},
      {"tabs stay", "a\tb", "a\tb"},
      {"controls go", "a\x1b[31mb\x07\x7f", "a[31mb"},
      {"C1 and invisible characters go",
       "a\xc2\x9b\xe2\x80\x8b\xe2\x80\xae"
       "b",
       "ab"},
      {"joiners stay", "\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb",
       "\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb"},
      {"bytes not UTF-8 go, and only they", "caf\xe9 au\xe4\xb8 lait",
       "caf au lait"},
      {"Chinese stays", "第一段\r\r第二段", "第一段\n\n第二段"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(CleanPaste(c.pasted), c.clean) << c.name;
  }
}

// A paste at a one-line prompt goes in as its first line, the rest as keys
// (each line then Enter); at a prompt that spans lines, whole, as text: no
// Enter of its own.
TEST(PasteTest, SplitsAPasteIntoTextAndKeys) {
  struct {
    const char* pasted;
    bool multi_line;
    std::u32string text;
    std::string keys;  // "\n" for Enter
  } const kCases[] = {
      {"one line", false, U"one line", ""},
      {"a\tb", false, U"a b", ""},
      {"core\r\nfix it\r\n", false, U"core", "\nfix it\n"},
      {"first\nsecond", true, U"first\nsecond", ""},
      {"first\nsecond\n", true, U"first\nsecond\n", ""},
      {"only\tone", true, U"only\tone", ""},
      {"bad\x1b[31m\nx", false, U"bad[31m", "\nx"},
  };
  for (const auto& c : kCases) {
    PastedInput input = SplitPaste(c.pasted, c.multi_line);
    EXPECT_EQ(input.text, c.text) << c.pasted;
    std::string keys;
    for (const Key& key : input.keys) {
      keys +=
          key.code == KeyCode::kEnter ? '\n' : static_cast<char>(key.character);
    }
    EXPECT_EQ(keys, c.keys) << c.pasted;
  }
}

}  // namespace
}  // namespace gitmsg
