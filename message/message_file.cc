/*
 * Works out which lines of a commit message file git will commit, and puts a new message above the
 * part git wrote. CleanupOf gets git's settings from a callback, has GitsComment name the comment
 * text and FindScissors the cut, and its result tells CommittedLines what to drop. PutMessage
 * keeps the tail that begins where GitsPartStart says. No state is kept between calls;
 * CommittedLines returns views, so the file's text must outlive them.
 */
#include "message/message_file.h"

#include "common/text.h"
#include "common/trim.h"

namespace gitmsg {
namespace {

bool Blank(std::string_view line) { return TrimSpace(line).empty(); }

// "Token: value", as git writes a trailer; or a line that continues one.
bool TrailerLine(std::string_view line) {
  // An indented line passes whatever it holds; an empty one falls through and fails for want of a
  // colon.
  if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) return true;
  size_t colon = line.find(": ");
  if (colon == 0 || colon == std::string_view::npos) return false;
  for (char c : line.substr(0, colon)) {
    bool word = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                (c >= '0' && c <= '9') || c == '-';
    if (!word) return false;
  }
  return true;
}

// The characters git chooses from for core.commentChar=auto.
constexpr std::string_view kAutoComments = "#;@!$%^&|:";

// With a comment text the three tests together mean equality: the sizes add up, so the two parts
// neither overlap nor leave a gap. An empty text matches nothing. Without one, at least one
// character must stand before kScissors.
bool IsScissorsLine(std::string_view line,
                    std::optional<std::string_view> comment) {
  if (comment) {
    return !comment->empty() &&
           line.size() == comment->size() + kScissors.size() &&
           StartsWith(line, *comment) && EndsWith(line, kScissors);
  }
  return line.size() > kScissors.size() && EndsWith(line, kScissors);
}

// The last line of `file` that is not blank; empty when there is none.
std::string_view LastLine(std::string_view file) {
  std::string_view last;
  for (const TextLine& line : Lines(file)) {
    if (!Blank(line.text)) last = line.text;
  }
  return last;
}

// The character git chose for core.commentChar=auto, as its own lines in
// `file` show it: the scissors line of -v, else the last line that is not
// blank; "#" where they show none.
std::string AutoComment(std::string_view file) {
  for (char c : kAutoComments) {
    std::string comment(1, c);
    if (FindScissors(file, comment)) return comment;
  }
  // The last line counts only when no scissors line was found, since below one it belongs to the
  // diff.
  std::string_view last = LastLine(file);
  if (!last.empty() && kAutoComments.find(last[0]) != std::string::npos) {
    return std::string(1, last[0]);
  }
  return "#";
}

}  // namespace

std::optional<Scissors> FindScissors(std::string_view file,
                                     std::optional<std::string_view> comment) {
  for (const TextLine& line : Lines(file)) {
    if (IsScissorsLine(line.text, comment)) {
      // A length, hiding the parameter of that name: 1 for a scissors line that starts with "#".
      size_t comment = line.text.size() - kScissors.size();
      return Scissors{line.start, line.start + line.text.size() + line.ended,
                      std::string(line.text.substr(0, comment))};
    }
  }
  return std::nullopt;
}

bool StartsWithComment(std::string_view line, std::string_view comment) {
  // An empty comment text is a prefix of every line, so without this test it would drop the whole
  // message.
  return !comment.empty() && StartsWith(line, comment);
}

size_t CommentedLines(std::string_view message, std::string_view comment) {
  size_t count = 0;
  for (const TextLine& line : Lines(message)) {
    if (StartsWithComment(line.text, comment)) ++count;
  }
  return count;
}

std::string WithoutCommentedLines(std::string_view text,
                                  std::string_view comment) {
  std::string kept;
  // Needed because `kept` is still empty after a blank first line: "\nx" must stay "\nx". The line
  // feed goes before a kept line, so "a\n#b\nc" gives "a\nc".
  bool first = true;
  for (const TextLine& line : Lines(text)) {
    if (StartsWithComment(line.text, comment)) continue;
    if (!first) kept += '\n';
    kept.append(line.text);
    first = false;
  }
  return kept;
}

GitsSettings ReadGitsSettings(std::string_view var_list) {
  GitsSettings settings;
  for (const TextLine& line : Lines(var_list)) {
    // Splits at the first '=', so a value may hold more of them. A key that comes again overwrites
    // the template or cleanup read before, so the last one counts.
    size_t equals = line.text.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view key = line.text.substr(0, equals);
    std::string value(line.text.substr(equals + 1));
    if (key == "core.commentchar" || key == "core.commentstring") {
      settings.comment_values.push_back(value);
      if (key == "core.commentchar") {
        settings.comment_char_values.push_back(value);
      }
    } else if (key == "commit.template") {
      settings.template_path = value;
    } else if (key == "commit.cleanup") {
      settings.cleanup = value;
    } else if (key == "GIT_COMMITTER_IDENT") {
      // "Name <email> time zone"
      size_t end = value.rfind('>');
      // The last '>' ends the address: "A <a@b> 1700000000 +0000" gives "A <a@b>". Without one the
      // committer stays empty.
      if (end != std::string::npos)
        settings.committer = value.substr(0, end + 1);
    }
  }
  return settings;
}

