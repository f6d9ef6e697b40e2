// The signals sent from outside whose default action ends the process: those
// the program catches to clean up (the message file, git, the terminal's
// modes) before it dies of them. Faults (SIGSEGV, SIGBUS, ...) are left to
// their default: they come from a bug, not from outside, and emulators such
// as qemu-user rely on them themselves.
#ifndef GIT_MSG_COMMON_ENDING_SIGNALS_H_
#define GIT_MSG_COMMON_ENDING_SIGNALS_H_

#include <signal.h>

#include <cstddef>

namespace gitmsg {

inline constexpr int kEndingSignals[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGABRT, SIGUSR1,   SIGUSR2, SIGPIPE,
    SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,
};
inline constexpr size_t kEndingSignalCount =
    sizeof kEndingSignals / sizeof kEndingSignals[0];

}  // namespace gitmsg

#endif  // GIT_MSG_COMMON_ENDING_SIGNALS_H_
