#include "message/check.h"

#include <algorithm>
#include <cstdio>

#include "common/commit_types.h"
#include "common/text.h"
#include "common/trim.h"
#include "common/unicode.h"
#include "message/layout.h"

namespace gitmsg {
namespace {

// The headers git and its tools write themselves.
constexpr std::string_view kGitsOwnHeaders[] = {
    "Merge ", "Revert \"", "Reapply \"", "fixup! ", "squash! ", "amend! "};

// Full-width look-alikes an input method types for the header's delimiters.
struct LookAlike {
  std::string_view wide;
  std::string_view text;  // what is wrong and how to mend it
};
constexpr LookAlike kLookAlikes[] = {
    {"（", "\"（\" 是全角括号, 请改为半角的 \"(\""},
    {"）", "\"）\" 是全角括号, 请改为半角的 \")\""},
    {"：", "\"：\" 是全角冒号, 请改为半角的 \": \"(冒号后跟一个空格)"},
    {"！", "\"！\" 是全角感叹号, 请改为半角的 \"!\""},
};

// The 1-based column, in characters, of byte `at` of `line`; a byte that
// is not UTF-8 counts as one.
size_t Column(std::string_view line, size_t at) {
  size_t column = 1;
  for (size_t i = 0; i < at && i < line.size();) {
    size_t length = Utf8SequenceLength(line.substr(i));
    i += length == 0 ? 1 : length;
    ++column;
  }
  return column;
}

// A word of the message quoted back is cut at this many characters.
constexpr size_t kMaxQuoted = 40;

std::string TypeList() {
  std::string list;
  for (const CommitType& type : CommitTypes) {
    if (!list.empty()) list += ", ";
    list.append(type.Name);
  }
  return list;
}

std::string Layout(std::string_view type) {
  std::string layout = "请写成 \"";
  layout.append(type.empty() ? "feat" : type).append("(范围): 主题\"");
  return layout;
}

// The first character of `line` that may not be in a message: a byte that
// is not UTF-8, a control character (a tab only where `tab` allows it) or
// an invisible one. Adds the problem; returns whether there was one.
bool CheckCharacters(const CommittedLine& line, bool tab,
                     std::vector<MessageProblem>* problems) {
  std::string_view text = line.text;
  for (size_t at = 0; at < text.size();) {
    // Printable ASCII, most of most messages, needs no decoding.
    unsigned char byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x20 && byte < 0x7F) {
      ++at;
      continue;
    }
    size_t length = Utf8SequenceLength(text.substr(at));
    if (length == 0) {
      problems->push_back({line.number, Column(text, at),
                           "有不是 UTF-8 的字节, 请改用 UTF-8 编码"});
      return true;
    }
    char32_t c = DecodeUtf8(text.substr(at), length);
    if (c == '\t' && !tab) {
      problems->push_back(
          {line.number, Column(text, at), "标题中有制表符, 请改为空格"});
      return true;
    }
    if (c != '\t' && IsInvisible(c)) {
      char code[16];
      snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
      problems->push_back({line.number, Column(text, at),
                           std::string("有看不见的字符 ") + code + ", 请删除"});
      return true;
    }
    at += length;
  }
  return false;
}

// Says what keeps `line` (no header ReadHeader reads back) from being one.
void DiagnoseHeader(const CommittedLine& line,
                    std::vector<MessageProblem>* problems) {
  std::string_view text = line.text;
  auto say = [&](size_t at, std::string what) {
    problems->push_back({line.number, Column(text, at), std::move(what)});
  };
  size_t type_end = 0;
  while (type_end < text.size()) {
    char c = text[type_end];
    bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!word) break;
    ++type_end;
  }
  std::string_view type = text.substr(0, type_end);
  bool known = FindCommitType(type) != nullptr;
  if (type.empty()) {
    say(0, "标题应以类型开头, 类型是其中之一: " + TypeList());
  } else if (!known) {
    say(0, "\"" + CutToCharacters(type, kMaxQuoted) +
               "\" 不是可用的类型, 请改为其中之一: " + TypeList());
  }
  // The look-alikes, up to and with the first colon of either width: past
  // it, they are the subject's.
  size_t colon = text.find(':');
  size_t wide_colon = text.find("：");
  size_t region = std::min(colon, wide_colon);
  region = region == std::string_view::npos ? text.size() : region + 3;
  bool look_alike = false;
  for (size_t at = 0; at < region && at < text.size(); ++at) {
    for (const LookAlike& pair : kLookAlikes) {
      if (StartsWith(text.substr(at), pair.wide)) {
        say(at, std::string(pair.text));
        look_alike = true;
      }
    }
  }
  if (look_alike || type.empty()) return;
  std::string_view known_type = known ? type : std::string_view();
  size_t at = type_end;
  if (at < text.size() && text[at] == '(') {
    // The scope ends as ReadHeader ends it, else at its first ")".
    size_t close = ScopeEnd(text, at);
    if (close == std::string_view::npos) close = text.find(')', at);
    if (close == std::string_view::npos) {
      say(at, "范围缺少右括号 \")\", " + Layout(known_type));
      return;
    }
    std::string_view scope = text.substr(at + 1, close - at - 1);
    if (TrimSpace(scope).empty()) {
      say(at, "范围是空的, 请在括号中写上范围");
      return;
    }
    if (TrimSpace(scope) != scope) {
      say(at + 1, "范围两端有空白, 请删除");
      return;
    }
    at = close + 1;
  } else {
    say(at, "缺少范围, " + Layout(known_type));
    if (at >= text.size() || (text[at] != '!' && text[at] != ':')) return;
  }
  if (at < text.size() && text[at] == '!') ++at;
  if (at >= text.size() || text[at] != ':') {
    say(at, "缺少冒号, " + Layout(known_type));
    return;
  }
  std::string_view rest = text.substr(at + 1);
  if (TrimSpace(rest).empty()) {
    say(at, "主题是空的, 请在 \": \" 后写上主题");
    return;
  }
  if (rest[0] != ' ') {
    say(at + 1, "冒号后要有一个空格");
    return;
  }
  std::string_view subject = rest.substr(1);
  std::string_view trimmed = TrimSpace(subject);
  if (trimmed != subject) {
    if (trimmed.data() != subject.data()) {
      say(at + 2, "冒号后只能有一个空格");
    } else {
      say(at + 2 + trimmed.size(), "主题末尾有空白, 请删除");
    }
    return;
  }
  if (problems->empty()) say(0, "标题读不回来, " + Layout(known_type));
}

