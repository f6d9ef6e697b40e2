// POSIX process handling: posix_spawn, one pipe and waitpid. Everything here
// is also on NetBSD.
#include "system/process.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <utility>

#include "system/posix_error.h"
#include "system/signals.h"

extern char** environ;

namespace gitmsg {
namespace {

std::string ExecError(std::string_view program, std::string_view reason) {
  std::string text = "exec: \"";
  text.append(program).append("\": ").append(reason);
  return text;
}

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return access(path.c_str(), X_OK) == 0;
}

// The descriptors a child's standard streams are put on: with `out` -1,
// this program's own; else stdin on `in` (or /dev/null when -1), stdout on
// `out`, stderr on `err` (or `out` when -1).
struct ChildStreams {
  int in = -1;
  int out = -1;
  int err = -1;
};

// Spawns `path` with its streams on `streams`. Returns 0 and sets *pid, or
// returns the errno value of the failure.
int Spawn(const std::string& path, char* const argv[], char* const envp[],
          const ChildStreams& streams, const sigset_t* reset_in_child,
          pid_t* pid) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  int rc = posix_spawn_file_actions_init(&actions);
  if (rc != 0) return rc;
  rc = posix_spawnattr_init(&attr);
  if (rc != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return rc;
  }
  sigset_t empty;
  sigemptyset(&empty);
  if (streams.out >= 0) {
    rc = streams.in >= 0
             ? posix_spawn_file_actions_adddup2(&actions, streams.in, 0)
             : posix_spawn_file_actions_addopen(&actions, 0, "/dev/null",
                                                O_RDONLY, 0);
    if (rc == 0)
      rc = posix_spawn_file_actions_adddup2(&actions, streams.out, 1);
    if (rc == 0) {
      rc = posix_spawn_file_actions_adddup2(
          &actions, streams.err >= 0 ? streams.err : streams.out, 2);
    }
  }
  if (rc == 0) rc = posix_spawnattr_setsigmask(&attr, &empty);
  if (rc == 0) rc = posix_spawnattr_setsigdefault(&attr, reset_in_child);
  if (rc == 0) {
    rc = posix_spawnattr_setflags(
        &attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  if (rc == 0) rc = posix_spawn(pid, path.c_str(), &actions, &attr, argv, envp);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return rc;
}

// Makes a pipe whose two ends are closed on exec; false when none could be
// made.
bool MakePipe(Fd* read_end, Fd* write_end) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  *read_end = Fd(fds[0]);
  *write_end = Fd(fds[1]);
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  fcntl(fds[1], F_SETFD, FD_CLOEXEC);
  return true;
}

// The write end of the pipe that wakes Finish's poll when a child exits.
volatile sig_atomic_t g_wake_fd = -1;

extern "C" void WakeOnChildExit(int) {
  int saved = errno;
  if (g_wake_fd >= 0) {
    char byte = 0;
    (void)!write(g_wake_fd, &byte, 1);
  }
  errno = saved;
}

// For its lifetime, a byte arrives on wake_fd() whenever a child exits.
// SIGCHLD is unblocked meanwhile, so that the news cannot be held up.
class ChildExitAlarm {
 public:
  ChildExitAlarm() {
    int fds[2];
    if (pipe(fds) != 0) return;
    read_ = Fd(fds[0]);
    write_ = Fd(fds[1]);
    for (int fd : fds) {
      fcntl(fd, F_SETFD, FD_CLOEXEC);
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    g_wake_fd = write_.get();
    handled_.emplace(SIGCHLD, WakeOnChildExit, SA_RESTART | SA_NOCLDSTOP,
                     /*even_if_ignored=*/true);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGCHLD);
    sigprocmask(SIG_UNBLOCK, &set, &old_mask_);
  }
  ~ChildExitAlarm() {
    if (!read_.valid()) return;
    sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
    handled_.reset();
    g_wake_fd = -1;
  }
  ChildExitAlarm(const ChildExitAlarm&) = delete;
  ChildExitAlarm& operator=(const ChildExitAlarm&) = delete;

  // -1 when no pipe could be made; Finish then looks at the child every
  // 10 ms.
  int wake_fd() const { return read_.get(); }
  void Drain() {
    char buf[64];
    while (read(read_.get(), buf, sizeof buf) > 0) {
    }
  }

 private:
  Fd read_, write_;
  std::optional<SignalHandled> handled_;
  sigset_t old_mask_;
};

// Runs in a signal handler: passes the signal on to the child.
void PassOnToChild(int sig, const void* pid) {
  pid_t child = *static_cast<const volatile pid_t*>(pid);
  if (child > 0) kill(child, sig);
}

constexpr size_t kChunk = 64 * 1024;
// After the child has exited, at most this much more is taken from the pipe:
// a process it left behind may write to it without end.
constexpr size_t kAfterExitLimit = 1024 * 1024;

// Appends `piece` to *kept while it holds less than Process::kMaxErrorBytes.
void KeepErrors(std::string_view piece, std::string* kept) {
  size_t room =
      Process::kMaxErrorBytes - std::min(kept->size(), Process::kMaxErrorBytes);
  kept->append(piece.substr(0, room));
}

// Passes what `fd` holds now to `sink`, without waiting, up to `limit` bytes.
void TakeWhatIsThere(int fd, const OutputSink& sink, size_t limit) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  char buf[kChunk];
  for (size_t taken = 0; taken < limit;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      sink(std::string_view(buf, static_cast<size_t>(n)));
      taken += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;
    }
  }
}

}  // namespace

