// What the program knows of the repository git commits in: where it keeps
// its files, and which commit HEAD names, so that after a git run the
// program can tell whether git made a commit (HEAD moved) by what git did,
// not by the message's text, which hooks and git's clean-up change.
#ifndef GIT_MSG_GIT_REPOSITORY_H_
#define GIT_MSG_GIT_REPOSITORY_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gitmsg {

// The repository git finds from here (GIT_DIR, worktrees and GIT_INDEX_FILE
// count), as `git rev-parse` tells it.
struct Repository {
  std::string git_dir;       // absolute
  std::string index;         // the index; its lock is index + ".lock"
  std::string edit_message;  // COMMIT_EDITMSG
  std::string head_log;      // HEAD's reflog (it may not exist)
  // The commit HEAD names; empty before the branch's first commit, nullopt
  // when it cannot be told.
  std::optional<std::string> head;
};

// The arguments of the one read-only `git rev-parse` that answers all of
// Repository, and as much of its output as is read.
std::vector<std::string> RepositoryQueryArgs();
inline constexpr size_t kMaxRepositoryAnswerBytes = 64 * 1024;

// What that query said.
struct RepositoryAnswer {
  enum Kind {
    kUnknown,       // no answer (git not run, killed, out of time, garbled)
    kRepository,    // `repository` holds the answer, its git directory
                    // absolute and there
    kNoRepository,  // git found none: `git_says` holds its line
  };
  Kind kind = kUnknown;
  Repository repository;
  std::string git_says;  // "fatal: not a git repository ..."
};

// Reads the query's exit status and output (standard output and error as
// they came).
RepositoryAnswer ReadRepositoryAnswer(int exit_status, std::string_view output);

}  // namespace gitmsg

#endif  // GIT_MSG_GIT_REPOSITORY_H_