// A footer this program writes (`prefix`, "BREAKING CHANGE: " or
// "Closes fix "), started but not written as it writes it: its name, then
// a colon of either width or nothing at all.
void CheckFooter(const CommittedLine& line, std::string_view prefix,
                 std::string_view what, std::string_view example,
                 std::vector<MessageProblem>* problems) {
  std::string_view name = prefix;
  while (!name.empty() && (name.back() == ' ' || name.back() == ':')) {
    name.remove_suffix(1);
  }
  std::string_view text = line.text;
  if (!StartsWith(text, name)) return;
  std::string_view after = TrimSpace(text.substr(name.size()));
  bool started =
      after.empty() || StartsWith(after, ":") || StartsWith(after, "：");
  if (!started) return;
  if (StartsWith(text, prefix) &&
      !TrimSpace(text.substr(prefix.size())).empty()) {
    return;
  }
  problems->push_back(
      {line.number, 1,
       std::string(what) + ", 请写成 \"" + std::string(example) + "\""});
}

void CheckFooters(const CommittedLine& line,
                  std::vector<MessageProblem>* problems) {
  CheckFooter(line, kBreakingPrefix, "不兼容变更的写法不对",
              std::string(kBreakingPrefix) + "说明", problems);
  CheckFooter(line, kClosesPrefix, "关闭 issues 的写法不对",
              std::string(kClosesPrefix) + "#12", problems);
}

}  // namespace

bool IsGitsOwnMessage(std::string_view header) {
  for (std::string_view own : kGitsOwnHeaders) {
    if (StartsWith(header, own)) return true;
  }
  return false;
}

std::vector<MessageProblem> CheckMessage(
    const std::vector<CommittedLine>& lines) {
  std::vector<MessageProblem> problems;
  if (lines.empty()) return problems;
  // git's own forms keep their layout, but hide nothing either.
  if (IsGitsOwnMessage(lines[0].text)) {
    for (size_t i = 0; i < lines.size(); ++i) {
      CheckCharacters(lines[i], i > 0, &problems);
    }
    return problems;
  }
  const CommittedLine& header = lines[0];
  if (!CheckCharacters(header, false, &problems)) {
    std::optional<Header> read = ReadHeader(header.text);
    std::string again;
    if (read && !read->scope.empty()) {
      AppendHeader(read->type, read->scope, read->breaking, read->subject,
                   &again);
    }
    if (again != header.text) DiagnoseHeader(header, &problems);
  }
  if (lines.size() > 1 && !lines[1].text.empty()) {
    problems.push_back({lines[1].number, 1, "标题后要空一行"});
  }
  for (size_t i = 1; i < lines.size(); ++i) {
    if (CheckCharacters(lines[i], true, &problems)) continue;
    CheckFooters(lines[i], &problems);
  }
  int width = HeaderWidth(header.text);
  if (width > kHeaderColumns) {
    problems.push_back(
        {header.number, 0,
         "标题宽 " + std::to_string(width) + " 列(" +
             std::to_string(HeaderCharacters(header.text)) + " 个字符), 超过 " +
             std::to_string(kHeaderColumns) +
             " 列: 在 80 列的终端里 git log 一行放不下, 请缩短主题",
         true});
  }
  return problems;
}

std::vector<MessageProblem> CheckCommittedMessage(std::string_view message) {
  return CheckMessage(CommittedLines(message, GitsCleanup{}));
}

std::string ProblemLine(const MessageProblem& problem) {
  std::string line = "第 " + std::to_string(problem.line) + " 行";
  if (problem.column != 0) {
    line += "第 " + std::to_string(problem.column) + " 列";
  }
  line += ": ";
  if (problem.warning) line += "提示: ";
  return line + problem.text;
}

bool Holds(const std::vector<MessageProblem>& problems) {
  return std::none_of(problems.begin(), problems.end(),
                      [](const MessageProblem& p) { return !p.warning; });
}

std::string FooterProblem(std::string_view text) {
  std::vector<MessageProblem> problems;
  for (const CommittedLine& line : CommittedLines(text, std::nullopt)) {
    CheckFooters(line, &problems);
    if (!problems.empty()) return problems[0].text;
  }
  return "";
}

}  // namespace gitmsg