Status LookPath(std::string_view program, std::string* path) {
  const char* env = getenv("PATH");
  bool found_relative = false;
  std::string_view rest = env != nullptr ? env : "";
  while (!rest.empty()) {
    size_t colon = rest.find(':');
    std::string_view dir = rest.substr(0, colon);
    // "a:" ends in an empty entry; keep it in `rest` as one.
    rest = colon == std::string_view::npos ? std::string_view()
           : colon + 1 == rest.size()      ? std::string_view(".")
                                           : rest.substr(colon + 1);
    bool relative = dir.empty() || dir[0] != '/';
    std::string candidate(dir.empty() ? "." : dir);
    if (candidate.back() != '/') candidate += '/';
    candidate.append(program);
    if (!IsExecutableFile(candidate)) continue;
    if (relative) {
      found_relative = true;
      continue;
    }
    *path = std::move(candidate);
    return Status::OK();
  }
  return Status::Error(ExecError(
      program, found_relative
                   ? "cannot run executable found relative to current directory"
                   : "executable file not found in $PATH"));
}

std::string SignalText(int sig) {
  static const struct {
    int number;
    const char* name;
  } kNames[] = {
      {SIGHUP, "hangup"},
      {SIGINT, "interrupt"},
      {SIGQUIT, "quit"},
      {SIGILL, "illegal instruction"},
      {SIGTRAP, "trace/breakpoint trap"},
      {SIGABRT, "aborted"},
      {SIGBUS, "bus error"},
      {SIGFPE, "floating point exception"},
      {SIGKILL, "killed"},
      {SIGUSR1, "user defined signal 1"},
      {SIGSEGV, "segmentation fault"},
      {SIGUSR2, "user defined signal 2"},
      {SIGPIPE, "broken pipe"},
      {SIGALRM, "alarm clock"},
      {SIGTERM, "terminated"},
  };
  for (const auto& entry : kNames) {
    if (entry.number == sig) return std::string("signal: ") + entry.name;
  }
  return "signal " + std::to_string(sig);
}

Process::~Process() {
  out_.Close();
  err_.Close();
  in_.Close();
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    Reaped();
  }
}

void Process::Reaped() {
  SignalsBlocked block;
  pid_ = -1;
  passing_on_.Unregister();
}

Status StartProcess(std::string_view program,
                    const std::vector<std::string>& args, Process* process,
                    const ProcessOptions& options) {
  const bool attached = options.attached;
  std::string path;
  Status found = LookPath(program, &path);
  if (!found.ok()) return found;

  std::string name(program);
  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(name.data());
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  // The environment: this program's, with the extra entries in place.
  std::vector<char*> envp;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string_view name(*entry, std::strcspn(*entry, "="));
    bool replaced = false;
    for (const std::string& extra : options.extra_environment) {
      replaced =
          replaced || (extra.compare(0, name.size(), name) == 0 &&
                       extra.size() > name.size() && extra[name.size()] == '=');
    }
    if (!replaced) envp.push_back(*entry);
  }
  for (const std::string& extra : options.extra_environment) {
    envp.push_back(const_cast<char*>(extra.c_str()));
  }
  envp.push_back(nullptr);

  Fd read_end, write_end, in_read, in_write, err_read, err_write;
  if (!attached) {
    bool made = MakePipe(&read_end, &write_end);
    if (made && options.input) made = MakePipe(&in_read, &in_write);
    if (made && options.errors_apart) made = MakePipe(&err_read, &err_write);
    if (!made) return Status::Error("pipe: " + ErrorReason(errno));
  }
  ChildStreams streams;
  if (!attached) streams = {in_read.get(), write_end.get(), err_write.get()};

  StopIgnoringChildren();
  // The child starts with the dispositions this program was started with:
  // default, unless the caller had chosen to ignore the signal.
  sigset_t reset_in_child;
  SignalsToDefaultInChild(&reset_in_child);
  pid_t pid;
  {
    // Started and registered as one step: no signal can come between.
    SignalsBlocked block;
    int rc =
        Spawn(path, argv.data(), envp.data(), streams, &reset_in_child, &pid);
    if (rc != 0) return Status::Error(ExecError(program, ErrorReason(rc)));
    process->pid_ = pid;
    process->passing_on_.Register(PassOnToChild, &process->pid_);
  }
  // The child's now; end of file comes when it is done.
  write_end.Close();
  err_write.Close();
  in_read.Close();
  process->out_ = std::move(read_end);
  process->err_ = std::move(err_read);
  process->errors_.clear();
  if (in_write.valid()) {
    fcntl(in_write.get(), F_SETFL, fcntl(in_write.get(), F_GETFL) | O_NONBLOCK);
    process->in_ = std::move(in_write);
    process->input_ = *options.input;
    process->input_at_ = 0;
    if (process->input_.empty()) process->in_.Close();
  }
  return Status::OK();
}