std::string GitsComment(std::string_view file, const GitsSettings& settings) {
  // The second list is for a git that passes over core.commentString: with ";" then "//" set, "//"
  // is tried first, and ";" only if git's lines do not start with "//".
  const std::vector<std::string>* lists[] = {&settings.comment_values,
                                             &settings.comment_char_values};
  for (const std::vector<std::string>* values : lists) {
    if (values->empty()) continue;
    const std::string& value = values->back();
    if (value == "auto") return AutoComment(file);
    // git's own lines start with it: its scissors line, where there is
    // one, else the last line.
    if (FindScissors(file, value)) return value;
    // With any scissors line in the file the last line is no evidence, as it may be the diff's.
    if (!FindScissors(file) && StartsWithComment(LastLine(file), value)) {
      return value;
    }
  }
  return "#";
}

bool MayHoldGitsComments(std::string_view file) {
  if (FindScissors(file)) return true;
  std::string_view last = LastLine(file);
  if (last.empty()) return false;
  char c = last[0];
  // A byte of non-ASCII text is negative where char is signed and above 0x7f where it is not; both
  // ends of the test are needed to turn it away.
  if (c <= ' ' || c >= 0x7f) return false;
  bool word = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
              (c >= 'a' && c <= 'z');
  // "Fix it" fails, as 'F' is followed by a letter; "x Please enter" passes.
  return !word || last.size() == 1 || last[1] == ' ' || last[1] == '\t';
}

GitsCleanup CleanupOf(std::string_view file,
                      const std::function<GitsSettings()>& settings) {
  GitsCleanup cleanup;
  if (!MayHoldGitsComments(file)) return cleanup;
  GitsSettings known = settings();
  std::string comment = GitsComment(file, known);
  std::optional<Scissors> scissors = FindScissors(file, comment);
  // Set before the mode is looked at, so the cut holds even in the modes that keep comment lines.
  if (scissors) cleanup.cut = scissors->start;
  const std::string mode = known.cleanup.value_or("default");
  if (mode == "whitespace" || mode == "verbatim" || mode == "scissors") {
    return cleanup;
  }
  if (mode == "strip" || scissors) {
    cleanup.comment = comment;
    return cleanup;
  }
  // An empty GitsCleanup drops no comments, so the last entry is the file's last line that is not
  // blank. A message with "#7 is fixed" in the middle and plain text at its end keeps that line.
  std::vector<CommittedLine> all = CommittedLines(file, GitsCleanup());
  if (!all.empty() && StartsWithComment(all.back().text, comment)) {
    cleanup.comment = comment;
  }
  return cleanup;
}

std::vector<CommittedLine> CommittedLines(
    std::string_view file, std::optional<std::string_view> comment) {
  GitsCleanup cleanup;
  if (comment) {
    cleanup.comment = std::string(*comment);
    if (std::optional<Scissors> scissors = FindScissors(file, *comment)) {
      cleanup.cut = scissors->start;
    }
  }
  return CommittedLines(file, cleanup);
}

std::vector<CommittedLine> CommittedLines(std::string_view file,
                                          const GitsCleanup& cleanup) {
  if (cleanup.cut) file = file.substr(0, *cleanup.cut);
  const std::optional<std::string>& comment = cleanup.comment;
  std::vector<CommittedLine> lines;
  for (const TextLine& line : Lines(file)) {
    if (comment && StartsWithComment(line.text, *comment)) continue;
    std::string_view text = line.text;
    while (!text.empty() && AsciiSpace(text.back())) text.remove_suffix(1);
    if (text.empty() && (lines.empty() || lines.back().text.empty())) continue;
    lines.push_back({line.number, text});
  }
  while (!lines.empty() && lines.back().text.empty()) lines.pop_back();
  return lines;
}

size_t GitsPartStart(std::string_view file, const GitsWay& way) {
  std::vector<TextLine> lines(Lines(file).begin(), Lines(file).end());
  // One past the last line stands for "no comment line"; `at` turns it into the file's size.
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
      StartsWith(file, *way.template_text)) {
    // A line that starts before `end` is the template's, even if the template stops inside it. The
    // blank lines after it are skipped too, but not past the first comment.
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
  // `trailers` is already false when no paragraph stands above the comments. One line of another
  // form, such as "Some text", is enough to make the whole paragraph replaceable.
  for (size_t i = start; trailers && i < end; ++i) {
    trailers = TrailerLine(lines[i].text);
  }
  return at(trailers ? start : first_comment);
}

std::string PutMessage(std::string_view file, std::string_view message,
                       const GitsWay& way) {
  std::string_view gits = file.substr(GitsPartStart(file, way));
  while (!message.empty() && message.back() == '\n') message.remove_suffix(1);
  std::string put(message);
  put += '\n';
  // git's part starts on a line that is not blank, or is empty; so one line feed here makes
  // exactly one blank line, and none is left dangling at the file's end.
  if (!gits.empty()) put.append("\n").append(gits);
  return put;
}

}  // namespace gitmsg
