#include "app/options.h"

#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace gitmsg {
namespace {

struct OptionInfo {
  std::string_view name;
  std::string_view usage;
  bool Options::*field;
};

// In the order they are registered; the usage text sorts them by name.
constexpr OptionInfo kOptions[] = {
    {"amend", "覆盖上次提交信息", &Options::amend},
    {"S", "对commit进行签名", &Options::S},
    {"author", "关于本软件开发者", &Options::author},
};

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

// Returns the length of the valid UTF-8 sequence at the start of `text`, or 0
// when it does not start with one (overlong forms, surrogates and values past
// U+10FFFF are not valid).
size_t Utf8SequenceLength(std::string_view text) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  size_t length;
  unsigned char min2 = 0x80, max2 = 0xBF;  // allowed range of the 2nd byte
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) min2 = 0xA0;
    if (lead == 0xED) max2 = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) min2 = 0x90;
    if (lead == 0xF4) max2 = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < min2 || byte(1) > max2) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

// Returns `value` in double quotes, with quote, backslash and control
// characters escaped and bytes outside valid UTF-8 written as \xNN.
std::string Quote(std::string_view value) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string quoted = "\"";
  while (!value.empty()) {
    unsigned char c = static_cast<unsigned char>(value[0]);
    size_t length = Utf8SequenceLength(value);
    if (length > 1) {
      quoted.append(value.substr(0, length));
      value.remove_prefix(length);
      continue;
    }
    value.remove_prefix(1);
    switch (c) {
      case '"':
        quoted += "\\\"";
        continue;
      case '\\':
        quoted += "\\\\";
        continue;
      case '\a':
        quoted += "\\a";
        continue;
      case '\b':
        quoted += "\\b";
        continue;
      case '\f':
        quoted += "\\f";
        continue;
      case '\n':
        quoted += "\\n";
        continue;
      case '\r':
        quoted += "\\r";
        continue;
      case '\t':
        quoted += "\\t";
        continue;
      case '\v':
        quoted += "\\v";
        continue;
    }
    if (length == 1 && c >= 0x20 && c != 0x7F) {
      quoted += static_cast<char>(c);
    } else {
      quoted.append("\\x").append(1, kHex[c >> 4]).append(1, kHex[c & 0xF]);
    }
  }
  quoted += '"';
  return quoted;
}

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
  std::sort(sorted.begin(), sorted.end(),
            [](const OptionInfo* a, const OptionInfo* b) {
              return a->name < b->name;
            });
  std::string text = "Usage of ";
  text.append(program).append(":\n");
  for (const OptionInfo* option : sorted) {
    text.append("  -").append(option->name);
    text.append(option->name.size() == 1 ? "\t" : "\n    \t");
    text.append(option->usage).append("\n");
  }
  return text;
}

ParseResult ParseOptions(const std::vector<std::string_view>& args,
                         std::string_view program) {
  ParseResult result;
  for (std::string_view word : args) {
    if (word.size() < 2 || word[0] != '-' || word == "--") break;
    size_t hyphens = word[1] == '-' ? 2 : 1;
    std::string_view name = word.substr(hyphens);
    if (name.empty() || name[0] == '-' || name[0] == '=') {
      return Failure("bad flag syntax: " + std::string(word), program);
    }
    std::string_view value;
    bool has_value = false;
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
    result.options.*(option->field) = on;
  }
  return result;
}

Options ParseOptionsOrExit(int argc, char** argv) {
  std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  ParseResult result = ParseOptions(args, argc > 0 ? argv[0] : "git-msg");
  if (result.outcome == ParseResult::kParsed) return result.options;
  const std::string& message = result.message;
  for (size_t done = 0; done < message.size();) {
    ssize_t n =
        write(STDERR_FILENO, message.data() + done, message.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  std::exit(result.outcome == ParseResult::kHelp ? 0 : 2);
}

}  // namespace gitmsg
