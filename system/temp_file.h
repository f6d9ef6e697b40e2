// A new private file in a given directory, removed when its owner goes and
// before a signal ends the program.
#ifndef GIT_MSG_SYSTEM_TEMP_FILE_H_
#define GIT_MSG_SYSTEM_TEMP_FILE_H_

#include <string>
#include <string_view>

#include "common/status.h"
#include "system/fd.h"
#include "system/signals.h"

namespace gitmsg {

// Returns $TMPDIR when it is set and not empty, otherwise "/tmp".
std::string TempDirectory();

// TempDirectory(), made absolute from the current directory when it is
// relative, so that another program working elsewhere finds files there.
std::string AbsoluteTempDirectory();

// Returns `path` made absolute from the current directory, when it is
// relative and the current directory can be told.
std::string AbsolutePath(const std::string& path);

// The name every message file for git starts with.
inline constexpr char kMessageFilePrefix[] = "git_commit_";

// A new file "<prefix><random unsigned 32-bit number>" that lives no longer
// than this object, unless it is renamed or kept: the destructor closes and
// then deletes it.
//
// While the file exists, a signal that ends the process deletes it first
// (see signals.h); only the process that made the file deletes it.
class TempFile {
 public:
  TempFile() = default;
  ~TempFile();

  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  // Creates the file in `dir` with `mode` (less the umask), never opening an
  // existing one: on a name clash another number is tried. The error reads
  // "open <path>: <reason>".
  Status Create(std::string_view dir, int mode = 0600,
                std::string_view prefix = kMessageFilePrefix);

  // As Create, in the directory of `target` (a path), so that the file can
  // be renamed over it.
  Status CreateBeside(const std::string& target, int mode = 0600,
                      std::string_view prefix = kMessageFilePrefix);

  // Creates the file at exactly `path` with `mode` (less the umask), never
  // opening an existing one: when something is there already, the error's
  // code is kExists, and no file is held. The error reads
  // "open <path>: <reason>". (A lock file is one, lock_file.h.)
  Status CreateAt(const std::string& path, int mode);

  // Closes and deletes the file now, if there is one.
  void Remove();

  // Writes all of `data` at the file's end, through short writes and
  // interruptions. The error reads "write <path>: <reason>".
  Status WriteAll(std::string_view data);

  // Sets the file's permission bits to `mode`, whatever the umask. The
  // error reads "chmod <path>: <reason>".
  Status SetMode(unsigned mode);

  // Renames the file to `target`, which it replaces, and lets it be: it is
  // no longer deleted. The error reads "rename <target>: <reason>", and the
  // file is then still deleted as usual.
  Status RenameTo(const std::string& target);

  // Closes the file and lets it be where it is: it is no longer deleted.
  void Keep();

  // The full path; empty before Create succeeds.
  const std::string& path() const { return path_; }

 private:
  int Open(std::string path, int mode);

  Fd fd_;                  // none when there is no file
  std::string path_;       // empty when there is no file
  SignalCleanup removal_;  // registered while the file exists
};

}  // namespace gitmsg

#endif  // GIT_MSG_SYSTEM_TEMP_FILE_H_
