// Whether the process that started this one is still there. A run whose
// parent went (git killed, a `timeout` that gave up) is orphaned: its
// process group is no job of any shell any more, a stop never stops it, and
// the shell has taken the terminal back.
#ifndef GIT_MSG_SYSTEM_PARENT_H_
#define GIT_MSG_SYSTEM_PARENT_H_

namespace gitmsg {

// Records the parent this process has now; ParentGone compares with it.
// Called once, at start.
void RecordParent();

// True iff the parent recorded is gone: this process was handed to another
// (init, a subreaper). Portable: getppid().
bool ParentGone();

// Asks the system to send `sig` the moment the parent goes, where it can
// (Linux's PR_SET_PDEATHSIG); 0 asks for nothing any more. Returns false
// where it cannot: then only ParentGone, looked at now and then, tells.
// Sends `sig` at once when the parent is gone already.
bool SignalWhenParentGoes(int sig);

}  // namespace gitmsg

#endif  // GIT_MSG_SYSTEM_PARENT_H_
