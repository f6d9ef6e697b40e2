/*
 * Creates files under names not yet taken and ties each to its TempFile object and to a signal
 * cleanup. Create and CreateAt both go through Open, which fills the descriptor, the path and the
 * registration together. Remove, Keep and a successful RenameTo undo all three, so the destructor
 * then finds no valid descriptor and does nothing. Those steps run with signals blocked, so a
 * handler cannot see them half done.
 */
#include "system/temp_file.h"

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

#include "common/check.h"
#include "system/output_buffer.h"
#include "system/posix_error.h"

namespace gitmsg {
namespace {

constexpr int kMaxCreateTries = 100;
// Runs in a signal handler: only unlink().
void RemoveFile(int, const void* path) {
  unlink(static_cast<const char*>(path));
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

// Joins without doubling the slash: "a" gives "/work/a" from /work and "/a" from the root. If
// getcwd fails, `path` comes back still relative.
std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd) == nullptr) return path;
  std::string absolute = cwd;
  if (absolute.back() != '/') absolute += '/';
  return absolute + path;
}

std::string AbsoluteTempDirectory() { return AbsolutePath(TempDirectory()); }

TempFile::~TempFile() { Remove(); }

void TempFile::Remove() {
  if (!fd_.valid()) return;
  // Otherwise a signal between unlink and Unregister could delete a file that another process had
  // just created under the freed name.
  SignalsBlocked block;
  fd_.Close();
  unlink(path_.c_str());
  removal_.Unregister();
  path_.clear();
}

// Opens `path` exclusively; the file is removed before a signal ends the
// program from the moment it exists. Returns the errno, or 0.
int TempFile::Open(std::string path, int mode) {
  SignalsBlocked block;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                static_cast<mode_t>(mode));
  if (fd < 0) return errno;
  fd_ = Fd(fd);
  path_ = std::move(path);
  // The handler is given a pointer into path_, so this follows the move, and path_ must stay
  // unchanged until Unregister.
  removal_.Register(RemoveFile, path_.c_str());
  return 0;
}

Status TempFile::CreateBeside(const std::string& target, int mode,
                              std::string_view prefix) {
  size_t slash = target.rfind('/');
  // "d/x" gives "d/", "/x" gives "/" and a bare "x" gives ".".
  return Create(slash == std::string::npos ? "." : target.substr(0, slash + 1),
                mode, prefix);
}

Status TempFile::CreateAt(const std::string& path, int mode) {
  GIT_MSG_CHECK(!fd_.valid(), "TempFile::CreateAt called twice");
  for (;;) {
    int err = Open(path, mode);
    if (err == 0) return Status::OK();
    if (err != EINTR) return PathError("open", path, err);
  }
}

Status TempFile::Create(std::string_view dir, int mode,
                        std::string_view name_prefix) {
  GIT_MSG_CHECK(!fd_.valid(), "TempFile::Create called twice");
  std::string prefix(dir);
  if (prefix.empty() || prefix.back() != '/') prefix += '/';
  prefix += name_prefix;
  for (int tries = 0;; ++tries) {
    std::string path = prefix + std::to_string(RandomNumber());
    int err = Open(path, mode);
    if (err == 0) return Status::OK();
    // A clash or an interruption uses up a try, and the hundredth failure is returned; any other
    // error ends the loop at once.
    if ((err != EEXIST && err != EINTR) || tries + 1 >= kMaxCreateTries) {
      return PathError("open", path, err);
    }
  }
}

Status TempFile::WriteAll(std::string_view data) {
  // Qualified because the member of the same name hides the free function.
  int error = gitmsg::WriteAll(fd_.get(), data.data(), data.size());
  if (error != 0) return PathError("write", path_, error);
  return Status::OK();
}

void TempFile::Keep() {
  SignalsBlocked block;
  fd_.Close();
  removal_.Unregister();
  path_.clear();
}

Status TempFile::SetMode(unsigned mode) {
  // Works through the descriptor, so it must come before Keep or RenameTo closes it.
  if (fchmod(fd_.get(), static_cast<mode_t>(mode)) != 0) {
    return PathError("chmod", path_, errno);
  }
  return Status::OK();
}

Status TempFile::RenameTo(const std::string& target) {
  SignalsBlocked block;
  // Renaming comes first: on failure the descriptor, path and registration are untouched, so the
  // destructor still cleans up.
  if (rename(path_.c_str(), target.c_str()) != 0) {
    return PathError("rename", target, errno);
  }
  fd_.Close();
  removal_.Unregister();
  path_.clear();
  return Status::OK();
}

}  // namespace gitmsg
