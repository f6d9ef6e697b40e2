/*
 * Runs tables of answers through ChooseType and ChooseMarkedType and compares the entry's Name, or
 * nullptr where no type is named. The first table covers the spelling of numbers and names, the
 * second the "!" suffix with marks allowed and not. Each failure prints the answer it came from.
 */
#include "questionnaire/type_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace gitmsg {
namespace {

TEST(ChooseTypeTest, NumbersAndExactNamesOnly) {
  struct {
    // A std::string, not a char pointer, so that the case "fix\0" keeps its fourth byte and is
    // seen to differ from "fix".
    std::string answer;
    const char* chosen;  // nullptr: the list is shown again
  } const kCases[] = {
      {"3", "docs"},
      {"03", "docs"},
      {"+3", "docs"},
      {"0003", "docs"},
      {"1", "feat"},
      {"8", "chore"},
      {"0", nullptr},
      {"9", nullptr},
      {"-1", nullptr},
      {"-0", nullptr},
      {"+", nullptr},
      {"-", nullptr},
      {"++3", nullptr},
      {"3a", nullptr},
      {"3 ", nullptr},
      {"99999999999999999999999999", nullptr},
      {"18446744073709551619", nullptr},  // 2^64 + 3
      {"4294967299", nullptr},            // 2^32 + 3
      {"feat", "feat"},
      {"refactor", "refactor"},
      {"Feat", nullptr},
      {"FEAT", nullptr},
      {"feature", nullptr},
      {"fea", nullptr},
      {"", nullptr},
      {std::string("fix\0", 4), nullptr},
      {"%s", nullptr},
  };
  // The two large numbers with a power of two noted would wrap to 3 in 64 or 32 bits, so a parser
  // that overflows would choose "docs" for them.
  for (const auto& c : kCases) {
    const CommitType* type = ChooseType(c.answer);
    if (c.chosen == nullptr) {
      EXPECT_EQ(type, nullptr) << c.answer;
    } else {
      ASSERT_NE(type, nullptr) << c.answer;
      EXPECT_EQ(type->Name, c.chosen) << c.answer;
    }
  }
}

// A "!" after a name or number marks the change as breaking, only where
// marks are allowed (at the line editor); piped answers keep asking.
TEST(ChooseTypeTest, BreakingMarks) {
  // One mark at most is taken off: "08!" leaves "08", which is 8, "chore"; "fix!!" leaves "fix!",
  // which names nothing.
  struct {
    const char* answer;
    bool marks;
    const char* chosen;  // nullptr: the list is shown again
    bool breaking;
  } const kCases[] = {
      {"feat!", true, "feat", true},   {"1!", true, "feat", true},
      {"08!", true, "chore", true},    {"fix", true, "fix", false},
      {"fix!", false, nullptr, false}, {"2!", false, nullptr, false},
      {"fix!!", true, nullptr, false}, {"!", true, nullptr, false},
      {"fix !", true, nullptr, false}, {"9!", true, nullptr, false},
      {"!fix", true, nullptr, false},
  };
  for (const auto& c : kCases) {
    TypeChoice choice = ChooseMarkedType(c.answer, c.marks);
    if (c.chosen == nullptr) {
      EXPECT_EQ(choice.type, nullptr) << c.answer;
    } else {
      ASSERT_NE(choice.type, nullptr) << c.answer;
      EXPECT_EQ(choice.type->Name, c.chosen) << c.answer;
    }
    // Checked for refused answers too: "9!" has its mark noted first, then cleared because 9 names
    // no type.
    EXPECT_EQ(choice.breaking, c.breaking) << c.answer;
  }
}

}  // namespace
}  // namespace gitmsg
