/*
 * Checks the line walk and the prefix, suffix, first-line and white space helpers against small
 * fixed texts.
 */
#include "common/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gitmsg {
namespace {

TEST(TextTest, LinesAreWalkedWithoutTheirLineFeeds) {
  struct {
    std::string_view text;
    std::vector<std::string> lines;
    bool last_ended;
  } const kCases[] = {
      {"", {}, false},
      {"a", {"a"}, false},
      {"a\n", {"a"}, true},
      {"\n", {""}, true},
      {"a\n\nb", {"a", "", "b"}, false},
      {"a\r\nb\n", {"a\r", "b"}, true},
      {"\n\n", {"", ""}, true},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> got;
    size_t number = 0;
    // Keeps the flag of the last line walked; for "" the loop never runs, so it stays false as
    // that case expects.
    bool ended = false;
    for (const TextLine& line : Lines(c.text)) {
      got.emplace_back(line.text);
      // Counting alongside the walk proves that numbers start at 1 and skip nothing, blank lines
      // included.
      EXPECT_EQ(line.number, ++number) << c.text;
      EXPECT_EQ(c.text.substr(line.start, line.text.size()), line.text);
      ended = line.ended;
    }
    EXPECT_EQ(got, c.lines) << c.text;
    EXPECT_EQ(ended, c.last_ended) << c.text;
  }
}

TEST(TextTest, PrefixesAndSuffixes) {
  EXPECT_TRUE(StartsWith("feat: x", "feat"));
  EXPECT_TRUE(StartsWith("feat", ""));
  EXPECT_FALSE(StartsWith("fe", "feat"));
  EXPECT_TRUE(EndsWith("a >8 --", ">8 --"));
  // The text is one byte shorter than the suffix, so EndsWith must compare sizes before it
  // subtracts them.
  EXPECT_FALSE(EndsWith("8 --", ">8 --"));
  EXPECT_EQ(FirstLineOf("one\ntwo"), "one");
  EXPECT_EQ(FirstLineOf("one"), "one");
  EXPECT_TRUE(AsciiSpace('\v'));
  EXPECT_FALSE(AsciiSpace('x'));
}

}  // namespace
}  // namespace gitmsg
