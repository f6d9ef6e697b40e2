// The command line: three boolean options, help and option errors.
#ifndef GIT_MSG_APP_OPTIONS_H_
#define GIT_MSG_APP_OPTIONS_H_

#include <string>
#include <string_view>
#include <vector>

namespace gitmsg {

struct Options {
  bool amend = false;   // git replaces the previous commit
  bool S = false;       // git signs the commit
  bool author = false;  // show the about screen instead of committing
};

struct ParseResult {
  enum Outcome { kParsed, kHelp, kError };
  Outcome outcome = kParsed;
  Options options;  // meaningful when kParsed
  // For kHelp and kError: everything to print on standard error, usage
  // text included.
  std::string message;
};

// Parses `args` (argv[1] onward). An option is "-name" or "--name", true when
// given alone, or "-name=value" with value 1/t/T/TRUE/true/True or
// 0/f/F/FALSE/false/False. Parsing stops at the first word that does not
// start with '-', at a lone "-", and after "--"; later words are ignored.
// `program` is argv[0], named in the usage text.
ParseResult ParseOptions(const std::vector<std::string_view>& args,
                         std::string_view program);

// Returns the usage text: "Usage of <program>:" and one entry per option.
std::string UsageText(std::string_view program);

}  // namespace gitmsg

#endif  // GIT_MSG_APP_OPTIONS_H_
