/*
 * Finds where git's own part of a commit message file begins and puts a message in above it. The
 * settings listed by `git var -l`, the file's text and the template are gathered into a GitsWay;
 * GitsPartStart turns that into a byte offset, and PutMessage keeps the file from there on.
 * WriteMessageFile applies this to the first megabyte, copies the rest unchanged and renames the
 * result over the original last. Lines are views into the text they were cut from, which must
 * outlive them.
 */
#include "git/message_file.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "git/git_query.h"
#include "common/quote.h"
#include "common/trim.h"
#include "system/fd.h"
#include "system/posix_error.h"
#include "system/small_file.h"
#include "system/temp_file.h"

namespace gitmsg {
namespace {

struct Line {
  size_t start;
  std::string_view text;  // without its line feed
};

// `start` is a byte offset into `file`. A final line feed adds no empty line: "a\n\nb\n" gives "a"
// at 0, "" at 2 and "b" at 3, and an empty file gives no lines.
std::vector<Line> Lines(std::string_view file) {
  std::vector<Line> lines;
  size_t at = 0;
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
  // The token may hold only ASCII letters, digits and hyphens: `Acked-by: A` passes, `fix(a): b`
  // fails at the bracket, and `: x` has no token. Indented lines have already passed above, so the
  // caller must check that a paragraph does not begin with one.
  size_t colon = line.find(": ");
  if (colon == 0 || colon == std::string_view::npos) return false;
  for (char c : line.substr(0, colon)) {
    bool word = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                (c >= '0' && c <= '9') || c == '-';
    if (!word) return false;
  }
  return true;
}

constexpr size_t kHead = 1024 * 1024;
constexpr size_t kMaxTemplateBytes = 1024 * 1024;
constexpr size_t kMaxSettingsBytes = 1024 * 1024;
// The characters git chooses from for core.commentChar=auto.
constexpr std::string_view kAutoComments = "#;@!$%^&|:";
// Begins with the space that follows the comment text, so whatever stands before this on the line
// is the comment text itself.
constexpr std::string_view kScissors =
    " ------------------------ >8 ------------------------";

// The line git's own part of `file` shows its comment text on: the
// scissors line of -v, else the last line that is not blank.
std::string_view GitsOwnLine(const std::vector<Line>& lines) {
  // Searched first because a diff follows the scissors line, and the diff's last line would say
  // nothing about comments. The line must be longer than the marker, so that some comment text
  // stands in front of it.
  for (const Line& line : lines) {
    std::string_view text = line.text;
    if (text.size() > kScissors.size() &&
        text.substr(text.size() - kScissors.size()) == kScissors) {
      return text;
    }
  }
  for (size_t i = lines.size(); i > 0; --i) {
    if (!Blank(lines[i - 1].text)) return lines[i - 1].text;
  }
  return {};
}

std::string ExpandHome(const std::string& path) {
  if (path.compare(0, 2, "~/") != 0) return path;
  // With HOME=/h, `~/t` becomes `/h/t`, since substr(1) keeps the slash. `~user/t` is returned
  // unchanged, as is any path when HOME is unset.
  const char* home = getenv("HOME");
  return home ? std::string(home) + path.substr(1) : path;
}

}  // namespace

GitsSettings ReadGitsSettings(std::string_view var_list) {
  GitsSettings settings;
  for (const Line& line : Lines(var_list)) {
    // Split at the first `=`, so a value may hold more of them. A repeated template or identity
    // overwrites the earlier one, while comment values are collected in order and GitsComment
    // takes the last.
    size_t equals = line.text.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view key = line.text.substr(0, equals);
    std::string value(line.text.substr(equals + 1));
    if (key == "core.commentchar" || key == "core.commentstring") {
      settings.comment_values.push_back(value);
      // These go into both lists, which gives GitsComment a second list where core.commentstring
      // does not count.
      if (key == "core.commentchar") {
        settings.comment_char_values.push_back(value);
      }
    } else if (key == "commit.template") {
      settings.template_path = value;
    } else if (key == "GIT_COMMITTER_IDENT") {
      // "Name <email> time zone"
      size_t end = value.rfind('>');
      // The last `>` ends the address: "T <t@e> 0 +0000" gives "T <t@e>". Without one, the
      // committer is left as it was.
      if (end != std::string::npos)
        settings.committer = value.substr(0, end + 1);
    }
  }
  return settings;
}

std::string GitsComment(std::string_view file, const GitsSettings& settings) {
  std::vector<Line> lines = Lines(file);
  std::string_view own = GitsOwnLine(lines);
  auto starts = [own](std::string_view comment) {
    return !comment.empty() && StartsWithComment(own, comment);
  };
  // The last value counts only if git's own line starts with it. With commentchar `;` followed by
  // commentstring `//` and an own line `; x`, `//` does not match, the second list offers `;`, and
  // that is returned. If neither fits, the answer is `#`.
  const std::vector<std::string>* lists[] = {&settings.comment_values,
                                             &settings.comment_char_values};
  for (const std::vector<std::string>* values : lists) {
    if (values->empty()) continue;
    const std::string& value = values->back();
    if (value == "auto") {
      // With auto the setting does not say which character was chosen, so it is read off git's own
      // line. A file with only blank lines has no such line and gets `#`.
      if (!own.empty() && kAutoComments.find(own[0]) != std::string::npos) {
        return std::string(1, own[0]);
      }
      return "#";
    }
    if (starts(value)) return value;
  }
  return "#";
}

GitsSettings AskGitsSettings() {
  std::optional<std::string> listed =
      RunGitQuery({"var", "-l"}, kMaxSettingsBytes, kGitQueryTimeoutMs);
  // Without an answer the settings are empty; from those GitsComment returns `#`, and LearnGitsWay
  // sets neither template nor sign-off.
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

bool StartsWithComment(std::string_view line, std::string_view comment) {
  // An empty comment would otherwise match any line. substr stops at the line's end, so a line
  // shorter than the comment just compares unequal.
  return !comment.empty() && line.substr(0, comment.size()) == comment;
}

size_t GitsPartStart(std::string_view file, const GitsWay& way) {
  std::vector<Line> lines = Lines(file);
  // Stays at lines.size() when there is no comment line; `at` maps that to file.size(), so without
  // trailers nothing of the file is kept.
  size_t first_comment = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (StartsWithComment(lines[i].text, way.comment)) {
      first_comment = i;
      break;
    }
  }
  auto at = [&](size_t line) {
    return line < lines.size() ? lines[line].start : file.size();
  };
  // The template's text is the template's; what git added below it, its.
  if (way.template_text && !way.template_text->empty() &&
      file.substr(0, way.template_text->size()) == *way.template_text) {
    // Lines that begin inside the template are passed over, then blank ones, but not beyond the
    // first comment. Template "A\n" with file "A\n\n# x\n" gives byte 3, the start of `# x`.
    size_t end = way.template_text->size();
    size_t line = 0;
    while (line < lines.size() && lines[line].start < end) ++line;
    while (line < first_comment && Blank(lines[line].text)) ++line;
    return at(line);
  }
  // The last paragraph above the comments.
  size_t end = first_comment;
  while (end > 0 && Blank(lines[end - 1].text)) --end;
  size_t start = end;
  while (start > 0 && !Blank(lines[start - 1].text)) --start;
  // git's sign-off, and what git added after it, are git's; a template's
  // lines above it in the same paragraph are not.
  if (!way.sign_off.empty()) {
    for (size_t i = start; i < end; ++i) {
      if (lines[i].text == way.sign_off) return at(i);
    }
  }
  // Trailers when every line is one, and the first is no continuation.
  bool trailers = start < end && lines[start].text[0] != ' ' &&
                  lines[start].text[0] != '\t';
  for (size_t i = start; trailers && i < end; ++i) {
    trailers = TrailerLine(lines[i].text);
  }
  return at(trailers ? start : first_comment);
}

std::string PutMessage(std::string_view file, std::string_view message,
                       const GitsWay& way) {
  // The text before the offset is dropped. "m\n\n" above "# x" gives "m\n\n# x": the message's own
  // line feeds are cut, one is put back, and one more makes the blank line. When git has no part,
  // the result is just "m\n".
  std::string_view gits = file.substr(GitsPartStart(file, way));
  while (!message.empty() && message.back() == '\n') message.remove_suffix(1);
  std::string put(message);
  put += '\n';
  if (!gits.empty()) put.append("\n").append(gits);
  return put;
}

size_t CommentedLines(std::string_view message, std::string_view comment) {
  size_t count = 0;
  for (const Line& line : Lines(message)) {
    if (StartsWithComment(line.text, comment)) ++count;
  }
  return count;
}

std::optional<std::string> ReadMessageFileHead(const std::string& path) {
  Fd in(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!in.valid()) return std::nullopt;
  std::string head;
  char buffer[65536];
  // The size is tested before each read, so the result can exceed kHead by up to 65535 bytes.
  while (head.size() < kHead) {
    ssize_t n = read(in.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    head.append(buffer, static_cast<size_t>(n));
  }
  return head;
}

Status WriteMessageFile(const std::string& given, std::string_view message,
                        const GitsWay& way) {
  // A link is written through: its target is replaced, the link stays.
  std::string path = given;
  char resolved[PATH_MAX];
  struct stat st;
  // A failing lstat is not reported here; the open below fails too and gives the reason.
  if (lstat(given.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (realpath(given.c_str(), resolved) == nullptr) {
      return PathError("open", given, errno);
    }
    // From here on the target is meant, so the temporary file is made in its directory and the
    // rename lands there.
    path = resolved;
  }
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
  // The read that returns 0 still runs through the body with an empty piece. That is how a file
  // shorter than kHead, or an empty one, gets its message put in.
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
    if (!end && head.size() < kHead) continue;
    status = file.WriteAll(PutMessage(head, message, way));
    head_written = true;
  }
  // Reached with an ok status only after the end of the input was read and written, so a partial
  // copy never takes the file's place.
  if (status.ok()) status = file.RenameTo(path);
  return status;
}

}  // namespace gitmsg
