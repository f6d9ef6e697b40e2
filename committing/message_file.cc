/*
 * Puts a message into a file that git has prepared, keeping what git wrote there. GitsPartStart
 * finds the offset where git's part begins, PutMessage replaces what is above it, and
 * WriteMessageFile applies that to the head of the file on disk and copies the rest. All of them
 * must be given the same comment character, which CommentCharacter reads from git's configuration.
 */
#include "committing/message_file.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "committing/git_query.h"
#include "common/quote.h"
#include "common/trim.h"
#include "system/fd.h"
#include "system/posix_error.h"
#include "system/temp_file.h"

namespace gitmsg {
namespace {

// A line with its byte offset, so that a line found by index can be turned back into a place in
// the file. The text is a view: the file's text must outlive it.
struct Line {
  size_t start;
  std::string_view text;  // without its line feed
};

std::vector<Line> Lines(std::string_view file) {
  std::vector<Line> lines;
  size_t at = 0;
  // "a\n\nb" gives lines at offsets 0, 2 and 3. A line feed at the very end starts no further
  // line.
  while (at < file.size()) {
    size_t end = file.find('\n', at);
    if (end == std::string_view::npos) end = file.size();
    lines.push_back({at, file.substr(at, end - at)});
    at = end + 1;
  }
  return lines;
}

bool Blank(std::string_view line) { return TrimSpace(line).empty(); }

// "Token: value", as git writes a trailer; or a line that continues one.
bool TrailerLine(std::string_view line) {
  if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) return true;
  // "Signed-off-by: A" passes; "Some text: x" fails on the space before the colon, and ": x" has
  // no token.
  size_t colon = line.find(": ");
  if (colon == 0 || colon == std::string_view::npos) return false;
  for (char c : line.substr(0, colon)) {
    bool word = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                (c >= '0' && c <= '9') || c == '-';
    if (!word) return false;
  }
  return true;
}

}  // namespace

size_t GitsPartStart(std::string_view file, char comment) {
  std::vector<Line> lines = Lines(file);
  // Without a comment line the whole file counts as above it, so trailers at its end are still
  // found.
  size_t first_comment = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].text.empty() && lines[i].text[0] == comment) {
      first_comment = i;
      break;
    }
  }
  // The last paragraph above it: trailers when every line is one, and the
  // first is no continuation.
  size_t end = first_comment;
  while (end > 0 && Blank(lines[end - 1].text)) --end;
  size_t start = end;
  while (start > 0 && !Blank(lines[start - 1].text)) --start;
  // The test of start < end comes first: it ensures a line that is not blank, so text[0] exists.
  bool trailers = start < end && lines[start].text[0] != ' ' &&
                  lines[start].text[0] != '\t';
  for (size_t i = start; trailers && i < end; ++i) {
    trailers = TrailerLine(lines[i].text);
  }
  size_t from = trailers ? start : first_comment;
  return from < lines.size() ? lines[from].start : file.size();
}

std::string PutMessage(std::string_view file, std::string_view message,
                       char comment) {
  // The message's own trailing line feeds are dropped so that exactly one blank line follows:
  // "m\n\n" above "# c\n" gives "m\n\n# c\n", and with no git's part just "m\n".
  std::string_view gits = file.substr(GitsPartStart(file, comment));
  while (!message.empty() && message.back() == '\n') message.remove_suffix(1);
  std::string put(message);
  put += '\n';
  if (!gits.empty()) put.append("\n").append(gits);
  return put;
}

size_t CommentedLines(std::string_view message, char comment) {
  size_t count = 0;
  for (const Line& line : Lines(message)) {
    if (!line.text.empty() && line.text[0] == comment) ++count;
  }
  return count;
}

char CommentCharacter() {
  std::optional<std::string> set =
      RunGitQuery({"config", "--get", "core.commentchar"}, 64, 2000);
  if (!set) return '#';
  // The answer ends in a line feed, so it is trimmed before its length is judged.
  std::string_view value = TrimSpace(*set);
  return value.size() == 1 ? value[0] : '#';
}

Status WriteMessageFile(const std::string& given, std::string_view message,
                        char comment) {
  constexpr size_t kHead = 1024 * 1024;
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
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO, so that the type
  // check below is reached.
  Fd in(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!in.valid()) return PathError("open", given, errno);
  if (fstat(in.get(), &st) != 0) return PathError("open", given, errno);
  // Only a file is replaced: a FIFO or a directory is no message file.
  if (S_ISDIR(st.st_mode)) return PathError("open", given, EISDIR);
  if (!S_ISREG(st.st_mode)) {
    return Status::Error("open " + Quote(given) + ": not a regular file");
  }
  TempFile file;
  Status status = file.CreateBeside(path, 0666, ".git_msg_");
  // With the file's own permissions (a read-only file stays read-only).
  if (status.ok()) status = file.SetMode(st.st_mode & 07777);
  // The first megabyte, with the message put in, then the rest as it is.
  std::string head;
  bool head_written = false;
  char buffer[65536];
  for (bool end = false; status.ok() && !end;) {
    ssize_t n = read(in.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return PathError("read", path, errno);
    end = n == 0;
    std::string_view piece(buffer, static_cast<size_t>(n));
    if (head_written) {
      status = file.WriteAll(piece);
      continue;
    }
    head.append(piece);
    // Nothing is written until a megabyte or the end of the file is reached, because PutMessage
    // needs the head in one piece. An empty file gets its message here too, on the read that
    // returns 0.
    if (!end && head.size() < kHead) continue;
    status = file.WriteAll(PutMessage(head, message, comment));
    head_written = true;
  }
  // The rename comes last, and only if every write succeeded; until then the old file is
  // untouched.
  if (status.ok()) status = file.RenameTo(path);
  return status;
}

}  // namespace gitmsg
