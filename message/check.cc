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
  char ascii;             // what it stands for
  std::string_view text;  // what is wrong and how to mend it
};
constexpr LookAlike kLookAlikes[] = {
    {"（", '(', "\"（\" 是全角括号, 请改为半角的 \"(\""},
    {"）", ')', "\"）\" 是全角括号, 请改为半角的 \")\""},
    {"：", ':', "\"：\" 是全角冒号, 请改为半角的 \": \"(冒号后跟一个空格)"},
    {"！", '!', "\"！\" 是全角感叹号, 请改为半角的 \"!\""},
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

// "<type>(范围): 主题" in quotes, laid out as the layout lays a header
// out, and the hint "请写成 ..." with it; "类型" stands for a type that is
// not the catalogue's.
std::string Shape(std::string_view type) {
  std::string example;
  AppendHeader(type.empty() ? "类型" : type, "范围", false, "主题", &example);
  return "\"" + example + "\"";
}
std::string Layout(std::string_view type) { return "请写成 " + Shape(type); }

// What an unknown type most likely meant, by meaning or by case: the
// catalogue's entry, or nullptr.
const CommitType* NearestType(std::string_view type) {
  struct Nearest {
    std::string_view word;
    CommitTypeIndex meant;
  };
  static constexpr Nearest kNearest[] = {
      {"build", kChoreType},      {"ci", kChoreType},
      {"deps", kChoreType},       {"release", kChoreType},
      {"feature", kFeatType},     {"features", kFeatType},
      {"add", kFeatType},         {"bugfix", kFixType},
      {"hotfix", kFixType},       {"bug", kFixType},
      {"doc", kDocsType},         {"tests", kTestType},
      {"performance", kPerfType}, {"format", kStyleType},
      {"lint", kStyleType},       {"refactoring", kRefactorType},
  };
  std::string lower(type);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (const CommitType* same = FindCommitType(lower)) return same;
  for (const Nearest& nearest : kNearest) {
    if (nearest.word == lower) return &CommitTypes[nearest.meant];
  }
  return nullptr;
}

// The characters of `line` that may not be in a message: a byte that is
// not UTF-8, a control character (a tab only where `tab` allows it), an
// invisible one (a zero-width joiner only inside an emoji sequence, an
// emoji on both sides). Adds a problem for each of the first
// kMaxCharacterProblems; returns whether there was one.
constexpr size_t kMaxCharacterProblems = 10;
bool CheckCharacters(const CommittedLine& line, bool tab,
                     std::vector<MessageProblem>* problems) {
  std::string_view text = line.text;
  size_t found = 0;
  auto say = [&](size_t at, std::string what) {
    if (found++ < kMaxCharacterProblems) {
      problems->push_back({line.number, Column(text, at), std::move(what)});
    }
  };
  for (size_t at = 0; at < text.size();) {
    // Printable ASCII, most of most messages, needs no decoding.
    unsigned char byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x20 && byte < 0x7F) {
      ++at;
      continue;
    }
    size_t length = Utf8SequenceLength(text.substr(at));
    if (length == 0) {
      say(at, "有不是 UTF-8 的字节, 请改用 UTF-8 编码");
      ++at;
      continue;
    }
    char32_t c = DecodeUtf8(text.substr(at), length);
    if (c == '\t' && !tab) {
      say(at, "标题中有制表符, 请改为空格");
    } else if ((c == 0x200D && !JoinsEmoji(text, at)) ||
               (c != '\t' && IsInvisible(c))) {
      char code[16];
      snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
      say(at, std::string("有看不见的字符 ") + code + ", 请删除");
    }
    at += length;
  }
  return found > 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Says what keeps `line` (no header ReadHeader reads back) from being one:
// every fault of its shape, each where it is.
void DiagnoseHeader(const CommittedLine& line,
                    std::vector<MessageProblem>* problems) {
  const std::string_view text = line.text;
  // The look-alikes, up to and with the first colon of either width (past
  // it, they are the subject's), named; then read as the ASCII they stand
  // for. Each is one character either way, so columns stay.
  size_t colon_at = std::min(text.find(':'), text.find("："));
  size_t region =
      colon_at == std::string_view::npos ? text.size() : colon_at + 3;
  std::string plain;
  bool wide_colon = false;
  for (size_t at = 0; at < text.size();) {
    const LookAlike* wide = nullptr;
    for (const LookAlike& pair : kLookAlikes) {
      if (at < region && StartsWith(text.substr(at), pair.wide)) wide = &pair;
    }
    if (wide == nullptr) {
      plain += text[at++];
      continue;
    }
    problems->push_back(
        {line.number, Column(text, at), std::string(wide->text)});
    plain += wide->ascii;
    wide_colon = wide_colon || wide->ascii == ':';
    at += wide->wide.size();
  }
  const std::string_view header = plain;
  auto say = [&](size_t at, std::string what) {
    problems->push_back({line.number, Column(header, at), std::move(what)});
  };
  size_t type_end = 0;
  while (type_end < header.size()) {
    char c = header[type_end];
    bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!word) break;
    ++type_end;
  }
  std::string_view type = header.substr(0, type_end);
  size_t at = type_end;
  while (at < header.size() && IsBlank(header[at])) ++at;
  bool shaped = at < header.size() &&
                (header[at] == '(' || header[at] == ':' || header[at] == '!');
  if (!shaped) {
    // Not "type(scope): subject" at all (a sentence, a version number):
    // no type to blame, only the shape.
    say(0, "标题不是 " + Shape("") + " 的格式, 类型是其中之一: " + TypeList());
    return;
  }
  const CommitType* known = FindCommitType(type);
  if (type.empty()) {
    say(0, "标题应以类型开头, 类型是其中之一: " + TypeList());
  } else if (known == nullptr) {
    std::string what =
        "\"" + CutToCharacters(type, kMaxQuoted) + "\" 不是可用的类型, ";
    if (const CommitType* nearest = NearestType(type)) {
      what += "最接近的是 \"" + std::string(nearest->Name) + "\", 类型是";
    } else {
      what += "请改为";
    }
    say(0, what + "其中之一: " + TypeList());
  }
  std::string_view shown_type = known != nullptr ? type : std::string_view();
  if (at > type_end) say(type_end, "类型后多了空白, 请删除");
  if (header[at] == '(') {
    // The scope ends as ReadHeader ends it, else at its first ")".
    size_t close = ScopeEnd(header, at);
    if (close == std::string_view::npos) close = header.find(')', at);
    if (close == std::string_view::npos) {
      say(at, "范围缺少右括号 \")\", " + Layout(shown_type));
      return;
    }
    std::string_view scope = header.substr(at + 1, close - at - 1);
    std::string_view trimmed = TrimSpace(scope);
    if (trimmed.empty()) {
      say(at, "范围是空的, 请在括号中写上范围");
    } else {
      if (trimmed.data() != scope.data()) say(at + 1, "范围前多了空白, 请删除");
      size_t trimmed_end =
          static_cast<size_t>(trimmed.data() - header.data()) + trimmed.size();
      if (trimmed_end != close) say(trimmed_end, "范围后多了空白, 请删除");
    }
    at = close + 1;
  } else {
    say(at, "缺少范围, " + Layout(shown_type));
  }
  if (at < header.size() && header[at] == '!') ++at;
  size_t blanks = at;
  while (at < header.size() && IsBlank(header[at])) ++at;
  if (at >= header.size() || header[at] != ':') {
    say(blanks, "缺少冒号, " + Layout(shown_type));
    return;
  }
  if (at > blanks) say(blanks, "冒号前多了空白, 请删除");
  std::string_view rest = header.substr(at + 1);
  if (TrimSpace(rest).empty()) {
    say(at, "主题是空的, 请在 \": \" 后写上主题");
    return;
  }
  // Blanks an input method types after a colon, that look like a space.
  if (StartsWith(rest, "\u3000")) {
    say(at + 1, "冒号后是全角空格 (U+3000), 请改为半角空格");
    return;
  }
  if (StartsWith(rest, "\u00A0")) {
    say(at + 1, "冒号后是不换行空格 (U+00A0), 请改为普通空格");
    return;
  }
  // The one space (a wide colon's look-alike text already asks for it; a
  // tab is said as a character).
  size_t subject_at = at + 1;
  if (rest[0] == ' ') {
    ++subject_at;
  } else if (!wide_colon && rest[0] != '\t') {
    say(at + 1, "冒号后要有一个空格");
  }
  std::string_view subject = header.substr(subject_at);
  std::string_view trimmed = TrimSpace(subject);
  if (rest[0] == ' ' && trimmed.data() != subject.data()) {
    say(subject_at, "冒号后只能有一个空格");
  }
  if (trimmed.data() + trimmed.size() != subject.data() + subject.size()) {
    say(static_cast<size_t>(trimmed.data() - header.data()) + trimmed.size(),
        "主题末尾有空白, 请删除");
  }
  if (problems->empty()) say(0, "标题读不回来, " + Layout(shown_type));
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
  // A header's characters and its shape are both said: one round mends
  // every fault.
  const CommittedLine& header = lines[0];
  CheckCharacters(header, false, &problems);
  std::optional<Header> read = ReadHeader(header.text);
  std::string again;
  if (read && !read->scope.empty()) {
    AppendHeader(read->type, read->scope, read->breaking, read->subject,
                 &again);
  }
  if (again != header.text) DiagnoseHeader(header, &problems);
  std::stable_sort(problems.begin(), problems.end(),
                   [](const MessageProblem& a, const MessageProblem& b) {
                     return a.column < b.column;
                   });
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
