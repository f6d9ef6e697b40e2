/*
 * Turns the command-line words into option values, or into a message that ends with the usage
 * text. One table ties each option's name and usage line to the Options member it sets, and both
 * the parser and the usage text read it. Words are taken left to right until one that is no
 * option, a request for help or an error. Nothing is printed here: the outcome tells the caller
 * what the result holds.
 */
#include "app/options.h"

#include <algorithm>

#include "common/quote.h"

namespace gitmsg {
namespace {

struct OptionInfo {
  std::string_view name;
  std::string_view usage;
  // The parser writes through this pointer to member, so a new option needs a bool in Options and
  // a row in the table, but no new branch.
  bool Options::*field;
};

// In the order they are registered; the usage text sorts them by name.
constexpr OptionInfo kOptions[] = {
    {"amend", "覆盖上次提交信息", &Options::amend},
    {"S", "对commit进行签名", &Options::S},
    {"author", "关于本软件开发者", &Options::author},
};

// Words match exactly, case included, so "tRUE" and an empty value are refused; `*result` is then
// left as it was.
bool ParseBool(std::string_view value, bool* result) {
  static constexpr std::string_view kTrue[] = {"1",    "t",    "T",
                                               "TRUE", "true", "True"};
  static constexpr std::string_view kFalse[] = {"0",     "f",     "F",
                                                "FALSE", "false", "False"};
  for (std::string_view word : kTrue) {
    if (value == word) {
      *result = true;
      return true;
    }
  }
  for (std::string_view word : kFalse) {
    if (value == word) {
      *result = false;
      return true;
    }
  }
  return false;
}

// Starts from a fresh result, so options set by earlier words are not carried into an error.
ParseResult Failure(std::string text, std::string_view program) {
  ParseResult result;
  result.outcome = ParseResult::kError;
  result.message = std::move(text);
  result.message.append("\n").append(UsageText(program));
  return result;
}

}  // namespace

std::string UsageText(std::string_view program) {
  std::vector<const OptionInfo*> sorted;
  for (const OptionInfo& option : kOptions) sorted.push_back(&option);
  // Names compare by byte, which puts capitals first: S, amend, author.
  std::sort(sorted.begin(), sorted.end(),
            [](const OptionInfo* a, const OptionInfo* b) {
              return a->name < b->name;
            });
  std::string text = "Usage of ";
  text.append(program).append(":\n");
  for (const OptionInfo* option : sorted) {
    text.append("  -").append(option->name);
    // A one-letter name shares its row with its usage; a longer one has it on the next row,
    // indented.
    text.append(option->name.size() == 1 ? "\t" : "\n    \t");
    text.append(option->usage).append("\n");
  }
  return text;
}

ParseResult ParseOptions(const std::vector<std::string_view>& args,
                         std::string_view program) {
  ParseResult result;
  for (std::string_view word : args) {
    // The size test covers "" and "-" and keeps word[1] below in range.
    if (word.size() < 2 || word[0] != '-' || word == "--") break;
    size_t hyphens = word[1] == '-' ? 2 : 1;
    std::string_view name = word.substr(hyphens);
    // At most two hyphens are taken off, so "---S" leaves "-S" and is refused here.
    if (name.empty() || name[0] == '-' || name[0] == '=') {
      return Failure("bad flag syntax: " + std::string(word), program);
    }
    std::string_view value;
    bool has_value = false;
    // Only the first '=' splits the word. "-amend=" has a value, an empty one, and fails below,
    // where "-amend" alone means true; hence `has_value`.
    if (size_t equals = name.find('='); equals != std::string_view::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
      has_value = true;
    }
    const OptionInfo* option = nullptr;
    for (const OptionInfo& candidate : kOptions) {
      if (candidate.name == name) option = &candidate;
    }
    if (option == nullptr) {
      // Help is not in the table, and a value given to it is not looked at: "-help=1" still asks
      // for help.
      if (name == "h" || name == "help") {
        result.outcome = ParseResult::kHelp;
        result.message = UsageText(program);
        return result;
      }
      return Failure("flag provided but not defined: -" + std::string(name),
                     program);
    }
    bool on = true;
    if (has_value && !ParseBool(value, &on)) {
      return Failure("invalid boolean value " + Quote(value) + " for -" +
                         std::string(name) + ": parse error",
                     program);
    }
    // A repeated option overwrites the earlier setting, so "-S -S=f" leaves S false.
    result.options.*(option->field) = on;
  }
  return result;
}

}  // namespace gitmsg
