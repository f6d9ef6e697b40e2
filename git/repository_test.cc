/*
 * Feeds ReadRepositoryAnswer made-up pairs of exit status and output, as `git rev-parse` could
 * give them, and checks the kind it settles on and, for the two kinds that carry data, their
 * fields. No git runs, but the parser looks the git directory up on disk, so the test makes a real
 * one first and removes it at the end.
 */
#include "git/repository.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace gitmsg {
namespace {

TEST(RepositoryAnswerTest, ReadsWhatRevParseSays) {
  const std::string id(40, 'a');
  // Only a git directory that is there is git's answer.
  char made[] = "/tmp/git_msg_answer_XXXXXX";
  // mkdtemp writes the name it chose over the X's, so made must be a writable array, and dir can
  // be copied only afterwards.
  ASSERT_NE(mkdtemp(made), nullptr);
  const std::string dir = made;
  // Status 0 needs five lines, the last an id; status 1 needs four and gives an empty head. So the
  // same four lines can pass with 1 and fail with 0.
  struct {
    const char* name;
    int status;
    std::string output;
    RepositoryAnswer::Kind kind;
    const char* head;  // nullptr: not known
  } const kCases[] = {
      {"a commit", 0,
       dir + "\n.git/index\n.git/M\n.git/logs/HEAD\n" + id + "\n",
       RepositoryAnswer::kRepository,
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
      {"before the first commit", 1, dir + "\n.git/index\n.git/M\n.git/L\n",
       RepositoryAnswer::kRepository, ""},
      {"no repository", 128,
       "fatal: not a git repository (or any of the parent directories): .git\n",
       RepositoryAnswer::kNoRepository, nullptr},
      {"another fatal error", 128, "fatal: detected dubious ownership\n",
       RepositoryAnswer::kUnknown, nullptr},
      {"a line short", 0, dir + "\n.git/index\n.git/M\n" + id + "\n",
       RepositoryAnswer::kUnknown, nullptr},
      {"no id", 0, dir + "\n.git/index\n.git/M\n.git/L\nHEAD\n",
       RepositoryAnswer::kUnknown, nullptr},
      {"no final line feed", 1, dir + "\n.git/index\n.git/M\n.git/L",
       RepositoryAnswer::kUnknown, nullptr},
      {"an empty line", 1, dir + "\n\n.git/M\n.git/L\n",
       RepositoryAnswer::kUnknown, nullptr},
      {"another status", 2, "", RepositoryAnswer::kUnknown, nullptr},
      {"a relative git directory", 1, ".git\n.git/index\n.git/M\n.git/L\n",
       RepositoryAnswer::kUnknown, nullptr},
      {"a git directory that is not there", 1,
       dir + "/gone\n.git/index\n.git/M\n.git/L\n", RepositoryAnswer::kUnknown,
       nullptr},
  };
  for (const auto& c : kCases) {
    RepositoryAnswer answer = ReadRepositoryAnswer(c.status, c.output);
    // Only the kind tells whether the answer counts: for "no id" the parser has already filled in
    // the paths when it gives up.
    EXPECT_EQ(answer.kind, c.kind) << c.name;
    if (c.kind == RepositoryAnswer::kRepository) {
      EXPECT_EQ(answer.repository.git_dir, dir) << c.name;
      EXPECT_EQ(answer.repository.index, ".git/index") << c.name;
      // Stops the test before an empty optional is dereferenced below.
      ASSERT_TRUE(answer.repository.head.has_value()) << c.name;
      EXPECT_EQ(*answer.repository.head, c.head) << c.name;
    }
    if (c.kind == RepositoryAnswer::kNoRepository) {
      // The line is kept without its line feed.
      EXPECT_EQ(answer.git_says,
                "fatal: not a git repository (or any of the parent "
                "directories): .git");
    }
  }
  // rmdir removes only an empty directory; no case puts anything into it.
  rmdir(made);
}

}  // namespace
}  // namespace gitmsg
