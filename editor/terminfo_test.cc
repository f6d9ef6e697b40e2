/*
 * Checks the terminfo lookup against entries installed on the machine, and the search list against
 * environment variables set for the test. The first test passes its folders in, so the environment
 * does not affect it; the second looks only at the list and needs none of its folders to exist.
 */
#include "editor/terminfo.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace gitmsg {
namespace {

// The entries every Debian has (ncurses-base).
TEST(TerminfoTest, ReadsReverseVideoFromTheCompiledEntry) {
  std::vector<std::string> dirs = {"/nonexistent", "/lib/terminfo",
                                   "/usr/share/terminfo"};
  EXPECT_EQ(HasReverseVideo("xterm", dirs), true);
  EXPECT_EQ(HasReverseVideo("vt100", dirs), true);
  // False, not nullopt: the entry is found and lacks the capability, unlike the unknown name
  // below.
  EXPECT_EQ(HasReverseVideo("dumb", dirs), false);
  EXPECT_EQ(HasReverseVideo("vt52", dirs), false);
  EXPECT_EQ(HasReverseVideo("no-such-terminal", dirs), std::nullopt);
  // A name that would reach outside the folders is no name.
  EXPECT_EQ(HasReverseVideo("../terminfo/x/xterm", {"/lib/terminfo/x"}),
            std::nullopt);
  EXPECT_EQ(HasReverseVideo("x/xterm", {"/lib/terminfo"}), std::nullopt);
  EXPECT_EQ(HasReverseVideo("", dirs), std::nullopt);
}

TEST(TerminfoTest, LooksInTheFoldersTheEnvironmentNames) {
  const char* home = getenv("HOME");
  std::string saved_home = home != nullptr ? home : "";
  setenv("TERMINFO", "/first", 1);
  setenv("HOME", "/home/someone", 1);
  // Splits into "/a", an empty part and "/b"; the empty part becomes the five system folders, so
  // "/b" comes after them, at index 8.
  setenv("TERMINFO_DIRS", "/a::/b", 1);
  std::vector<std::string> dirs = TerminfoDirs();
  ASSERT_GE(dirs.size(), 5u);
  EXPECT_EQ(dirs[0], "/first");
  EXPECT_EQ(dirs[1], "/home/someone/.terminfo");
  EXPECT_EQ(dirs[2], "/a");
  EXPECT_EQ(dirs[3], "/etc/terminfo");  // the empty entry: the system's
  EXPECT_EQ(dirs.back(), "/usr/share/lib/terminfo");
  unsetenv("TERMINFO");
  unsetenv("TERMINFO_DIRS");
  if (home != nullptr) setenv("HOME", saved_home.c_str(), 1);
}

}  // namespace
}  // namespace gitmsg
