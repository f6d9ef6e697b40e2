/*
 * Takes a lock by creating a file and gives it up by unlinking it, with a clean-up registered in
 * between for a signal that ends the program.
 */
#include "system/lock_file.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "common/check.h"
#include "system/posix_error.h"

namespace gitmsg {
namespace {

// Runs in a signal handler: only unlink().
void RemoveLock(int, const void* path) {
  unlink(static_cast<const char*>(path));
}

}  // namespace

Status LockFile::Acquire(const std::string& path, bool* taken) {
  GIT_MSG_CHECK(!fd_.valid(), "LockFile::Acquire called twice");
  *taken = false;
  for (;;) {
    // Creating the file and registering its removal are one step to signals; otherwise one in
    // between could leave the lock behind.
    SignalsBlocked block;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      fd_ = Fd(fd);
      path_ = path;
      removal_.Register(RemoveLock, path_.c_str());
      *taken = true;
      return Status::OK();
    }
    if (errno == EINTR) continue;
    if (errno == EEXIST) return Status::OK();
    return PathError("open", path, errno);
  }
}

void LockFile::Release() {
  if (!fd_.valid()) return;
  SignalsBlocked block;
  fd_.Close();
  unlink(path_.c_str());
  // RemoveLock was given path_'s characters, so path_ is cleared after this.
  removal_.Unregister();
  path_.clear();
}

}  // namespace gitmsg
