// HEAD read from the repository's own files, with no process: the second
// way to know HEAD beside git's own answer (repository.h). git's answer
// costs a process and comes from before the questions; HEAD is read again
// here the moment before `git commit` starts, and after it, so that
// whether git made a commit is told by HEAD moving, not by a query that
// would widen the time in which another git may move it.
#ifndef GIT_MSG_GIT_HEAD_FILES_H_
#define GIT_MSG_GIT_HEAD_FILES_H_

#include <optional>
#include <string>
#include <string_view>

namespace gitmsg {

// HEAD as read from the repository's own files, with no process: the git
// directory found from here as git finds it (GIT_DIR, or ".git" in this
// directory or one above, a directory or a "gitdir:" file, not past
// GIT_CEILING_DIRECTORIES; or a bare repository), then HEAD, and the ref it
// names, loose or packed, where the "commondir" file of a linked worktree
// says (git reads its refs there also when GIT_COMMON_DIR is set). Never the
// reflog, whose times follow GIT_COMMITTER_DATE.
struct HeadFromFiles {
  std::string git_dir;  // the git directory, resolved (realpath)
  // As Repository::head: nullopt where the files cannot tell (reftable, a
  // ref of one worktree only, an unreadable or garbled ref).
  std::optional<std::string> head;
};
// nullopt when no git directory with a HEAD was found.
std::optional<HeadFromFiles> ReadHeadFromFiles();

// True iff `a` and `b` name the same directory (after resolving links).
bool SameDirectory(const std::string& a, const std::string& b);

// True iff `text` is a commit id as git writes it (40 or 64 hex digits).
bool IsObjectId(std::string_view text);

// True iff `path` is a directory.
bool IsDirectory(const std::string& path);

}  // namespace gitmsg

#endif  // GIT_MSG_GIT_HEAD_FILES_H_
