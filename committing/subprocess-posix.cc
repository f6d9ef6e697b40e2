// POSIX process handling: posix_spawn, one pipe and waitpid. Everything here
// is also on NetBSD.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "committing/posix_error.h"
#include "committing/subprocess.h"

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

// Ignores SIGINT and SIGQUIT for its lifetime, as a shell does while it waits
// for a foreground job: the terminal's Ctrl-C then ends the child, and this
// process lives on to clean up and report.
class InterruptsIgnored {
 public:
  InterruptsIgnored() {
    sigemptyset(&reset_in_child_);
    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (size_t i = 0; i < 2; ++i) {
      saved_[i] = sigaction(kSignals[i], &ignore, &previous_[i]) == 0;
      // The child gets back the disposition this process was started with
      // in mind: default, unless the caller had chosen to ignore it.
      if (saved_[i] && previous_[i].sa_handler != SIG_IGN) {
        sigaddset(&reset_in_child_, kSignals[i]);
      }
    }
  }
  ~InterruptsIgnored() {
    for (size_t i = 0; i < 2; ++i) {
      if (saved_[i]) sigaction(kSignals[i], &previous_[i], nullptr);
    }
  }
  InterruptsIgnored(const InterruptsIgnored&) = delete;
  InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

  // The signals the child must set back to their default action.
  const sigset_t* reset_in_child() const { return &reset_in_child_; }

 private:
  static constexpr int kSignals[2] = {SIGINT, SIGQUIT};
  struct sigaction previous_[2];
  bool saved_[2];
  sigset_t reset_in_child_;
};

// Spawns `path` with stdin on /dev/null and stdout and stderr on `out_fd`.
// Returns 0 and sets *pid, or returns the errno value of the failure.
int Spawn(const std::string& path, char* const argv[], int out_fd,
          const sigset_t* reset_in_child, pid_t* pid) {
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
  rc = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (rc == 0) rc = posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
  if (rc == 0) rc = posix_spawn_file_actions_adddup2(&actions, out_fd, 2);
  if (rc == 0) rc = posix_spawnattr_setsigmask(&attr, &empty);
  if (rc == 0) rc = posix_spawnattr_setsigdefault(&attr, reset_in_child);
  if (rc == 0) {
    rc = posix_spawnattr_setflags(
        &attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  if (rc == 0)
    rc = posix_spawn(pid, path.c_str(), &actions, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return rc;
}

// Appends everything readable from `fd` up to end of file to *output.
void ReadAll(int fd, std::string* output) {
  constexpr size_t kChunk = 64 * 1024;
  for (;;) {
    size_t used = output->size();
    output->resize(used + kChunk);
    ssize_t n = read(fd, &(*output)[used], kChunk);
    output->resize(used + (n > 0 ? static_cast<size_t>(n) : 0));
    if (n > 0) continue;
    if (n < 0 && errno == EINTR) continue;
    return;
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

Status RunCaptured(std::string_view program,
                   const std::vector<std::string>& args, std::string* output,
                   int* exit_status) {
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

  int fds[2];
  if (pipe(fds) != 0) return Status::Error("pipe: " + ErrorReason(errno));
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  fcntl(fds[1], F_SETFD, FD_CLOEXEC);

  InterruptsIgnored interrupts_ignored;
  pid_t pid;
  int rc = Spawn(path, argv.data(), fds[1], interrupts_ignored.reset_in_child(),
                 &pid);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return Status::Error(ExecError(program, ErrorReason(rc)));
  }
  ReadAll(fds[0], output);
  close(fds[0]);

  int status;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return Status::Error("wait: " + ErrorReason(errno));
  }
  if (WIFSIGNALED(status)) return Status::Error(SignalText(WTERMSIG(status)));
  *exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
  return Status::OK();
}

}  // namespace gitmsg
