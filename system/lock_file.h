// A lock taken the way git takes its own: a file created at a known path,
// never opened when it exists, and removed when released, when its owner
// goes, and before a signal ends the program.
#ifndef GIT_MSG_SYSTEM_LOCK_FILE_H_
#define GIT_MSG_SYSTEM_LOCK_FILE_H_

#include <string>

#include "common/status.h"
#include "system/fd.h"
#include "system/signals.h"

namespace gitmsg {

class LockFile {
 public:
  LockFile() = default;
  ~LockFile() { Release(); }
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  // Creates `path` (O_CREAT | O_EXCL, mode 0666 less the umask). When it
  // exists already, someone else holds the lock: returns ok with *taken
  // false. The error reads "open <path>: <reason>".
  Status Acquire(const std::string& path, bool* taken);

  // Removes the file, if this object holds it.
  void Release();

 private:
  Fd fd_;  // none when the lock is not held
  std::string path_;
  SignalCleanup removal_;  // registered while the lock is held
};

}  // namespace gitmsg

#endif  // GIT_MSG_SYSTEM_LOCK_FILE_H_
