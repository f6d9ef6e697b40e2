// Checks of the program's own invariants, on in every build (NDEBUG or not):
// a failed check is a bug, and ends the program at once with a line naming
// it, by SIGABRT, so registered cleanups still run.
#ifndef GIT_MSG_COMMON_CHECK_H_
#define GIT_MSG_COMMON_CHECK_H_

namespace gitmsg {

// Writes "git-msg: 程序出错 (BUG): <file>:<line>: <what>" on standard error
// and aborts.
[[noreturn]] void CheckFailed(const char* file, int line, const char* what);

}  // namespace gitmsg

#define GIT_MSG_CHECK(condition, what) \
  ((condition) ? (void)0 : ::gitmsg::CheckFailed(__FILE__, __LINE__, what))

#endif  // GIT_MSG_COMMON_CHECK_H_
