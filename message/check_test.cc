#include "message/check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/commit_types.h"
#include "message/generate_commit.h"

namespace gitmsg {
namespace {

// "line:column:text" of each problem, "warning " before a warning's text.
std::vector<std::string> Problems(
    std::string_view file, std::optional<std::string_view> comment = {}) {
  std::vector<std::string> said;
  for (const MessageProblem& p : CheckMessage(CommittedLines(file, comment))) {
    said.push_back(std::to_string(p.line) + ":" + std::to_string(p.column) +
                   ":" + (p.warning ? "warning " : "") + p.text);
  }
  return said;
}

constexpr char kNoShape[] =
    "1:1:标题不是 \"类型(范围): 主题\" 的格式, 类型是其中之一: feat, fix, "
    "docs, style, refactor, perf, test, chore";

TEST(MessageCheckTest, SaysWhereTheMessageGoesWrong) {
  struct {
    const char* message;
    std::vector<std::string> problems;
  } const kCases[] = {
      // Laid out as this program lays them out.
      {"feat(api): 加登录", {}},
      {"fix(parser)!: 空输入\n\n正文\n\tcode\n\nBREAKING CHANGE: 旧接口删除\n\n"
       "Closes fix #12",
       {}},
      {"perf(a)b): x", {}},       // the scope ends at the ")" before ": "
      {"docs(（说明）): x", {}},  // full width inside the scope is its own
      {"feat(api): 支持（实验）：是", {}},  // and in the subject
      {"feat(api): x\n\nCloses #12", {}},   // a tracker's keyword, not ours
      {"feat(api): x\n\nBREAKING CHANGES are listed below", {}},
      // git's and its tools' own messages.
      {"Merge branch 'topic'", {}},
      {"Revert \"feat(api): x\"\n\nThis reverts commit 1234.", {}},
      {"Reapply \"feat(api): x\"", {}},
      {"fixup! feat(api): x", {}},
      {"squash! feat(api): x", {}},
      {"amend! feat(api): x\n\nfeat(api): y", {}},
      {"", {}},
      {"\n\n  \n", {}},
      // The input method's look-alikes, named where they are.
      {"feat（api）：加登录",
       {"1:5:\"（\" 是全角括号, 请改为半角的 \"(\"",
        "1:9:\"）\" 是全角括号, 请改为半角的 \")\"",
        "1:10:\"：\" 是全角冒号, 请改为半角的 \": \"(冒号后跟一个空格)"}},
      {"feat(api)！: x", {"1:10:\"！\" 是全角感叹号, 请改为半角的 \"!\""}},
      // The type.
      {"Feat(api): x",
       {"1:1:\"Feat\" 不是可用的类型, 最接近的是 \"feat\", 类型是其中之一: "
        "feat, fix, docs, style, refactor, perf, test, chore"}},
      {"wip: x",
       {"1:1:\"wip\" 不是可用的类型, 请改为其中之一: feat, fix, docs, "
        "style, refactor, perf, test, chore",
        "1:4:缺少范围, 请写成 \"类型(范围): 主题\""}},
      {"build: x",
       {"1:1:\"build\" 不是可用的类型, 最接近的是 \"chore\", 类型是其中之一: "
        "feat, fix, docs, style, refactor, perf, test, chore",
        "1:6:缺少范围, 请写成 \"类型(范围): 主题\""}},
      {"ci(deps): x",
       {"1:1:\"ci\" 不是可用的类型, 最接近的是 \"chore\", 类型是其中之一: "
        "feat, fix, docs, style, refactor, perf, test, chore"}},
      {"(api): x",
       {"1:1:标题应以类型开头, 类型是其中之一: feat, fix, docs, style, "
        "refactor, perf, test, chore"}},
      // No "type(scope): subject" at all: the shape, never a made-up type.
      {"添加登录", {kNoShape}},
      {"Update renovate.json", {kNoShape}},
      {"WIP stuff", {kNoShape}},
      {"v16.2.4", {kNoShape}},
      {"1.0.0-beta.7", {kNoShape}},
      {"#1 wip", {kNoShape}},
      // The scope, the colon, the space, the subject; a stray blank named
      // where it stands.
      {"feat: x", {"1:5:缺少范围, 请写成 \"feat(范围): 主题\""}},
      {"feat!: x", {"1:5:缺少范围, 请写成 \"feat(范围): 主题\""}},
      {"feat(api: x",
       {"1:5:范围缺少右括号 \")\", 请写成 \"feat(范围): 主题\""}},
      {"feat(): x", {"1:5:范围是空的, 请在括号中写上范围"}},
      {"feat( api ): x",
       {"1:6:范围前多了空白, 请删除", "1:10:范围后多了空白, 请删除"}},
      {"perf( a): x", {"1:6:范围前多了空白, 请删除"}},
      {"feat (api): x", {"1:5:类型后多了空白, 请删除"}},
      {"feat(api) : x", {"1:10:冒号前多了空白, 请删除"}},
      {"feat(api) x", {"1:10:缺少冒号, 请写成 \"feat(范围): 主题\""}},
      {"feat(api):x", {"1:11:冒号后要有一个空格"}},
      {"feat(api):  x", {"1:12:冒号后只能有一个空格"}},
      {"fix(a):  x", {"1:9:冒号后只能有一个空格"}},
      {"feat(api): x\u3000", {"1:13:主题末尾有空白, 请删除"}},
      {"feat(api):", {"1:10:主题是空的, 请在 \": \" 后写上主题"}},
      // Look-alike spaces after the colon.
      {"feat(api):\u00a0x",
       {"1:11:冒号后是不换行空格 (U+00A0), 请改为普通空格"}},
      {"feat(api):\u3000x", {"1:11:冒号后是全角空格 (U+3000), 请改为半角空格"}},
      // Every fault of a header in one round, in the order of the columns.
      {"build (x) :x\u200b",
       {"1:1:\"build\" 不是可用的类型, 最接近的是 \"chore\", 类型是其中之一: "
        "feat, fix, docs, style, refactor, perf, test, chore",
        "1:6:类型后多了空白, 请删除", "1:10:冒号前多了空白, 请删除",
        "1:12:冒号后要有一个空格", "1:13:有看不见的字符 U+200B, 请删除"}},
      {"fix（a）：b\u200b",
       {"1:4:\"（\" 是全角括号, 请改为半角的 \"(\"",
        "1:6:\"）\" 是全角括号, 请改为半角的 \")\"",
        "1:7:\"：\" 是全角冒号, 请改为半角的 \": \"(冒号后跟一个空格)",
        "1:9:有看不见的字符 U+200B, 请删除"}},
      // What git's clean-up removes is not a fault: trailing blanks.
      {"feat(api): x   \r\n\n\n\nbody  \n\n", {}},
      // The blank line after the header.
      {"feat(api): x\nbody", {"2:1:标题后要空一行"}},
      // Characters nobody sees.
      {"feat(api): \u200bx", {"1:12:有看不见的字符 U+200B, 请删除"}},
      {"feat(api):\tx", {"1:11:标题中有制表符, 请改为空格"}},
      {"feat(api): x\n\nbody \x1b[31mred",
       {"3:6:有看不见的字符 U+001B, 请删除"}},
      {"feat(api): \xff", {"1:12:有不是 UTF-8 的字节, 请改用 UTF-8 编码"}},
      // A joiner only inside an emoji sequence; a non-joiner nowhere; the
      // blanks that draw nothing.
      {"feat(api): \U0001F468\u200D\U0001F469 \u2764\uFE0F\u200D\U0001F525",
       {}},
      {"feat(api): a\u200Db", {"1:13:有看不见的字符 U+200D, 请删除"}},
      {"feat(api): x\u200C", {"1:13:有看不见的字符 U+200C, 请删除"}},
      {"feat(api): x\u2800y", {"1:13:有看不见的字符 U+2800, 请删除"}},
      {"feat(api): x\u034Fy", {"1:13:有看不见的字符 U+034F, 请删除"}},
      // Footers this program writes, started and not finished.
      {"feat(api): x\n\nBREAKING CHANGE:oops",
       {"3:1:不兼容变更的写法不对, 请写成 \"BREAKING CHANGE: 说明\""}},
      {"feat(api): x\n\nBREAKING CHANGE：旧接口",
       {"3:1:不兼容变更的写法不对, 请写成 \"BREAKING CHANGE: 说明\""}},
      {"feat(api): x\n\nBREAKING CHANGE",
       {"3:1:不兼容变更的写法不对, 请写成 \"BREAKING CHANGE: 说明\""}},
      {"feat(api): x\n\nCloses fix",
       {"3:1:关闭 issues 的写法不对, 请写成 \"Closes fix #12\""}},
      {"feat(api): x\n\nCloses fix: #3",
       {"3:1:关闭 issues 的写法不对, 请写成 \"Closes fix #12\""}},
      // The header's width: a warning, in columns and characters.
      {"feat(api): "
       "这是一个很长的标题这是一个很长的标题这是一个很长的标题用来测试",
       {"1:0:warning 标题宽 73 列(42 个字符), 超过 72 列: 在 80 列的终端里 "
        "git log 一行放不下, 请缩短主题"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Problems(c.message), c.problems) << c.message;
  }
}

TEST(MessageCheckTest, AHeaderOfSeventyTwoColumnsFits) {
  std::string header = "feat(api): " + std::string(61, 'x');
  EXPECT_EQ(HeaderWidth(header), 72);
  EXPECT_TRUE(Problems(header).empty());
  EXPECT_EQ(Problems(header + "x").size(), 1u);
  // Two columns for each wide character, one character for a family.
  EXPECT_EQ(HeaderWidth("中文"), 4);
  EXPECT_EQ(HeaderCharacters("中文\U0001F468\u200D\U0001F469"), 3u);
}

// What git's clean-up keeps: with its comment text, its comment lines and
// everything from its scissors line on are not the message.
TEST(MessageCheckTest, ReadsTheFileAsGitWillCommitIt) {
  const std::string block =
      "\n# Please enter the commit message for your changes.\n#\n"
      "# On branch main\n";
  const std::string scissors =
      "# ------------------------ >8 ------------------------\n"
      "# Do not modify or remove the line above.\n"
      "diff --git a/x b/x\n+feat（x）：\u200b\n";
  struct {
    std::string file;
    std::optional<std::string_view> comment;
    std::vector<std::string> problems;
  } const kCases[] = {
      {"feat(api): x\n" + block, "#", {}},
      {"feat(api): x\n" + block + scissors, "#", {}},
      {"feat(api): x\n\n; hint\n", ";", {}},
      // The comment lines counted, had git kept them (-m, -F).
      {"feat(api): x\n# note\n", std::nullopt, {"2:1:标题后要空一行"}},
      // A comment line between header and body goes; the blank stays.
      {"feat(api): x\n# note\nbody\n", "#", {"3:1:标题后要空一行"}},
      // The diff below the scissors is never read.
      {"feat(api): x\n\n" + scissors, "#", {}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Problems(c.file, c.comment), c.problems) << c.file;
  }
  std::vector<CommittedLine> lines =
      CommittedLines("\n\n# hint\nfeat(api): x  \n\n\n\nbody\n\n", "#");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].number, 4u);
  EXPECT_EQ(lines[0].text, "feat(api): x");
  EXPECT_EQ(lines[1].text, "");
  EXPECT_EQ(lines[2].number, 8u);
}

TEST(MessageCheckTest, TellsWhetherTheFileMayHoldGitsComments) {
  struct {
    const char* file;
    bool may;
  } const kCases[] = {
      {"feat(api): x\n", false},
      {"feat(api): x\n\n# Please enter\n#\n\n", true},
      {"feat(api): x\n\n; hint\n", true},
      {"feat(api): x\n\n中文\n", false},
      {"feat(api): x\n\n; ------------------------ >8 ------------------------"
       "\ndiff\n",
       true},
      {"", false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(MayHoldGitsComments(c.file), c.may) << c.file;
  }
  std::optional<Scissors> scissors = FindScissors(
      "x\n\n// ------------------------ >8 ------------------------\nd\n");
  ASSERT_TRUE(scissors.has_value());
  EXPECT_EQ(scissors->comment, "//");
  EXPECT_EQ(scissors->start, 3u);
}

// Every message laid out from answers the scope prompt takes passes.
TEST(MessageCheckTest, WhatTheQuestionsLayOutPasses) {
  const char* kScopes[] = {"api", "a)b",       "a)", "（说明）",
                           "a:b", "中文 范围", "a)!"};
  const char* kSubjects[] = {"x", "支持（实验）：是", "a): b", "#1 ！"};
  const std::optional<std::string> kBodies[] = {
      std::nullopt, "正文", "line\n\n\nafter blanks", "\tcode\n# not a comment",
      "Closes #1"};
  for (const CommitType& type : CommitTypes) {
    for (bool breaking : {false, true}) {
      for (const char* scope : kScopes) {
        ASSERT_TRUE(ScopeReadsBack(scope)) << scope;
        for (const char* subject : kSubjects) {
          for (const auto& body : kBodies) {
            Commit commit;
            commit.Type = type.Name;
            commit.Breaking = breaking;
            commit.Scope = scope;
            commit.Subject = subject;
            commit.Body = body;
            commit.BreakingChange = "旧接口\n删除";
            commit.Closes = "#12";
            std::string message = GenerateCommit(commit);
            EXPECT_EQ(Problems(message), std::vector<std::string>{}) << message;
          }
        }
      }
    }
  }
  for (const char* scope : {"a): b", "a)!: b"}) {
    EXPECT_FALSE(ScopeReadsBack(scope)) << scope;
  }
}

}  // namespace
}  // namespace gitmsg
