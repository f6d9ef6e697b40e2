/*
 * Saves a message that git did not commit and words the line that says where it is. KeepMessage
 * asks git for the paths, writes COMMIT_EDITMSG under the index lock, and turns to the temporary
 * directory only when that lock is held by another. An empty string means that nothing was kept.
 */
#include "committing/kept_message.h"

#include <optional>
#include <vector>

#include "committing/git_query.h"
#include "committing/read_message.h"
#include "common/quote.h"
#include "system/lock_file.h"
#include "system/temp_file.h"

namespace gitmsg {
namespace {

// How long each follow-up query may take before it is given up.
constexpr int kQueryTimeoutMs = 2000;

// True iff HEAD's message is `message`, as git stores it.
bool HeadHasMessage(std::string_view message) {
  // The limit allows 4096 bytes more than the message, so a far longer HEAD message is not held
  // whole.
  std::optional<std::string> head =
      RunGitQuery(HeadMessageArgs(), message.size() + 4096, kQueryTimeoutMs);
  return head && SameMessage(*head, message);
}

std::string KeepInRepository(std::string_view message,
                             const std::string& lock_path,
                             const std::string& editmsg_path, bool* busy) {
  LockFile lock;
  bool taken = false;
  // Only a lock held elsewhere sets *busy; an error leaves it false, and KeepMessage then tries no
  // second place.
  if (!lock.Acquire(lock_path, &taken).ok()) return "";
  if (!taken) {
    *busy = true;
    return "";
  }
  // A new file renamed over the old one: COMMIT_EDITMSG is never half
  // written.
  size_t slash = editmsg_path.rfind('/');
  // The slash stays in the directory, so "/COMMIT_EDITMSG" gives "/" and not an empty name. The
  // new file has to be in the same directory for the rename to stay on one file system.
  std::string dir =
      slash == std::string::npos ? "." : editmsg_path.substr(0, slash + 1);
  TempFile file;
  if (!file.Create(dir, 0666).ok() || !file.WriteAll(message).ok() ||
      !file.RenameTo(editmsg_path).ok()) {
    return "";
  }
  return AbsolutePath(editmsg_path);
}

std::string KeepInTempDirectory(std::string_view message) {
  TempFile file;
  if (!file.Create(AbsoluteTempDirectory(), 0600, kKeptFilePrefix).ok() ||
      !file.WriteAll(message).ok()) {
    return "";
  }
  std::string path = file.path();
  // Without this the file would be deleted when `file` goes out of scope.
  file.Keep();
  return path;
}

// `path` as a shell word.
std::string ShellWord(const std::string& path) {
  bool plain = !path.empty();
  for (unsigned char c : path) {
    if (c < 0x20 || c == 0x7F) return Quote(path);  // never raw on screen
    bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                (c >= '0' && c <= '9') || c == '/' || c == '.' || c == '_' ||
                c == '-' || c == '+' || c == ',' || c == ':' || c == '@' ||
                c >= 0x80;
    plain = plain && safe;
  }
  if (plain) return path;
  std::string word = "'";
  for (char c : path) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the word is closed, a quote added and the
      // word reopened: a'b becomes 'a'\''b'.
      word += "'\\''";
    } else {
      word += c;
    }
  }
  return word + "'";
}

}  // namespace

std::string KeepMessage(std::string_view message, bool git_signalled) {
  std::optional<std::string> answer = RunGitQuery(
      GitPathArgs({"index", "COMMIT_EDITMSG"}), 64 * 1024, kQueryTimeoutMs);
  if (!answer) return "";  // no repository: git never reached one
  std::optional<std::vector<std::string>> paths = ReadGitPaths(*answer, 2);
  if (!paths) return "";
  // A git ended by a signal may have made the commit before it died; the message is then already
  // in HEAD.
  if (git_signalled && HeadHasMessage(message)) return "";
  bool busy = false;
  std::string kept =
      KeepInRepository(message, (*paths)[0] + ".lock", (*paths)[1], &busy);
  if (busy) kept = KeepInTempDirectory(message);
  return kept;
}

std::string KeptMessageLine(const std::string& path) {
  std::string word = ShellWord(path);
  return "git-msg: the message is kept in " + word +
         "; to commit it: git commit -F " + word;
}

}  // namespace gitmsg
