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

}  // namespace
}  // namespace gitmsg
