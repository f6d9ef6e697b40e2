// Keeping a message that git did not commit, so that the next try need not
// ask again, and telling the person where it is.
#ifndef GIT_MSG_GIT_KEPT_MESSAGE_H_
#define GIT_MSG_GIT_KEPT_MESSAGE_H_

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "common/status.h"
#include "git/repository.h"

namespace gitmsg {

// The name of a private file that keeps a message outside the repository;
// unlike the message files for git, it is left in place.
inline constexpr char kKeptFilePrefix[] = "git_msg_kept_";

// Keeps `message`, trying in turn:
//   1. `repository`'s COMMIT_EDITMSG (when `repository` is given), written
//      as git itself writes it: only while holding git's index lock (the
//      index's path plus ".lock", created exclusively), a new file renamed
//      over the old one, so the next run fills the questions from it. Only
//      where no one else's unfinished text is there (another `git commit`
//      waiting for its editor holds no lock): the file is absent, or was
//      written before HEAD last moved (HEAD's reflog is newer), or holds
//      exactly `filled_from` (the text this run filled its answers from),
//      or this very message, give or take surrounding white space;
//   2. a new private file "git_msg_kept_<N>" in the temporary directory,
//      left there: when COMMIT_EDITMSG is someone else's, the lock is held,
//      the repository cannot be written (read-only, full), or
//      COMMIT_EDITMSG's path cannot be shown safely (ShowablePath). With a
//      `repository`, its git directory's kKeptPointer then names that file
//      (when it can be written), so that the next run fills in from it.
// Starts no process. Stores in *shown the absolute path to tell the person,
// one that ShowablePath allows. Returns an error, the last reason, when no
// file could hold it; the caller then shows the message itself
// (ShowMessageInstead).
Status KeepMessage(std::string_view message, const Repository* repository,
                   const std::optional<std::string>& filled_from,
                   std::string* shown);

// The file in a git directory that names, on one line, the private file a
// message of this repository was last kept in.
inline constexpr char kKeptPointer[] = "git-msg-kept";

// The private file `repository`'s kKeptPointer names, when it is one this
// user kept: a regular file of this user's named git_msg_kept_<N>. nullopt
// otherwise.
std::optional<std::string> PrivatelyKept(const Repository& repository);

// The file in a git directory that keeps a hook's answers for a retry
// (KeepForRetry), beside git's own COMMIT_EDITMSG.
inline constexpr char kRetryFile[] = "git-msg-retry";
std::string RetryPath(const Repository& repository);

// Removes what this program kept of a message for `repository`: the
// private file its kKeptPointer names (when it is one this user kept,
// PrivatelyKept), the pointer, and the retry copy. Its message was
// committed, or went stale.
void ForgetKept(const Repository& repository);

// Keeps `message` for a retry in the repository's kRetryFile (private,
// replaced whole): the answers a hook wrote into git's file, which git may
// yet refuse, leaving no copy the next run could fill in from (the next
// `git commit` writes COMMIT_EDITMSG over before its hook runs). Like
// COMMIT_EDITMSG it stays after a commit, and is stale once HEAD moves.
// Failures only mean that no retry fills in. Starts no process.
void KeepForRetry(std::string_view message, const Repository& repository);

// True iff `path` can be printed as it is: valid UTF-8 without a control,
// invisible or bidi character, or a line feed.
bool ShowablePath(std::string_view path);

// Returns the line, without a line feed, that tells where the message is
// kept and, last on it so that it can be copied, the command that commits
// it as the run would have: "git-msg: 提交说明保存在 <path>, 用它提交: git
// commit [--amend] [-S] -F <path>", the options in the order the run gives
// them to git, the path single-quoted for sh, bash and zsh where it needs
// to be.
std::string KeptMessageLine(const std::string& path, bool amend, bool sign);

// Writes to `err` a line saying that no file could keep the message, then
// the message between two marker lines, so that it is at least in the
// terminal's scroll-back. Characters that could act on the terminal are
// written escaped.
void ShowMessageInstead(std::string_view message, std::ostream& err);

}  // namespace gitmsg

#endif  // GIT_MSG_GIT_KEPT_MESSAGE_H_
