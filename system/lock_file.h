// A lock taken the way git takes its own: a file created at a known path,
// never opened when it exists, and removed when released, when its owner
// goes, and before a signal ends the program. It is a temporary file with a
// fixed name (temp_file.h), as git's lock files are.
#ifndef GIT_MSG_SYSTEM_LOCK_FILE_H_
#define GIT_MSG_SYSTEM_LOCK_FILE_H_

#include <string>

#include "common/status.h"
#include "system/temp_file.h"

namespace gitmsg {

class LockFile {
 public:
  // Creates `path` (mode 0666 less the umask). When it exists already,
  // someone else holds the lock: the error's code is kBusy. The error
  // reads "open <path>: <reason>".
  Status Acquire(const std::string& path) {
    Status status = file_.CreateAt(path, 0666);
    if (status.IsExists()) return Status::Busy(status.text());
    return status;
  }

  // Removes the file, if this object holds it.
  void Release() { file_.Remove(); }

 private:
  TempFile file_;
};

}  // namespace gitmsg

#endif  // GIT_MSG_SYSTEM_LOCK_FILE_H_
