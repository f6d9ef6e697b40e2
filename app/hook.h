// Running as git's prepare-commit-msg hook: the program started under that
// name (a link in the hooks folder, or a copy) asks the questions when git
// is about to ask for a new message, at a terminal that is free for it,
// and writes the message into the file git hands it.
#ifndef GIT_MSG_APP_HOOK_H_
#define GIT_MSG_APP_HOOK_H_

#include <string_view>
#include <vector>

namespace gitmsg {

// The name the program runs as a hook under.
inline constexpr std::string_view kHookName = "prepare-commit-msg";

// True iff the last component of `argv0` is `name`: the program was started
// under a hook's name.
bool StartedAs(std::string_view argv0, std::string_view name);

// True iff the hook asks for a message of this source (git's second
// argument, or pre-commit's PRE_COMMIT_COMMIT_MSG_SOURCE): none, or
// "template". "message", "merge", "squash" and "commit" bring their own.
bool AsksFor(std::string_view source);

// What the hook says on the terminal when Ctrl-C, or SIGINT, stops it.
inline constexpr char kNothingCommitted[] = "git-msg: 已中断, 没有提交";

// Runs the hook with git's arguments (the message file, then the source
// and a commit where there are). It leaves the file alone and returns 0 at
// once, starting no process, for a source that brings its own message; and
// returns 0, printing nothing, when the terminal is not free: /dev/tty
// does not open, this process is not in its foreground process group, it
// is not in line mode with echo (ICANON and ECHO), or TERM names no
// terminal to edit on. Otherwise the questions go through /dev/tty: the
// hook learns how git wrote the file (its comment text, template and
// sign-off) and asks the questions, pointing out at Enter a body or
// breaking-change line that git's clean-up would drop; then puts the
// message above what git wrote into the file (WriteMessageFile), and says on
// standard error when a line taken as it is starts with git's comment text.
// Returns 0 when the file holds the message, or when input ended before the
// subject (the file untouched: git goes on as without the hook);
// kExitInterrupted or kExitQuit after Ctrl-C or Ctrl-backslash
// (kNothingCommitted said), so that git aborts; 1 when the file could not
// be written (the reason said).
int RunHook(const std::vector<std::string_view>& args);

}  // namespace gitmsg

#endif  // GIT_MSG_APP_HOOK_H_
