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
// (init, a subreaper), or the watch saw it end. Portable: getppid().
bool ParentGone();

// Asks the system to tell the moment the parent goes, where it can; 0 asks
// for nothing any more. On Linux `sig` is sent then (PR_SET_PDEATHSIG). On
// the BSDs a kqueue watches the parent (EVFILT_PROC, NOTE_EXIT): ParentWatch
// is a descriptor that becomes readable when it ends, for a wait to include.
// Returns false where the system tells nothing: then only ParentGone,
// looked at now and then, tells. Sends `sig` at once when the parent is
// gone already.
bool SignalWhenParentGoes(int sig);

// The descriptor a wait includes to learn at once that the parent ended
// (see SignalWhenParentGoes); -1 where there is none. Once it is readable,
// SeeParentWatch takes what it says, and ParentGone tells.
int ParentWatch();
void SeeParentWatch();

}  // namespace gitmsg

#endif  // GIT_MSG_SYSTEM_PARENT_H_
