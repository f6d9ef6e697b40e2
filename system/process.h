// Running a program found through PATH and collecting what it prints.
#ifndef GIT_MSG_SYSTEM_PROCESS_H_
#define GIT_MSG_SYSTEM_PROCESS_H_

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "system/fd.h"
#include "system/signals.h"

namespace gitmsg {

// Finds `program` in the directories of $PATH, in order. Only absolute
// entries count: a program in "", "." or another relative directory would be
// one planted in the tree being worked on. A match is a file, not a
// directory, that may be executed. On success stores its path in *path.
// Errors read `exec: "<program>": executable file not found in $PATH`, or
// `exec: "<program>": cannot run executable found relative to current
// directory` when only a relative entry holds it.
Status LookPath(std::string_view program, std::string* path);

// Returns the text for a child ended by `sig`: "signal: interrupt", ...,
// or "signal N" for a signal without a common name.
std::string SignalText(int sig);

// Receives a child's output, in pieces, as it arrives.
using OutputSink = std::function<void(std::string_view)>;

// How a child started by StartProcess differs from the one described
// below.
struct ProcessOptions {
  // The child has this program's own standard streams (a terminal's
  // editor, say), and Finish passes nothing to its sink.
  bool attached = false;
  // "NAME=value" entries added to the child's environment, replacing any of
  // the same name.
  std::vector<std::string> extra_environment;
  // Fed to the child's standard input through a pipe, as fast as it reads
  // (while Finish passes its output on), and the pipe closed after it. A
  // child that stops reading early is no error. Without, standard input is
  // /dev/null.
  std::optional<std::string> input;
  // The child's standard error goes apart from its output: Finish passes
  // only standard output to its sink, and the first kMaxErrorBytes of
  // standard error are kept (Process::errors()).
  bool errors_apart = false;
};

// A child started by StartProcess: it runs `program` (found by LookPath) with
// `args` after its name, in the current directory and environment, with
// standard input on /dev/null and standard output and standard error both
// feeding one pipe, in the order they are written. The child starts with an
// empty signal mask and default dispositions, but for signals the caller of
// this program had ignored.
//
// From its start until it is reaped, a signal that ends this program is
// passed on to the child first (see signals.h). A Process that is destroyed
// before Finish returned kills its child and reaps it.
class Process {
 public:
  Process() = default;
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Passes the child's output to `sink` as it arrives, until the child has
  // exited; what is still in the pipe then is passed on too, but a process
  // the child left behind holding the pipe is not waited for. Waits up to
  // `timeout_ms` (no limit when negative); a child still running then is
  // killed and reaped. Whether Ctrl-C meanwhile ends only the child is the
  // caller's choice (an IgnoredSignals scope around the call).
  //
  // Returns ok once the child has run to its end, with its exit status in
  // *exit_status. Returns an error if it was ended by a signal (code
  // kInterrupted with that signal, text SignalText), ran out of time
  // (kTimedOut, "wait: timed out") or could not be waited for.
  Status Finish(const OutputSink& sink, int* exit_status, int timeout_ms = -1);

  // With ProcessOptions::errors_apart: the start of what the child wrote
  // on standard error, once Finish returned.
  static constexpr size_t kMaxErrorBytes = 64 * 1024;
  const std::string& errors() const { return errors_; }

  // Returns true iff a child was started and not yet finished.
  bool running() const { return pid_ > 0; }
  // Returns true iff the child has exited (or was ended), without waiting
  // and without reaping it: Finish still collects it.
  bool Exited() const;

 private:
  friend Status StartProcess(std::string_view, const std::vector<std::string>&,
                             Process*, const ProcessOptions&);
  // Forgets the child, once it is reaped.
  void Reaped();
  pid_t pid_ = -1;     // -1 when there is no child to wait for
  Fd out_;             // the read end of the child's output pipe
  Fd err_;             // ...of its standard error, when apart
  Fd in_;              // the write end of its input, while fed
  std::string input_;  // what is fed, from input_at_ on
  size_t input_at_ = 0;
  std::string errors_;
  SignalCleanup passing_on_;  // registered while pid_ > 0
};

// Starts a child as described above, into *process. The error reads
// `exec: "<program>": <reason>` when it could not be found or started.
Status StartProcess(std::string_view program,
                    const std::vector<std::string>& args, Process* process,
                    const ProcessOptions& options = {});

// StartProcess and then Finish.
Status RunProcess(std::string_view program,
                  const std::vector<std::string>& args, const OutputSink& sink,
                  int* exit_status);

}  // namespace gitmsg

#endif  // GIT_MSG_SYSTEM_PROCESS_H_
