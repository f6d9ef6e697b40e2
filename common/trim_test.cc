/*
 * Checks trimming of whole texts against a table of expected results, and SpaceTrimmer against
 * TrimSpace for each size of piece. The last two tests follow one trimmer through successive
 * calls, so each expected value depends on what the earlier calls left held.
 */
#include "common/trim.h"

#include <gtest/gtest.h>

#include <string>

namespace gitmsg {
namespace {

struct TrimCase {
  const char* name;
  std::string input;
  std::string expected;
};

TEST(TrimSpaceTest, RemovesEveryWhiteSpaceKindAtBothEndsOnly) {
  // The nul row passes its length, because a std::string made from the bare literal would stop at
  // the first nul and be empty.
  const TrimCase kCases[] = {
      {"empty", "", ""},
      {"ascii", " \t\n\v\f\rword \t\n\v\f\r", "word"},
      {"inner spaces kept", "  two  words  ", "two  words"},
      {"ideographic", "\xE3\x80\x80scope\xE3\x80\x80", "scope"},
      {"only ideographic", "\xE3\x80\x80\xE3\x80\x80", ""},
      {"nel and nbsp", "\xC2\x85\xC2\xA0x\xC2\xA0\xC2\x85", "x"},
      {"ogham", "\xE1\x9A\x80x\xE1\x9A\x80", "x"},
      {"en quad to hair space",
       "\xE2\x80\x80\xE2\x80\x81\xE2\x80\x82\xE2\x80\x83\xE2\x80\x84\xE2\x80"
       "\x85\xE2\x80\x86\xE2\x80\x87\xE2\x80\x88\xE2\x80\x89\xE2\x80\x8Ax"
       "\xE2\x80\x8A",
       "x"},
      {"line and paragraph separators", "\xE2\x80\xA8x\xE2\x80\xA9", "x"},
      {"narrow nbsp and math space", "\xE2\x80\xAFx\xE2\x81\x9F", "x"},
      {"zero width space is not white space", "\xE2\x80\x8Bx\xE2\x80\x8B",
       "\xE2\x80\x8Bx\xE2\x80\x8B"},
      {"BOM is not white space", "\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},
      {"invalid utf-8 kept", "\xFF \x80", "\xFF \x80"},
      {"truncated wide space kept", "x\xE3\x80", "x\xE3\x80"},
      {"nul is not white space", std::string("\0x\0", 3),
       std::string("\0x\0", 3)},
      {"lone carriage return inside kept", " a\rb ", "a\rb"},
  };
  for (const TrimCase& c : kCases) {
    EXPECT_EQ(TrimSpace(c.input), c.expected) << c.name;
    std::string in_place = c.input;
    TrimSpaceInPlace(&in_place);
    EXPECT_EQ(in_place, c.expected) << c.name;
  }
}

// Feeds `text` to a SpaceTrimmer in pieces of `size` bytes.
std::string TrimInPieces(std::string_view text, size_t size) {
  SpaceTrimmer trimmer;
  std::string out;
  for (size_t at = 0; at < text.size(); at += size) {
    // The returned view lasts only until the next call, so its bytes are copied out at once.
    out.append(trimmer.Feed(text.substr(at, size)));
  }
  out.append(trimmer.Finish());
  return out;
}

TEST(SpaceTrimmerTest, PiecesGiveWhatTrimmingTheWholeGives) {
  // The literals are split before "b" and "c" because a hex escape takes in every hex digit that
  // follows it.
  const std::string kTexts[] = {
      "",
      "   ",
      "word",
      " \xE3\x80\x80 first\nsecond\nthird \t\n\n",
      "\xE3\x80\x80\xE3\x80\x81\xE3\x80\x80",  // a comma between spaces
      "x\xE3\x80",                             // ends inside a character
      "\xE2\x80",  // nothing but a cut-off character
      "a\xC2\x85\xC2\xA0"
      "b\xE2\x80\xAF\xE2\x80\x8B"
      "c \xE2\x80\xA8",
      "\xFF \x80\xE1\x9A\x80",
      "Really commit? [y/N] ",
  };
  for (const std::string& text : kTexts) {
    // Size 1 splits each multi-byte character at every byte, and the largest sizes give the text
    // in one piece. The empty text is never fed, so it tests Finish alone.
    for (size_t size = 1; size <= text.size() + 1; ++size) {
      EXPECT_EQ(TrimInPieces(text, size), TrimSpace(text))
          << "text \"" << text << "\" in pieces of " << size;
    }
  }
}

TEST(SpaceTrimmerTest, PassesOnTextAsSoonAsItIsKnownNotToBeTrailing) {
  SpaceTrimmer trimmer;
  EXPECT_EQ(trimmer.Feed("  \n"), "");
  EXPECT_FALSE(trimmer.started());
  EXPECT_EQ(trimmer.Feed("Really? "), "Really?");
  EXPECT_TRUE(trimmer.started());
  // These two bytes could begin U+3000, so they join the space held since "Really? ". The next
  // piece completes that character, and its "y" shows that all the held white space was inside the
  // text.
  EXPECT_EQ(trimmer.Feed("\xE3\x80"), "");
  EXPECT_EQ(trimmer.Feed("\x80y\n"), " \xE3\x80\x80y");
  EXPECT_EQ(trimmer.Finish(), "");
}

TEST(SpaceTrimmerTest, HoldsBackABoundedAmountOfWhiteSpace) {
  SpaceTrimmer trimmer;
  EXPECT_EQ(trimmer.Feed("x"), "x");
  size_t passed = 0;
  const std::string spaces(1024 * 1024, ' ');
  passed += trimmer.Feed(spaces).size();
  passed += trimmer.Feed(spaces).size();
  // The first megabyte passes on 1048576 - 65536 = 983040 bytes; the second finds the hold already
  // full and pushes out as many bytes as it brings.
  EXPECT_EQ(passed, 2 * spaces.size() - SpaceTrimmer::kMaxHeld);
  EXPECT_EQ(trimmer.Feed("y"), std::string(SpaceTrimmer::kMaxHeld, ' ') + "y");
}

}  // namespace
}  // namespace gitmsg
