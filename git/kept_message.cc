#include "git/kept_message.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/quote.h"
#include "common/text.h"
#include "common/trim.h"
#include "common/unicode.h"
#include "system/lock_file.h"
#include "system/small_file.h"
#include "system/temp_file.h"

namespace gitmsg {
namespace {

constexpr char kMessageStart[] = "----- git-msg: 提交说明 -----";
constexpr char kMessageEnd[] = "----- git-msg: 提交说明到此为止 -----";

constexpr size_t kMaxMessageBytes = 4 * 1024 * 1024;
constexpr size_t kMaxPointerBytes = 4096;

// True iff COMMIT_EDITMSG holds nobody's unfinished text: nothing is there,
// or what is there was written before HEAD last moved (a finished commit's),
// is the text this run filled in from, or is `message` itself.
bool Replaceable(const Repository& repository, std::string_view message,
                 const std::optional<std::string>& filled_from) {
  struct stat st;
  if (lstat(repository.edit_message.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISREG(st.st_mode)) return false;
  std::optional<struct timespec> moved = ModifiedAt(repository.head_log);
  if (moved && !Later(st.st_mtim, *moved)) return true;
  std::optional<std::string> there =
      ReadSmallFile(repository.edit_message, kMaxMessageBytes);
  if (!there) return false;
  if (filled_from && *there == *filled_from) return true;
  return TrimSpace(*there) == TrimSpace(message);
}

// COMMIT_EDITMSG under git's index lock. *shown is set on success.
Status KeepInRepository(std::string_view message, const Repository& repository,
                        const std::optional<std::string>& filled_from,
                        std::string* shown) {
  LockFile lock;
  Status status = lock.Acquire(repository.index + ".lock");
  if (status.IsBusy()) return Status::Busy("仓库正忙");
  if (!status.ok()) return status;
  if (!Replaceable(repository, message, filled_from)) {
    return Status::Error("COMMIT_EDITMSG 里是另一条说明");
  }
  // A new file renamed over the old one: COMMIT_EDITMSG is never half
  // written.
  const std::string& target = repository.edit_message;
  TempFile file;
  status = file.CreateBeside(target, 0666);
  if (status.ok()) status = file.WriteAll(message);
  if (status.ok()) status = file.RenameTo(target);
  if (status.ok()) *shown = AbsolutePath(target);
  return status;
}

// The file `name` in `repository`'s git directory.
std::string InGitDirectory(const Repository& repository, const char* name) {
  std::string path = repository.git_dir;
  if (path.empty() || path.back() != '/') path += '/';
  return path + name;
}

std::string PointerPath(const Repository& repository) {
  return InGitDirectory(repository, kKeptPointer);
}

// Names `kept` in the repository's kKeptPointer, replaced whole; failures
// only mean that the next run does not fill in from it.
void PointTo(const Repository& repository, const std::string& kept) {
  TempFile file;
  const std::string pointer = PointerPath(repository);
  if (file.CreateBeside(pointer, 0600).ok() &&
      file.WriteAll(kept + "\n").ok()) {
    (void)file.RenameTo(pointer);
  }
}

Status KeepInTempDirectory(std::string_view message, std::string* shown) {
  TempFile file;
  Status status = file.Create(AbsoluteTempDirectory(), 0600, kKeptFilePrefix);
  if (status.ok()) status = file.WriteAll(message);
  if (!status.ok()) return status;
  if (!ShowablePath(file.path())) {
    return Status::Error("临时目录的路径无法原样显示");
  }
  *shown = file.path();
  file.Keep();
  return status;
}

// True iff `c` may stand in a shell word unquoted, in sh, bash and zsh.
bool PlainInShell(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == '/' || c == '.' || c == '_' ||
         c == '-' || c == '+' || c == ',' || c == ':' || c == '@';
}

// `path` as a shell word: as it is when every byte is plain, else in single
// quotes, a quote written '\''.
std::string ShellWord(const std::string& path) {
  bool plain = !path.empty();
  for (char c : path) plain = plain && PlainInShell(c);
  if (plain) return path;
  std::string word = "'";
  for (char c : path) {
    if (c == '\'') {
      word += "'\\''";
    } else {
      word += c;
    }
  }
  return word + "'";
}

}  // namespace

bool ShowablePath(std::string_view path) {
  return IsShowable(path);  // controls (line feed, tab) are invisible too
}

Status KeepMessage(std::string_view message, const Repository* repository,
                   const std::optional<std::string>& filled_from,
                   std::string* shown) {
  bool in_repository = false;
  if (repository != nullptr) {
    std::string kept;
    Status status = KeepInRepository(message, *repository, filled_from, &kept);
    in_repository = status.ok();
    if (status.ok() && ShowablePath(kept)) {
      *shown = std::move(kept);
      return status;
    }
    // Kept there for the next run, maybe, but the path cannot be shown; or
    // not kept there: a private file the person can be pointed to.
  }
  Status status = KeepInTempDirectory(message, shown);
  if (status.ok() && repository != nullptr && !in_repository) {
    PointTo(*repository, *shown);
  }
  return status;
}

std::optional<std::string> PrivatelyKept(const Repository& repository) {
  std::optional<std::string> named =
      ReadSmallFile(PointerPath(repository), kMaxPointerBytes);
  if (!named || named->empty() || named->back() != '\n') return std::nullopt;
  named->pop_back();
  const std::string& path = *named;
  size_t slash = path.rfind('/');
  if (path.empty() || path[0] != '/' ||
      path.compare(slash + 1, sizeof kKeptFilePrefix - 1, kKeptFilePrefix) !=
          0) {
    return std::nullopt;
  }
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      st.st_uid != geteuid()) {
    return std::nullopt;
  }
  return path;
}

std::string RetryPath(const Repository& repository) {
  return InGitDirectory(repository, kRetryFile);
}

void ForgetKept(const Repository& repository) {
  if (std::optional<std::string> kept = PrivatelyKept(repository)) {
    unlink(kept->c_str());
  }
  unlink(PointerPath(repository).c_str());
  unlink(RetryPath(repository).c_str());
}

void KeepForRetry(std::string_view message, const Repository& repository) {
  TempFile file;
  const std::string path = RetryPath(repository);
  if (file.CreateBeside(path, 0600).ok() && file.WriteAll(message).ok()) {
    (void)file.RenameTo(path);
  }
}

std::string KeptMessageLine(const std::string& path, bool amend, bool sign) {
  std::string word = ShellWord(path);
  std::string command = "git commit";
  if (amend) command += " --amend";
  if (sign) command += " -S";
  return "git-msg: 提交说明保存在 " + word + ", 用它提交: " + command + " -F " +
         word;
}

void ShowMessageInstead(std::string_view message, std::ostream& err) {
  err << "git-msg: 没有文件能保存这条提交说明, 它在下面两行标记之间\n"
      << kMessageStart << '\n';
  // Line by line: a line that could act on the terminal is quoted.
  for (const TextLine& line : Lines(message)) {
    if (IsShowable(line.text, /*line_breaks=*/true)) {
      err << line.text << '\n';
    } else {
      err << Quote(line.text) << '\n';
    }
  }
  err << kMessageEnd << '\n';
}

}  // namespace gitmsg
