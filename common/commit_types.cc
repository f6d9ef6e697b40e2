/*
 * Defines the catalogue and a linear search of it; the pointers returned refer to static storage
 * and stay valid.
 */
#include "common/commit_types.h"

namespace gitmsg {

const CommitType CommitTypes[kCommitTypeCount] = {
    {"feat", "新的功能"},  {"fix", "修补错误"},      {"docs", "文档修改"},
    {"style", "格式变化"}, {"refactor", "重构代码"}, {"perf", "性能提高"},
    {"test", "测试用例"},  {"chore", "构建变动"},
};

// A count changed without moving kChoreType stops the build.
static_assert(kChoreType + 1 == kCommitTypeCount, "an index for each entry");

const CommitType* FindCommitType(std::string_view name) {
  for (const CommitType& type : CommitTypes) {
    if (type.Name == name) return &type;
  }
  return nullptr;
}

}  // namespace gitmsg
