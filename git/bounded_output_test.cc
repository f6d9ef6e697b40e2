/*
 * Feeds short texts piece by piece to a BoundedOutput and compares everything it prints, so the
 * head, the notice with its count and the ring's order are checked together.
 */
#include "git/bounded_output.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace gitmsg {
namespace {

TEST(BoundedOutputTest, KeepsTheHeadAndTheTailAndSaysWhatWasLeftOut) {
  struct {
    const char* name;
    std::vector<std::string> pieces;
    // The count includes split characters: for the 13 bytes cut between characters, 5 overwritten,
    // 2 dropped from the head and 2 skipped in the tail make 9.
    std::string printed;
  } const kCases[] = {
      {"nothing", {}, ""},
      {"fits", {"ab", "cd"}, "abcd"},
      {"fills head and tail", {"abcdefgh"}, "abcdefgh"},
      {"one byte over",
       {"abcdefghi"},
       "abcd\n[git-msg: git 的输出有 1 字节没有显示]\nfghi"},
      {"head ends a line",
       {"abc\n", "0123456789", "wxyz"},
       "abc\n[git-msg: git 的输出有 10 字节没有显示]\nwxyz"},
      {"tail wraps in many pieces",
       {"abcd", "1", "2", "3", "4", "5", "6", "7"},
       "abcd\n[git-msg: git 的输出有 3 字节没有显示]\n4567"},
      {"cuts between characters",
       {"ab\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD", "cd"},
       "ab\n[git-msg: git 的输出有 9 字节没有显示]\ncd"},
      {"a character at the cut, whole",
       {"abc\xC3\xA9", "wxyz"},
       "abc\n[git-msg: git 的输出有 2 字节没有显示]\nwxyz"},
      {"a cut character at the ring's end",
       {"abcd",
        "q\xE4\xB8\xAD"
        "xyz"},
       "abcd\n[git-msg: git 的输出有 4 字节没有显示]\nxyz"},
      {"one long piece",
       {"abcd" + std::string(1000, '.') + "WXYZ"},
       "abcd\n[git-msg: git 的输出有 1000 字节没有显示]\nWXYZ"},
  };
  for (const auto& c : kCases) {
    // With 4 bytes each, nine overflow: "i" overwrites "e" in the ring.
    BoundedOutput output(4, 4);
    // The ring's start must carry over between calls: "5", "6" and "7" each replace the oldest
    // byte, leaving 4567.
    for (const std::string& piece : c.pieces) output.Append(piece);
    std::ostringstream out;
    output.Print(out);
    EXPECT_EQ(out.str(), c.printed) << c.name;
  }
}

}  // namespace
}  // namespace gitmsg
