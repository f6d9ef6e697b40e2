#include "questionnaire/type_choice.h"

namespace gitmsg {
namespace {

// Returns the catalogue number that `answer` spells as a decimal integer, or
// 0 when it is no integer or lies outside 1..8. Works on the digits alone, so
// numbers of any length are safe.
size_t NumberOf(std::string_view answer) {
  bool negative = false;
  if (!answer.empty() && (answer[0] == '+' || answer[0] == '-')) {
    negative = answer[0] == '-';
    answer.remove_prefix(1);
  }
  if (answer.empty()) return 0;
  for (char c : answer) {
    if (c < '0' || c > '9') return 0;
  }
  while (answer.size() > 1 && answer[0] == '0') answer.remove_prefix(1);
  if (negative || answer.size() != 1) return 0;
  size_t n = static_cast<size_t>(answer[0] - '0');
  return n <= kCommitTypeCount ? n : 0;
}

}  // namespace

const CommitType* ChooseType(std::string_view answer) {
  if (size_t n = NumberOf(answer)) return &CommitTypes[n - 1];
  return FindCommitType(answer);
}

TypeChoice ChooseMarkedType(std::string_view answer, bool marks) {
  TypeChoice choice;
  if (marks && !answer.empty() && answer.back() == '!') {
    answer.remove_suffix(1);
    choice.breaking = true;
  }
  choice.type = ChooseType(answer);
  if (choice.type == nullptr) choice.breaking = false;
  return choice;
}

}  // namespace gitmsg
