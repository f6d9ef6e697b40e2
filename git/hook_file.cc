/*
 * Learns from `git var -l` and the template how git writes the message file, reads that file's
 * first part, and puts a message in where PutMessage decides. WriteMessageFile streams the
 * original into a temporary file beside it and renames that over the original as the last step, so
 * a failure on the way leaves the old file in place.
 */
#include "git/hook_file.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/quote.h"
#include "git/git_query.h"
#include "system/fd.h"
#include "system/posix_error.h"
#include "system/small_file.h"
#include "system/temp_file.h"

namespace gitmsg {
namespace {

// A threshold, not an exact cut: pieces are appended whole, so the head may run over by part of
// the last one.
constexpr size_t kHead = 1024 * 1024;
constexpr size_t kMaxTemplateBytes = 1024 * 1024;
constexpr size_t kMaxSettingsBytes = 1024 * 1024;

std::string ExpandHome(const std::string& path) {
  if (path.compare(0, 2, "~/") != 0) return path;
  const char* home = getenv("HOME");
  return home ? std::string(home) + path.substr(1) : path;
}

}  // namespace

GitsSettings AskGitsSettings() {
  std::optional<std::string> listed =
      RunGitQuery({"var", "-l"}, kMaxSettingsBytes, kGitQueryTimeoutMs);
  // No answer is treated as an empty list, so callers get settings with nothing in them instead of
  // an error.
  return ReadGitsSettings(listed.value_or(""));
}

GitsWay LearnGitsWay(std::string_view head) {
  GitsWay way;
  GitsSettings settings = AskGitsSettings();
  way.comment = GitsComment(head, settings);
  if (settings.template_path && !settings.template_path->empty()) {
    way.template_text =
        ReadSmallFile(ExpandHome(*settings.template_path), kMaxTemplateBytes);
  }
  if (!settings.committer.empty()) {
    way.sign_off = "Signed-off-by: " + settings.committer;
  }
  return way;
}

std::optional<std::string> ReadMessageFileHead(const std::string& path) {
  // O_NONBLOCK matters when the path is a FIFO: without it, open would wait until some writer
  // came.
  Fd in(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!in.valid()) return std::nullopt;
  std::string head;
  int error = ReadEach(in.get(), [&head](std::string_view piece) {
    head.append(piece);
    return head.size() < kHead;
  });
  if (error != 0) return std::nullopt;
  return head;
}

Status WriteMessageFile(const std::string& given, std::string_view message,
                        const GitsWay& way) {
  // A link is written through: its target is replaced, the link stays.
  std::string path = given;
  char resolved[PATH_MAX];
  struct stat st;
  if (lstat(given.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (realpath(given.c_str(), resolved) == nullptr) {
      return PathError("open", given, errno);
    }
    path = resolved;
  }
  Fd in(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!in.valid()) return PathError("open", given, errno);
  // Overwrites what lstat stored, so the type and mode used below are those of the file actually
  // opened, not of a link to it.
  if (fstat(in.get(), &st) != 0) return PathError("open", given, errno);
  // Only a file is replaced: a FIFO or a directory is no message file.
  if (S_ISDIR(st.st_mode)) return PathError("open", given, EISDIR);
  if (!S_ISREG(st.st_mode)) {
    return Status::Error("open " + Quote(given) + ": 不是普通文件");
  }
  TempFile file;
  Status status = file.CreateBeside(path, 0666, ".git_msg_");
  // With the file's own permissions (a read-only file stays read-only).
  if (status.ok()) status = file.SetMode(st.st_mode & 07777);
  if (!status.ok()) return status;
  // The first megabyte, with the message put in, then the rest as it is.
  std::string head;
  bool head_written = false;
  // Two failures can end this: a read error comes back as `error`, a write error is left in
  // `status` and stops the reading. Both are looked at before the rename.
  int error = ReadEach(in.get(), [&](std::string_view piece) {
    if (head_written) {
      status = file.WriteAll(piece);
    } else {
      head.append(piece);
      if (head.size() >= kHead) {
        status = file.WriteAll(PutMessage(head, message, way));
        head_written = true;
      }
    }
    return status.ok();
  });
  if (error != 0) return PathError("read", path, error);
  // A file shorter than kHead, an empty one included, never reaches the threshold in the loop, so
  // its message is put in here.
  if (status.ok() && !head_written) {
    status = file.WriteAll(PutMessage(head, message, way));
  }
  if (status.ok()) status = file.RenameTo(path);
  return status;
}

}  // namespace gitmsg
