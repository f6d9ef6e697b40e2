// Any argv ends in exactly one of: a parse, help, or an error whose message
// names the problem on its first line and then carries the usage text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  // substr clamps the count, so a text shorter than the prefix simply compares unequal.
  return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  // The size is compared first: for a text shorter than the suffix the subtraction would wrap and
  // substr would throw.
  return text.size() >= suffix.size() &&
         text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words;
  size_t start = 0;
  // Runs one past the last byte so that the final word is pushed too: "a", NUL, "b" gives two
  // words, a trailing NUL adds an empty one, and empty input gives a single empty word.
  for (size_t i = 0; i <= input.size(); ++i) {
    if (i == input.size() || input[i] == '\0') {
      words.push_back(input.substr(start, i - start));
      start = i + 1;
    }
  }
  // Views into `words`, which must not change from here on, or `args` and `head` would dangle.
  std::vector<std::string_view> args(words.begin(), words.end());
  const std::string usage = gitmsg::UsageText("prog");
  gitmsg::ParseResult result = gitmsg::ParseOptions(args, "prog");
  switch (result.outcome) {
    case gitmsg::ParseResult::kParsed:
      if (!result.message.empty()) abort();
      break;
    case gitmsg::ParseResult::kHelp:
      if (result.message != usage) abort();
      break;
    case gitmsg::ParseResult::kError: {
      const std::string& m = result.message;
      if (!EndsWith(m, "\n" + usage)) abort();
      if (!StartsWith(m, "bad flag syntax: -") &&
          !StartsWith(m, "flag provided but not defined: -") &&
          !StartsWith(m, "invalid boolean value \"")) {
        abort();
      }
      break;
    }
    default:
      abort();
  }
  // Words after the first non-option never matter.
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    // The first word that is empty, a lone "-", "--" or without a leading '-' stays as the last of
    // `head`; only what follows it is cut off. For "-x", "y", "-z" the second parse sees "-x", "y"
    // and must end as the first did.
    if (w.size() < 2 || w[0] != '-' || w == "--") {
      std::vector<std::string_view> head(args.begin(), args.begin() + i);
      head.push_back(w);
      gitmsg::ParseResult cut = gitmsg::ParseOptions(head, "prog");
      if (cut.outcome != result.outcome || cut.message != result.message ||
          cut.options.amend != result.options.amend ||
          cut.options.S != result.options.S ||
          cut.options.author != result.options.author) {
        abort();
      }
      break;
    }
  }
  return 0;
}
