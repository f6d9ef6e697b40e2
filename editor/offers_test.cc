/*
 * Drives Offers through its public calls alone: one test walks the recalled answers up and down,
 * the other runs Tab over a table of completions. Each walk or table row gets a fresh Offers, so
 * nothing carries over between them.
 */
#include "editor/offers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/unicode.h"

namespace gitmsg {
namespace {

// Nullopt reads as "(stays)", which keeps a step with no offer apart from an offer of empty text.
std::string Walked(Offers& offers, int step, const std::string& line) {
  std::optional<std::u32string> text = offers.Walk(step, DecodeUtf8Text(line));
  return text ? EncodeUtf8(*text) : "(stays)";
}

TEST(OffersTest, UpAndDownWalkTheRecalledAnswersAndComeBack) {
  Suggestions s;
  s.history = {"newest", "", "bad\x1b[31m", "oldest"};
  int asked = 0;
  s.later = [&asked] {
    ++asked;
    return std::vector<std::string>{"later"};
  };
  Offers offers(s);
  EXPECT_EQ(asked, 0);  // not before the first Up
  // Down with nothing walked yet leaves the line alone, but still takes the later offers.
  EXPECT_EQ(Walked(offers, -1, "typed"), "(stays)");
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Walked(offers, +1, "typed"), "newest");
  EXPECT_EQ(Walked(offers, +1, "newest"), "oldest");  // nothing unshowable
  EXPECT_EQ(Walked(offers, +1, "oldest"), "later");
  EXPECT_EQ(Walked(offers, +1, "later"), "(stays)");
  // The refused Up did not count as a step, so one Down from "later" reaches "oldest".
  EXPECT_EQ(Walked(offers, -1, "later"), "oldest");
  EXPECT_EQ(Walked(offers, -1, "oldest"), "newest");
  EXPECT_EQ(Walked(offers, -1, "newest"), "typed");  // the line typed
  EXPECT_EQ(asked, 1);
}

TEST(OffersTest, TabCompletesTheCommonPartOrListsTheMatches) {
  // At "p" both matches go on with "a", so it is inserted and nothing is listed; at "pa" they
  // part, so both are.
  struct {
    std::vector<std::string> completions;
    std::string typed;
    std::string insert;
    std::vector<std::string> matches;
  } const kCases[] = {
      {{"parser", "pager", "ui"}, "par", "ser", {}},
      {{"parser", "pager", "ui"}, "pa", "", {"pager", "parser"}},
      {{"parser", "pager", "ui"}, "p", "a", {}},
      {{"parser", "pager", "ui"}, "z", "", {}},
      {{"parser"}, "parser", "", {}},  // one match, complete: nothing to do
      {{"解析器", "解析树"}, "", "解析", {}},
      // 文 and 方 share their first two bytes: only whole characters go in.
      {{"中文", "中方"}, "中", "", {"中文", "中方"}},
  };
  for (const auto& c : kCases) {
    Suggestions s;
    s.completions = c.completions;
    Offers offers(s);
    Offers::Completion got = offers.Complete(c.typed);
    EXPECT_EQ(got.insert, c.insert) << c.typed;
    EXPECT_EQ(got.matches, c.matches) << c.typed;
  }
}

}  // namespace
}  // namespace gitmsg
