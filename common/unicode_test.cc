/*
 * Checks, on literal strings, which characters IsShowable accepts, what WithoutLoneJoiners leaves
 * of a text, and where CutToCharacters puts its ellipsis. One table drives the first two
 * functions, so each row states both results for the same input.
 */
#include "common/unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace gitmsg {
namespace {

// A zero-width joiner is text only inside an emoji sequence; elsewhere it
// hides, as the non-joiner and the blank fillers do.
TEST(UnicodeTest, AJoinerIsShowableOnlyBetweenEmoji) {
  struct {
    const char* name;
    std::string text;
    bool showable;
    // Only joiners are dropped: the rows with U+200C, U+2800 and U+034F are not showable, yet come
    // back unchanged.
    std::string without_lone_joiners;
  } const kCases[] = {
      {"a family", "\U0001F468\u200D\U0001F469\u200D\U0001F467", true,
       "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
      {"a dressed heart on fire", "\u2764\uFE0F\u200D\U0001F525", true,
       "\u2764\uFE0F\u200D\U0001F525"},
      {"a skin tone before the joiner", "\U0001F469\U0001F3FD\u200D\U0001F4BB",
       true, "\U0001F469\U0001F3FD\u200D\U0001F4BB"},
      {"between letters", "a\u200Db", false, "ab"},
      {"at the end of an emoji", "\U0001F468\u200D", false, "\U0001F468"},
      {"at the start", "\u200D\U0001F468", false, "\U0001F468"},
      {"alone", "\u200D", false, ""},
      {"a non-joiner", "a\u200Cb", false, "a\u200Cb"},
      {"the Braille blank", "a\u2800b", false, "a\u2800b"},
      {"the combining grapheme joiner", "a\u034Fb", false, "a\u034Fb"},
      {"Chinese", "中文", true, "中文"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(IsShowable(c.text), c.showable) << c.name;
    EXPECT_EQ(WithoutLoneJoiners(c.text), c.without_lone_joiners) << c.name;
  }
}

TEST(UnicodeTest, CutToCharactersCountsCharactersNotBytes) {
  EXPECT_EQ(CutToCharacters("中文字", 2), "中文…");
  // A text of exactly `count` characters gets no ellipsis.
  EXPECT_EQ(CutToCharacters("中文", 2), "中文");
  // The stray byte counts as a third character, so the cut falls after "ab".
  EXPECT_EQ(CutToCharacters("ab\xff", 2), "ab…");
  EXPECT_EQ(CutToCharacters("", 0), "");
}

}  // namespace
}  // namespace gitmsg
