// The program's exit statuses, apart from git's own, which a run passes on.
#ifndef GIT_MSG_APP_EXIT_STATUS_H_
#define GIT_MSG_APP_EXIT_STATUS_H_

namespace gitmsg {

inline constexpr int kExitOk = 0;       // committed, or help or about shown
inline constexpr int kExitFailure = 1;  // git could not run, input ended, or
                                        // output could not be written
inline constexpr int kExitUsage = 2;    // an option error
// At a terminal, git found no repository: its own status for that.
inline constexpr int kExitNoRepository = 128;
// git was ended by Ctrl-C: the program ends by SIGINT, as a shell reports it.
inline constexpr int kExitInterrupted = 128 + 2;
// git was ended by Ctrl-\: status 131 without a core file.
inline constexpr int kExitQuit = 128 + 3;

}  // namespace gitmsg

#endif  // GIT_MSG_APP_EXIT_STATUS_H_
