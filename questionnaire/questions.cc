/*
 * Puts questions to an AnswerSource and turns each reading into a trimmed answer or none. Most of
 * the Input functions pack what an editor may use into a Suggestions and hand it to AskRequired or
 * AskOptional; InputType runs its own loop, because its answer must also name a type. All reading
 * goes through Ask. Each question looks at in.stop() before it prints, so a stopped source gets
 * neither list nor prompt.
 */
#include "questionnaire/questions.h"

#include <string_view>

#include "common/quote.h"
#include "common/trim.h"
#include "common/unicode.h"

namespace gitmsg {
namespace {

constexpr std::string_view kTypePrompt = "选择或输入一个提交类型(必填): ";
constexpr std::string_view kScopePrompt = "说明本次提交的影响范围(必填): ";
constexpr std::string_view kSubjectPrompt = "对本次提交进行简短描述(必填): ";
constexpr std::string_view kBodyPrompt = "对本次提交进行完整描述(选填): ";
constexpr std::string_view kBreakingChangePrompt =
    "如果当前代码版本与上一版本不兼容, "
    "对变动、变动的理由及迁移的方法进行描述(选填): ";
// A wrong answer is quoted back cut at this many characters.
constexpr size_t kMaxQuotedAnswer = 40;
constexpr std::string_view kClosesPrompt =
    "如果本次提交针对某个issue, 列出关闭的issues(选填): ";

// Prints `prompt`, reads one answer into *answer and follows it with an empty
// line. Returns false iff input had ended.
bool Ask(std::string_view prompt, AnswerSource& in, std::ostream& out,
         std::string* answer, const Suggestions& suggestions = {}) {
  Reading read = in.ReadAnswer(prompt, suggestions, out);
  // Emptied before the reading is looked at: callers that loop reuse one string, and a reading
  // that is no answer must not leave the last round's text in it.
  answer->clear();
  if (read.kind == Reading::kAnswer) *answer = std::move(read.line);
  // Trimming comes before the callers test for an empty answer, so a line of blanks counts as
  // none.
  TrimSpaceInPlace(answer);
  // Interrupted, the program is about to end: the line stays as it was.
  if (read.kind != Reading::kInterrupted) NewLine(out);
  // False for an interrupted reading as well as for ended input; a required question gives up on
  // both.
  return read.kind == Reading::kAnswer;
}

// Asks until the trimmed text is not empty: a blank line brings the prompt again, then "  parser
// " returns "parser".
std::optional<std::string> AskRequired(std::string_view prompt,
                                       AnswerSource& in, std::ostream& out,
                                       const Suggestions& suggestions = {}) {
  std::string answer;
  for (;;) {
    // Looked at in every round, so that a stop that comes after a blank answer ends the loop
    // before another prompt.
    if (in.stop()) return std::nullopt;
    if (!Ask(prompt, in, out, &answer, suggestions)) return std::nullopt;
    if (!answer.empty()) return answer;
  }
}

std::optional<std::string> AskOptional(std::string_view prompt,
                                       AnswerSource& in, std::ostream& out,
                                       const Suggestions& suggestions = {}) {
  // Once the person ended input, the rest is left out without a prompt.
  if (in.stop()) return std::nullopt;
  std::string answer;
  // The result can be ignored: when no answer came, Ask leaves the string empty, which is absent
  // here just as a blank line is.
  Ask(prompt, in, out, &answer, suggestions);
  if (answer.empty()) return std::nullopt;
  return answer;
}

// What an editor offers where an answer may span lines: the body and the
// breaking change, which are paragraphs of the message.
Suggestions MultiLine(const Fill& fill, const Check& check,
                      const Taken& taken) {
  Suggestions suggestions;
  suggestions.multi_line = true;
  suggestions.fill = fill;
  suggestions.check = check;
  suggestions.taken = taken;
  return suggestions;
}

}  // namespace

void NewLine(std::ostream& out) { out << '\n'; }

// Each round prints the list, asks once and returns if the answer names a type. A blank or unknown
// answer starts the next round; ended input, an interruption or a stop gives nullptr.
const CommitType* InputType(AnswerSource& in, std::ostream& out,
                            const Fill& fill, bool* breaking,
                            const std::function<bool()>& stop_when) {
  Suggestions names;
  names.fill = fill;
  names.stop_when = stop_when;
  for (const CommitType& type : CommitTypes) {
    names.completions.emplace_back(type.Name);
  }
  std::string answer;
  for (;;) {
    if (in.stop()) return nullptr;
    for (size_t i = 0; i < kCommitTypeCount; ++i) {
      const CommitType& type = CommitTypes[i];
      // Numbers start at 1 while the index starts at 0, matching the range named in the message
      // for a wrong answer.
      out << '[' << i + 1 << "] " << type.Name << ":\t" << type.Description
          << '\n';
    }
    if (!Ask(kTypePrompt, in, out, &answer, names)) return nullptr;
    // A marked type is accepted only if the caller passed somewhere to report the mark; otherwise
    // it would be lost without notice.
    TypeChoice choice =
        ChooseMarkedType(answer, breaking != nullptr && in.edits());
    if (choice.type != nullptr) {
      // Written only once a type is found: on nullptr the caller's value is untouched.
      if (breaking != nullptr) *breaking = choice.breaking;
      return choice.type;
    }
    // At a terminal, a word of why before the list comes again.
    if (in.edits() && !answer.empty()) {
      // Cut before quoting, so the limit counts characters of the answer itself.
      out << Quote(CutToCharacters(answer, kMaxQuotedAnswer))
          << " 不是可用的类型, 请输入 1 到 " << kCommitTypeCount
          << " 的编号或类型的名字\n";
    }
  }
}

// Only emptiness is checked here. The refusal and the column mark travel in the suggestions, so
// they take effect only as far as the source applies them.
std::optional<std::string> InputScope(AnswerSource& in, std::ostream& out,
                                      const LaterOffers& scopes,
                                      const Fill& fill, const Check& refuse,
                                      std::optional<int> mark_past,
                                      const std::function<bool()>& stop_when) {
  Suggestions suggestions;
  suggestions.fill = fill;
  suggestions.stop_when = stop_when;
  suggestions.later = scopes;
  suggestions.refuse = refuse;
  suggestions.mark_past = mark_past;
  return AskRequired(kScopePrompt, in, out, suggestions);
}

std::optional<std::string> InputSubject(AnswerSource& in, std::ostream& out,
                                        const Fill& fill,
                                        std::optional<int> mark_past) {
  Suggestions suggestions;
  suggestions.fill = fill;
  suggestions.mark_past = mark_past;
  return AskRequired(kSubjectPrompt, in, out, suggestions);
}

std::optional<std::string> InputBody(AnswerSource& in, std::ostream& out,
                                     const Fill& fill, const Check& check,
                                     const Taken& taken) {
  return AskOptional(kBodyPrompt, in, out, MultiLine(fill, check, taken));
}

std::optional<std::string> InputBreakingChange(AnswerSource& in,
                                               std::ostream& out,
                                               const Fill& fill,
                                               const Check& check,
                                               const Taken& taken) {
  return AskOptional(kBreakingChangePrompt, in, out,
                     MultiLine(fill, check, taken));
}

std::optional<std::string> InputCloses(AnswerSource& in, std::ostream& out,
                                       const std::vector<std::string>& offers,
                                       const Fill& fill) {
  Suggestions suggestions;
  suggestions.fill = fill;
  // Offers go into the history and not into the fill, so an empty answer stays empty and closes
  // nothing.
  suggestions.history = offers;
  return AskOptional(kClosesPrompt, in, out, suggestions);
}

}  // namespace gitmsg
