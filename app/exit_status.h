// The program's exit statuses, apart from git's own, which a run passes on.
#ifndef GIT_MSG_APP_EXIT_STATUS_H_
#define GIT_MSG_APP_EXIT_STATUS_H_

#include <signal.h>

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

// What is said when memory runs out.
inline constexpr char kOutOfMemory[] = "git-msg: 内存不足";

// The status a run ends with when `sig` stopped it (the questions, or git):
// kExitInterrupted for SIGINT, kExitQuit for SIGQUIT, else kExitFailure.
// (Any other signal that stops the questions ends the program by itself.)
inline int ExitStatusFor(int sig) {
  if (sig == SIGINT) return kExitInterrupted;
  if (sig == SIGQUIT) return kExitQuit;
  return kExitFailure;
}

}  // namespace gitmsg

#endif  // GIT_MSG_APP_EXIT_STATUS_H_
