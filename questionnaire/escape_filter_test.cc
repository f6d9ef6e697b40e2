/*
 * Checks the escape filter from two sides. A table of sequences fixes the verdict for partial,
 * known and unknown input, and a walk over kKeys then proves that the filter accepts each entry of
 * the key table itself. The last test lists control bytes on both sides of the line.
 */
#include "questionnaire/escape_filter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "questionnaire/keys.h"

namespace gitmsg {
namespace {

TEST(EscapeFilterTest, KnownKeysPassAltKeysPassTheRestIsDroppedWhole) {
  // The last two rows sit on the length limit: 2 + 29 = 31 bytes still wait for more, 2 + 30 = 32
  // are given up as unknown.
  struct {
    std::string sequence;
    Escape verdict;
  } const kCases[] = {
      {"\033", Escape::kIncomplete},
      {"\033[", Escape::kIncomplete},
      {"\033O", Escape::kIncomplete},
      {"\033[1", Escape::kIncomplete},
      {"\033[1;5", Escape::kIncomplete},
      {"\033[A", Escape::kKey},
      {"\033OA", Escape::kKey},
      {"\033[H", Escape::kKey},
      {"\033[3~", Escape::kKey},
      {"\033[1;5C", Escape::kKey},
      {"\033b", Escape::kKey},      // Alt-B
      {"\033f", Escape::kKey},      // Alt-F
      {"\033x", Escape::kUnknown},  // Alt-X: editline's command line
      {"\033\033", Escape::kUnknown},
      {"\033d", Escape::kUnknown},
      {"\033[2J", Escape::kUnknown},    // clear screen
      {"\033[200~", Escape::kUnknown},  // paste start
      {"\033[1;2A", Escape::kUnknown},  // Shift-Up
      {"\033[15~", Escape::kUnknown},   // F5
      {"\033OP", Escape::kUnknown},     // F1
      {"\033[\x01", Escape::kUnknown},  // a control ends it
      {"\033[" + std::string(29, '1'), Escape::kIncomplete},
      {"\033[" + std::string(30, '1'), Escape::kUnknown},  // too long
  };
  for (const auto& c : kCases) {
    // The leading ESC is cut from the failure message, so that printing it does not act on the
    // terminal.
    EXPECT_EQ(ClassifyEscape(c.sequence), c.verdict) << c.sequence.substr(1);
  }
}

TEST(EscapeFilterTest, EveryKeyIsWrittenOnceAndEveryEscapeKeyPasses) {
  std::set<std::string_view> seen;
  for (const Key& key : kKeys) {
    // insert reports false in second when the sequence is already in the set.
    EXPECT_TRUE(seen.insert(key.sequence).second)
        << "written twice: " << key.sequence.substr(1);
    if (key.sequence[0] == '\033') {
      EXPECT_EQ(ClassifyEscape(key.sequence), Escape::kKey)
          << key.sequence.substr(1);
    } else {
      // A key that does not start with ESC must be one byte, since IsControlKey looks up a single
      // byte.
      EXPECT_EQ(key.sequence.size(), 1u);
      EXPECT_TRUE(IsControlKey(static_cast<unsigned char>(key.sequence[0])));
    }
  }
}

TEST(EscapeFilterTest, OnlyListedControlKeysAct) {
  // Ctrl-V (quoted insert), Ctrl-R (search), Ctrl-T, Ctrl-Y, Ctrl-X, ESC.
  for (unsigned char byte : {0x16, 0x12, 0x14, 0x19, 0x18, 0x1B, 0x00}) {
    EXPECT_FALSE(IsControlKey(byte)) << static_cast<int>(byte);
  }
  for (unsigned char byte : {0x0D, 0x0A, 0x09, 0x7F, 0x17, 0x15, 0x04}) {
    EXPECT_TRUE(IsControlKey(byte)) << static_cast<int>(byte);
  }
}

}  // namespace
}  // namespace gitmsg
