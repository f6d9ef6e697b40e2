#include "committing/temp_file.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "committing/posix_error.h"

namespace gitmsg {
namespace {

constexpr char kNamePrefix[] = "git_commit_";
constexpr int kMaxCreateTries = 100;
constexpr int kCleanupSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,
                                   SIGTERM, SIGPIPE, SIGXFSZ};
constexpr size_t kSignalCount = sizeof kCleanupSignals / sizeof(int);

// What the signal handler reads. Everything is prepared before g_armed is set
// and g_armed is cleared before anything changes, with the signals blocked.
char g_path[4096];
pid_t g_owner = -1;
volatile sig_atomic_t g_armed = 0;
struct sigaction g_previous[kSignalCount];
bool g_installed[kSignalCount];

extern "C" void RemoveFileAndDie(int sig) {
  if (g_armed && getpid() == g_owner) unlink(g_path);
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  // Still blocked while the handler runs; delivered, and fatal, on return.
  raise(sig);
}

// Blocks the cleanup signals for its lifetime, so that the handler never sees
// the file half made or half removed.
class SignalBlock {
 public:
  SignalBlock() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kCleanupSignals) sigaddset(&set, sig);
    sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalBlock() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

// Arms the handler for `path`. Call with the signals blocked.
void Arm(const std::string& path) {
  if (path.size() >= sizeof g_path) return;  // too long for any open() here
  std::memcpy(g_path, path.c_str(), path.size() + 1);
  g_owner = getpid();
  g_armed = 1;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = RemoveFileAndDie;
  // One cleanup at a time: the others wait while the handler runs.
  sigemptyset(&action.sa_mask);
  for (int sig : kCleanupSignals) sigaddset(&action.sa_mask, sig);
  for (size_t i = 0; i < kSignalCount; ++i) {
    g_installed[i] =
        sigaction(kCleanupSignals[i], &action, &g_previous[i]) == 0;
    // A signal the caller chose to ignore stays ignored. (Still blocked
    // here, so the handler cannot run in between.)
    if (g_installed[i] && g_previous[i].sa_handler == SIG_IGN) {
      sigaction(kCleanupSignals[i], &g_previous[i], nullptr);
      g_installed[i] = false;
    }
  }
}

// Disarms the handler and restores what was there before. Call with the
// signals blocked.
void Disarm() {
  if (!g_armed) return;
  g_armed = 0;
  for (size_t i = 0; i < kSignalCount; ++i) {
    if (g_installed[i]) sigaction(kCleanupSignals[i], &g_previous[i], nullptr);
    g_installed[i] = false;
  }
}

uint32_t RandomNumber() {
  try {
    static std::random_device device;
    return static_cast<uint32_t>(device());
  } catch (...) {
    // No random source: a clock-and-pid mix still makes clashes rare, and a
    // clash only means another try.
    static uint32_t state = static_cast<uint32_t>(time(nullptr)) ^
                            (static_cast<uint32_t>(getpid()) << 16);
    state = state * 1664525u + 1013904223u;
    return state;
  }
}

}  // namespace

std::string TempDirectory() {
  const char* dir = getenv("TMPDIR");
  if (dir == nullptr || *dir == '\0') return "/tmp";
  return dir;
}

TempFile::~TempFile() {
  if (fd_ < 0) return;
  SignalBlock block;
  close(fd_);
  unlink(path_.c_str());
  Disarm();
}

Status TempFile::Create(std::string_view dir) {
  std::string prefix(dir);
  if (prefix.empty() || prefix.back() != '/') prefix += '/';
  prefix += kNamePrefix;
  for (int tries = 0;; ++tries) {
    std::string path = prefix + std::to_string(RandomNumber());
    SignalBlock block;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      fd_ = fd;
      path_ = std::move(path);
      Arm(path_);
      return Status::OK();
    }
    int err = errno;
    if ((err != EEXIST && err != EINTR) || tries + 1 >= kMaxCreateTries) {
      return PathError("open", path, err);
    }
  }
}

Status TempFile::WriteAll(std::string_view data) {
  while (!data.empty()) {
    ssize_t n = write(fd_, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return PathError("write", path_, errno);
    }
    if (n == 0) return PathError("write", path_, EIO);
    data.remove_prefix(static_cast<size_t>(n));
  }
  return Status::OK();
}

}  // namespace gitmsg
