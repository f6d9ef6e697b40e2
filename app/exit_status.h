// The program's exit statuses, apart from git's own, which a run passes on.
#ifndef GIT_MSG_APP_EXIT_STATUS_H_
#define GIT_MSG_APP_EXIT_STATUS_H_

namespace gitmsg {

inline constexpr int kExitOk = 0;       // committed, or help or about shown
inline constexpr int kExitFailure = 1;  // git could not run, input ended, or
                                        // output could not be written
inline constexpr int kExitUsage = 2;    // an option error

}  // namespace gitmsg

#endif  // GIT_MSG_APP_EXIT_STATUS_H_
