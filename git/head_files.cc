#include "git/head_files.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "common/text.h"
#include "common/trim.h"
#include "system/small_file.h"
#include "system/temp_file.h"

namespace gitmsg {
namespace {

constexpr size_t kMaxRefBytes = 4096;
constexpr size_t kMaxPackedRefsBytes = 64 * 1024 * 1024;
// git follows symbolic refs this deep.
constexpr int kMaxRefDepth = 5;

std::string Join(const std::string& dir, std::string_view name) {
  if (!name.empty() && name[0] == '/') return std::string(name);
  std::string path = dir;
  if (path.empty() || path.back() != '/') path += '/';
  return path.append(name);
}

std::string Resolved(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return "";
  return resolved;
}

bool IsDirectoryHere(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The git directory that `dir`/.git stands for: that directory itself, or
// the one a "gitdir: " file there names; "" when neither.
std::string GitDirAt(const std::string& dir) {
  std::string dot_git = Join(dir, ".git");
  if (IsDirectory(dot_git)) return dot_git;
  std::optional<std::string> file = ReadSmallFile(dot_git, kMaxRefBytes);
  constexpr std::string_view kGitDir = "gitdir: ";
  if (!file || file->compare(0, kGitDir.size(), kGitDir) != 0) return "";
  std::string_view named = TrimSpace(std::string_view(*file).substr(8));
  return named.empty() ? "" : Join(dir, named);
}

// A bare repository's directory holds HEAD, objects and refs itself.
bool LooksLikeGitDir(const std::string& dir) {
  struct stat st;
  return stat(Join(dir, "HEAD").c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         IsDirectory(Join(dir, "objects")) && IsDirectory(Join(dir, "refs"));
}

// GIT_CEILING_DIRECTORIES as git reads it: its absolute entries, resolved
// (one that does not resolve is dropped) until an empty entry, after which
// they are taken as written; other entries are ignored.
std::vector<std::string> CeilingDirectories() {
  std::vector<std::string> ceilings;
  const char* given = getenv("GIT_CEILING_DIRECTORIES");
  if (given == nullptr) return ceilings;
  std::string_view rest = given;
  bool resolve = true;
  for (bool more = true; more;) {
    size_t colon = rest.find(':');
    std::string entry(rest.substr(0, colon));
    more = colon != std::string_view::npos;
    if (more) rest.remove_prefix(colon + 1);
    if (entry.empty()) {
      resolve = false;
      continue;
    }
    if (entry[0] != '/') continue;
    std::string ceiling = resolve ? Resolved(entry) : entry;
    while (ceiling.size() > 1 && ceiling.back() == '/') ceiling.pop_back();
    if (!ceiling.empty()) ceilings.push_back(std::move(ceiling));
  }
  return ceilings;
}

// True iff `dir` is `ceiling` or lies above it.
bool AtOrAbove(const std::string& dir, const std::string& ceiling) {
  if (dir == "/") return true;
  return ceiling.compare(0, dir.size(), dir) == 0 &&
         (ceiling.size() == dir.size() || ceiling[dir.size()] == '/');
}

std::optional<std::string> FindGitDir() {
  if (const char* dir = getenv("GIT_DIR")) {
    if (*dir == '\0') return std::nullopt;
    return AbsolutePath(dir);
  }
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return std::nullopt;
  std::string dir = cwd;
  // git never goes up into a ceiling that lies above where it starts.
  std::vector<std::string> ceilings;
  for (std::string& ceiling : CeilingDirectories()) {
    if (ceiling != dir && AtOrAbove(ceiling, dir)) {
      ceilings.push_back(std::move(ceiling));
    }
  }
  for (;;) {
    std::string found = GitDirAt(dir);
    if (!found.empty()) return found;
    if (LooksLikeGitDir(dir)) return dir;
    if (dir == "/") return std::nullopt;
    size_t slash = dir.rfind('/');
    dir = slash == 0 ? "/" : dir.substr(0, slash);
    for (const std::string& ceiling : ceilings) {
      if (AtOrAbove(dir, ceiling)) return std::nullopt;
    }
  }
}

// The id `ref` names in the repository whose shared files are in `common`:
// "" when the ref does not exist yet, nullopt when it cannot be told.
std::optional<std::string> ReadRef(const std::string& common, std::string ref) {
  for (int depth = 0; depth < kMaxRefDepth; ++depth) {
    // Refs of one worktree only, and reftable's placeholder, are not read.
    if (ref.compare(0, 11, "refs/heads/") != 0 ||
        ref == "refs/heads/.invalid") {
      return std::nullopt;
    }
    std::string loose;
    Status read = ReadSmallFile(Join(common, ref), kMaxRefBytes, &loose);
    if (read.ok()) {
      std::string_view text = TrimSpace(loose);
      if (IsObjectId(text)) return std::string(text);
      if (text.substr(0, 5) != "ref: ") return std::nullopt;
      ref = std::string(TrimSpace(text.substr(5)));
      continue;
    }
    if (!read.IsNotFound()) return std::nullopt;
    std::string packed;
    read = ReadSmallFile(Join(common, "packed-refs"), kMaxPackedRefsBytes,
                         &packed);
    if (!read.ok()) {
      return read.IsNotFound() ? std::optional<std::string>("") : std::nullopt;
    }
    for (const TextLine& packed_line : Lines(packed)) {
      std::string_view line = packed_line.text;
      size_t space = line.find(' ');
      if (space == std::string_view::npos || line.substr(space + 1) != ref) {
        continue;
      }
      std::string_view id = line.substr(0, space);
      if (!IsObjectId(id)) return std::nullopt;
      return std::string(id);
    }
    return std::string();  // not born yet
  }
  return std::nullopt;
}

// The commit that `head_file` (HEAD's text) names in `git_dir`: "" before
// the branch's first commit, nullopt when the files cannot tell.
std::optional<std::string> ReadHead(const std::string& git_dir,
                                    std::string_view head_file) {
  // git reads refs where the "commondir" file says, whatever
  // GIT_COMMON_DIR says.
  std::string common = git_dir;
  std::string named;
  Status read = ReadSmallFile(Join(git_dir, "commondir"), kMaxRefBytes, &named);
  if (read.ok()) {
    common = Join(git_dir, TrimSpace(named));
  } else if (!read.IsNotFound()) {
    return std::nullopt;
  }
  if (IsDirectory(Join(common, "reftable"))) return std::nullopt;
  std::string_view text = TrimSpace(head_file);
  if (IsObjectId(text)) return std::string(text);
  if (text.substr(0, 5) != "ref: ") return std::nullopt;
  return ReadRef(common, std::string(TrimSpace(text.substr(5))));
}

}  // namespace

bool IsObjectId(std::string_view text) {
  if (text.size() != 40 && text.size() != 64) return false;
  for (char c : text) {
    bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    if (!hex) return false;
  }
  return true;
}

bool IsDirectory(const std::string& path) { return IsDirectoryHere(path); }

std::optional<HeadFromFiles> ReadHeadFromFiles() {
  std::optional<std::string> git_dir = FindGitDir();
  if (!git_dir) return std::nullopt;
  HeadFromFiles found;
  found.git_dir = Resolved(*git_dir);
  if (found.git_dir.empty()) return std::nullopt;
  // A git directory has HEAD; without it, nothing was found.
  std::optional<std::string> head =
      ReadSmallFile(Join(found.git_dir, "HEAD"), kMaxRefBytes);
  if (!head) return std::nullopt;
  found.head = ReadHead(found.git_dir, *head);
  return found;
}

bool SameDirectory(const std::string& a, const std::string& b) {
  std::string resolved_a = Resolved(a);
  return !resolved_a.empty() && resolved_a == Resolved(b);
}

}  // namespace gitmsg
