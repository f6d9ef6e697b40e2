// Running as a gate on what is pushed: the program started as git's
// pre-receive or update hook (on the server, run by `git receive-pack`) or
// as its pre-push hook (at `git push`) checks the message of every commit
// the push brings that the other side does not have, in one process, and
// refuses the push when one does not hold. Each commit that does not is
// named with its problems, as the commit-msg check says them; history the
// other side already has is never judged again.
#ifndef GIT_MSG_APP_PUSH_GATE_H_
#define GIT_MSG_APP_PUSH_GATE_H_

#include <string_view>
#include <vector>

namespace gitmsg {

// The names the gates run under.
inline constexpr std::string_view kPreReceiveName = "pre-receive";
inline constexpr std::string_view kUpdateName = "update";
inline constexpr std::string_view kPrePushName = "pre-push";

// pre-receive: "<old> <new> <ref>" lines on standard input. The commits
// reachable from a new value and from no ref the repository had (the
// refs are not yet moved while the hook runs; the pushed objects wait in
// git's quarantine, where git's children find them). Deletions and
// refs/notes/ (git's notes commits) bring nothing to check.
int RunPreReceive(const std::vector<std::string_view>& args);

// update: args are the ref, its old and its new value; as pre-receive,
// for that ref alone (git refuses only it).
int RunUpdate(const std::vector<std::string_view>& args);

// pre-push: args are the remote's name (or its URL) and its URL;
// "<local ref> <local oid> <remote ref> <remote oid>" lines on standard
// input. The commits reachable from a local oid and from neither a remote
// oid nor a ref under refs/remotes/<name>/ (none for an empty name). A
// remote oid this clone lacks refuses the push with the reason: which
// commits are new cannot be told.
int RunPrePush(const std::vector<std::string_view>& args);

// All three: 0 when every commit checked holds (warnings said), 1 when
// one does not, or when a line cannot be read or git fails (the reason
// said): a gate fails closed.

}  // namespace gitmsg

#endif  // GIT_MSG_APP_PUSH_GATE_H_
