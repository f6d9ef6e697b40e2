// What a signal that ends the process does first: while a message file or a
// child is registered here, every signal whose default action ends the
// process, and that can be caught, runs one handler. It passes the signal on
// to the child, deletes the file (only in the process that registered it),
// then restores the default action and re-raises, so the process still dies
// of that signal.
//
// Signals the caller had ignored when the handler was installed stay
// ignored. Register and unregister only inside a FatalSignalsBlocked scope,
// so that the handler never sees a half-made change.
#ifndef GIT_MSG_COMMITTING_FATAL_SIGNALS_H_
#define GIT_MSG_COMMITTING_FATAL_SIGNALS_H_

#include <signal.h>
#include <sys/types.h>

#include <string>

namespace gitmsg {

// Blocks the fatal signals for its lifetime.
class FatalSignalsBlocked {
 public:
  FatalSignalsBlocked();
  ~FatalSignalsBlocked();
  FatalSignalsBlocked(const FatalSignalsBlocked&) = delete;
  FatalSignalsBlocked& operator=(const FatalSignalsBlocked&) = delete;

 private:
  sigset_t old_;
};

// Installs the handler and has it delete `path`. At most one path is
// registered at a time. A path longer than the handler's fixed buffer
// (4095 bytes) is not deleted by it.
void RegisterFileToDelete(const std::string& path);
// Stops deleting the file; removes the handler unless a child is registered.
void UnregisterFileToDelete();

// Has the handler pass its signal on to `pid` first, installing the handler
// if need be. 0 unregisters, and removes the handler unless a file is
// registered.
void RegisterChildToSignal(pid_t pid);

}  // namespace gitmsg

#endif  // GIT_MSG_COMMITTING_FATAL_SIGNALS_H_
