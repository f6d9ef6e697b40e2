// What the program prints, as a user sees it: the list of types and the
// prompts. Tests compare against these, so a changed byte shows up.
#ifndef GIT_MSG_TESTS_SCREEN_TEXT_H_
#define GIT_MSG_TESTS_SCREEN_TEXT_H_

#include <string>

namespace gitmsg_test {

inline constexpr char kList[] =
    "[1] feat:\t新的功能\n"
    "[2] fix:\t修补错误\n"
    "[3] docs:\t文档修改\n"
    "[4] style:\t格式变化\n"
    "[5] refactor:\t重构代码\n"
    "[6] perf:\t性能提高\n"
    "[7] test:\t测试用例\n"
    "[8] chore:\t构建变动\n";
inline constexpr char kTypePrompt[] = "选择或输入一个提交类型(必填): ";
inline constexpr char kScopePrompt[] = "说明本次提交的影响范围(必填): ";
inline constexpr char kSubjectPrompt[] = "对本次提交进行简短描述(必填): ";
inline constexpr char kBodyPrompt[] = "对本次提交进行完整描述(选填): ";
inline constexpr char kBreakingPrompt[] =
    "如果当前代码版本与上一版本不兼容, "
    "对变动、变动的理由及迁移的方法进行描述(选填): ";
inline constexpr char kClosesPrompt[] =
    "如果本次提交针对某个issue, 列出关闭的issues(选填): ";

// A part of each prompt found in no other row: what a test waits for on a
// screen, where the whole prompt may be wrapped.
inline constexpr char kTypeMark[] = "提交类型";
inline constexpr char kScopeMark[] = "影响范围";
inline constexpr char kSubjectMark[] = "简短描述";
inline constexpr char kBodyMark[] = "完整描述";
inline constexpr char kBreakingMark[] = "不兼容";
inline constexpr char kClosesMark[] = "列出关闭的issues";

// The usage text, for the program started as `program`.
inline std::string UsageText(const std::string& program) {
  return "Usage of " + program +
         ":\n"
         "  -S\t对commit进行签名\n"
         "  -amend\n    \t覆盖上次提交信息\n"
         "  -author\n    \t关于本软件开发者\n";
}

}  // namespace gitmsg_test

#endif  // GIT_MSG_TESTS_SCREEN_TEXT_H_
