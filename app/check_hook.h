// Running as git's commit-msg hook: the program started under that name (a
// second link in the hooks folder, or a copy) checks the message git is
// about to commit, however it was written, and refuses one that is not
// laid out as this program lays messages out.
#ifndef GIT_MSG_APP_CHECK_HOOK_H_
#define GIT_MSG_APP_CHECK_HOOK_H_

#include <string_view>
#include <vector>

#include "app/hook.h"

namespace gitmsg {

// The name the program checks messages under.
inline constexpr std::string_view kCheckHookName = "commit-msg";

// Checks the message file args[0] (also a pipe, such as /dev/stdin) as git
// will commit it (CheckMessage): when the file shows git's comment block or
// its scissors line, git's comment text is learnt from one `git var -l`
// and those lines are not the message; otherwise no process is started.
// Says each problem on standard error as "git-msg: 第 L 行第 C 列: ...".
// Returns 0 when the message holds (warnings said), 1 when it does not or
// the file cannot be read (the reason said).
int RunCheck(const std::vector<std::string_view>& args);

}  // namespace gitmsg

#endif  // GIT_MSG_APP_CHECK_HOOK_H_
