// Keeping a message that git did not commit, so that the next try need not
// ask again, and telling the person where it is.
#ifndef GIT_MSG_COMMITTING_KEPT_MESSAGE_H_
#define GIT_MSG_COMMITTING_KEPT_MESSAGE_H_

#include <ostream>
#include <string>
#include <string_view>

#include "committing/repository.h"
#include "common/status.h"

namespace gitmsg {

// The name of a private file that keeps a message outside the repository;
// unlike the message files for git, it is left in place.
inline constexpr char kKeptFilePrefix[] = "git_msg_kept_";

// Keeps `message`, trying in turn:
//   1. `repository`'s COMMIT_EDITMSG (when `repository` is given), written
//      as git itself writes it: only while holding git's index lock (the
//      index's path plus ".lock", created exclusively), a new file renamed
//      over the old one, so the next run fills the questions from it;
//   2. a new private file "git_msg_kept_<N>" in the temporary directory,
//      left there: when the lock is held, the repository cannot be written
//      (read-only, full), or COMMIT_EDITMSG's path cannot be shown safely
//      (ShowablePath).
// Starts no process. Stores in *shown the absolute path to tell the person,
// one that ShowablePath allows. Returns an error, the last reason, when no
// file could hold it; the caller then shows the message itself
// (ShowMessageInstead).
Status KeepMessage(std::string_view message, const Repository* repository,
                   std::string* shown);

// True iff `path` can be printed as it is: valid UTF-8 without a control,
// invisible or bidi character, or a line feed.
bool ShowablePath(std::string_view path);

// Returns the line, without a line feed, that tells where the message is
// kept: "git-msg: the message is kept in <path>; to commit it: git commit -F
// <path>", the path single-quoted for sh, bash and zsh where it needs to be.
std::string KeptMessageLine(const std::string& path);

// Writes to `err` a line saying that no file could keep the message, then
// the message between two marker lines, so that it is at least in the
// terminal's scroll-back. Characters that could act on the terminal are
// written escaped.
void ShowMessageInstead(std::string_view message, std::ostream& err);

}  // namespace gitmsg

#endif  // GIT_MSG_COMMITTING_KEPT_MESSAGE_H_