bool Process::Exited() const {
  if (pid_ <= 0) return false;
  siginfo_t info;
  std::memset(&info, 0, sizeof info);
  for (;;) {
    int done = waitid(P_PID, static_cast<id_t>(pid_), &info,
                      WEXITED | WNOHANG | WNOWAIT);
    if (done == 0) return info.si_pid == pid_;
    if (errno != EINTR) return false;
  }
}

Status Process::Finish(const OutputSink& sink, int* exit_status,
                       int timeout_ms) {
  if (pid_ <= 0) return Status::Error("wait: no child processes");
  ChildExitAlarm alarm;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // Milliseconds left for poll(): -1 (no limit) or at least 0.
  auto left = [&]() -> int {
    if (timeout_ms < 0) return -1;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  deadline - std::chrono::steady_clock::now())
                  .count();
    return ms > 0 ? static_cast<int>(ms) : 0;
  };

  // Input goes to a child that may stop reading: its pipe's end is an
  // error (EPIPE) here, not a signal.
  std::optional<IgnoredSignals> no_pipe_signal;
  if (in_.valid()) no_pipe_signal.emplace(std::initializer_list<int>{SIGPIPE});
  // Read while the child lives; the run is over when it has exited, not when
  // the pipe ends, which a process it left behind may hold open for long.
  int status = 0;
  bool exited = false;
  char buf[kChunk];
  const OutputSink keep_errors = [this](std::string_view piece) {
    KeepErrors(piece, &errors_);
  };
  while (!exited) {
    pid_t reaped = waitpid(pid_, &status, WNOHANG);
    if (reaped == pid_) {
      exited = true;
      if (out_.valid()) TakeWhatIsThere(out_.get(), sink, kAfterExitLimit);
      if (err_.valid()) {
        TakeWhatIsThere(err_.get(), keep_errors, kAfterExitLimit);
      }
      break;
    }
    if (reaped < 0 && errno != EINTR) {
      int err = errno;
      Reaped();
      return Status::Error("wait: " + ErrorReason(err));
    }
    int wait_ms = left();
    if (wait_ms == 0) {
      kill(pid_, SIGKILL);
      while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
      }
      Reaped();
      return Status::TimedOut("wait: timed out");
    }
    // Without the wake pipe, look at the child now and then.
    if (alarm.wake_fd() < 0 && (wait_ms < 0 || wait_ms > 10)) wait_ms = 10;
    pollfd fds[4];
    nfds_t count = 0;
    if (alarm.wake_fd() >= 0) fds[count++] = {alarm.wake_fd(), POLLIN, 0};
    if (out_.valid()) fds[count++] = {out_.get(), POLLIN, 0};
    if (err_.valid()) fds[count++] = {err_.get(), POLLIN, 0};
    if (in_.valid()) fds[count++] = {in_.get(), POLLOUT, 0};
    int ready = poll(fds, count, wait_ms);
    if (ready <= 0) continue;  // interrupted or a look at the child is due
    for (nfds_t i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      int fd = fds[i].fd;
      if (fd == alarm.wake_fd()) {
        alarm.Drain();
      } else if (fd == in_.get()) {
        ssize_t n = write(fd, input_.data() + input_at_,
                          std::min(input_.size() - input_at_, kChunk));
        if (n > 0) input_at_ += static_cast<size_t>(n);
        if ((n < 0 && errno != EINTR && errno != EAGAIN) ||
            input_at_ == input_.size()) {
          in_.Close();  // all given, or the child stopped reading
          std::string().swap(input_);
        }
      } else {
        Fd& from = fd == out_.get() ? out_ : err_;
        ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
          std::string_view piece(buf, static_cast<size_t>(n));
          if (&from == &out_) {
            sink(piece);
          } else {
            KeepErrors(piece, &errors_);
          }
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
          from.Close();  // end of output: only the exit is left to wait for
        }
      }
    }
  }
  in_.Close();
  err_.Close();
  out_.Close();
  Reaped();
  if (WIFSIGNALED(status)) {
    int sig = WTERMSIG(status);
    return Status::Interrupted(sig, SignalText(sig));
  }
  *exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
  return Status::OK();
}

Status RunProcess(std::string_view program,
                  const std::vector<std::string>& args, const OutputSink& sink,
                  int* exit_status) {
  Process process;
  Status status = StartProcess(program, args, &process);
  if (!status.ok()) return status;
  return process.Finish(sink, exit_status);
}

}  // namespace gitmsg
