// Keeping a message that git did not commit, so that the next try need not
// ask again.
#ifndef GIT_MSG_COMMITTING_KEPT_MESSAGE_H_
#define GIT_MSG_COMMITTING_KEPT_MESSAGE_H_

#include <string>
#include <string_view>

namespace gitmsg {

// The name of a private file that keeps a message when the repository is
// busy; unlike the message files for git, it is left in place.
inline constexpr char kKeptFilePrefix[] = "git_msg_kept_";

// Keeps `message` after a git run that made no commit (`git_signalled`: git
// was ended by a signal). The repository is the one git finds from here
// (`git rev-parse`, so GIT_DIR and GIT_WORK_TREE count). The message goes to
// its COMMIT_EDITMSG, written as git itself writes it: only while holding
// git's index lock (the index's path plus ".lock", created exclusively, as
// git's lockfile is), a new file renamed over the old one. When someone else
// holds that lock, it goes to a new private file "git_msg_kept_<N>" in the
// temporary directory instead, left there.
//
// Returns the kept file's absolute path; empty when nothing was kept: git
// found no repository, a query failed or took more than 2 s, git was
// signalled and HEAD's message is already `message` (the commit was made),
// or the file could not be written.
std::string KeepMessage(std::string_view message, bool git_signalled);

// Returns the line, without a line feed, that tells where the message is
// kept: "git-msg: the message is kept in <path>; to commit it: git commit -F
// <path>", the path quoted for a shell where it needs to be.
std::string KeptMessageLine(const std::string& path);

}  // namespace gitmsg

#endif  // GIT_MSG_COMMITTING_KEPT_MESSAGE_H_
