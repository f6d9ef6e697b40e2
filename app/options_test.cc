/*
 * Runs command lines through ParseOptions and compares the options set, or the whole message, with
 * what is expected. The tests share one expected usage text and one helper that turns words into
 * the views the parser takes. Both use the same program name, which has to agree because the usage
 * text contains it. The error table also pins down how Quote shows control characters, malformed
 * UTF-8 and invisible characters within a message.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/screen_text.h"

namespace gitmsg {
namespace {

const std::string kUsage = gitmsg_test::UsageText("./git-msg");

// The views point into `words`, which outlives the call; the result keeps its message in a string
// of its own.
ParseResult Parse(const std::vector<std::string>& words) {
  std::vector<std::string_view> args(words.begin(), words.end());
  return ParseOptions(args, "./git-msg");
}

TEST(OptionsTest, UsageTextSortsByNameAndIndentsLongNames) {
  EXPECT_EQ(UsageText("./git-msg"), kUsage);
}

// The rows also fix the order of effects: the last setting of an option wins, and options after
// the stopping word change nothing, so "-amend x -S" sets amend alone.
TEST(OptionsTest, ParsesFlagsUntilTheFirstNonOption) {
  struct {
    std::vector<std::string> args;
    bool amend, sign, author;
  } const kCases[] = {
      {{}, false, false, false},
      {{"-amend"}, true, false, false},
      {{"--amend"}, true, false, false},
      {{"--S"}, false, true, false},
      {{"-amend", "-S"}, true, true, false},
      {{"-author", "-S", "-amend"}, true, true, true},
      {{"-author=false"}, false, false, false},
      {{"-S=0"}, false, false, false},
      {{"-S=1"}, false, true, false},
      {{"-S=t", "-amend=T"}, true, true, false},
      {{"-S=TRUE", "-amend=True", "-author=true"}, true, true, true},
      {{"-S", "-S=f"}, false, false, false},
      {{"-S=F", "-S=FALSE", "-S=False", "-S"}, false, true, false},
      {{"-S=false", "-S"}, false, true, false},
      {{"commit", "-S"}, false, false, false},
      {{"-amend", "x", "-S"}, true, false, false},
      {{"-", "-S"}, false, false, false},
      {{"--", "-S"}, false, false, false},
      {{"-amend", "--", "--nope"}, true, false, false},
      {{"-S", "false"}, false, true, false},  // a value needs '='
      {{""}, false, false, false},
  };
  for (const auto& c : kCases) {
    // Brackets keep the words apart in a failure message and make an empty one visible: {""}
    // prints "[]", no words at all print nothing.
    std::string words;
    for (const std::string& w : c.args) words += "[" + w + "]";
    ParseResult result = Parse(c.args);
    // Options mean something only when parsing succeeded, so a failure here ends the test before
    // they are compared.
    ASSERT_EQ(result.outcome, ParseResult::kParsed) << words;
    EXPECT_EQ(result.options.amend, c.amend) << words;
    EXPECT_EQ(result.options.S, c.sign) << words;
    EXPECT_EQ(result.options.author, c.author) << words;
  }
}

TEST(OptionsTest, HelpPrintsTheUsageTextOnly) {
  for (const char* word : {"-h", "--h", "-help", "--help", "-help=1"}) {
    // "-S" shows that help wins over options already read, and "--nope" that parsing stops at the
    // help word: reaching it would turn the outcome into an error.
    ParseResult result = Parse({"-S", word, "--nope"});
    EXPECT_EQ(result.outcome, ParseResult::kHelp) << word;
    EXPECT_EQ(result.message, kUsage) << word;
  }
}

TEST(OptionsTest, ErrorsNameTheProblemBeforeTheUsageText) {
  struct {
    // The row with a NUL gives its length, 7 (three characters of "-S=" and four bytes), since a
    // plain literal would end at the NUL. Some literals are split before "b" or "e" because those
    // are hex digits and would be read as part of the \x escape in front.
    std::vector<std::string> args;
    std::string first_line;
  } const kCases[] = {
      {{"-nope"}, "flag provided but not defined: -nope"},
      {{"--nope=1"}, "flag provided but not defined: -nope"},
      {{"-s"}, "flag provided but not defined: -s"},
      {{"-Amend"}, "flag provided but not defined: -Amend"},
      {{"-amend", "-x=", "-S"}, "flag provided but not defined: -x"},
      {{"---S"}, "bad flag syntax: ---S"},
      {{"-=S"}, "bad flag syntax: -=S"},
      {{"--=1"}, "bad flag syntax: --=1"},
      {{"-S=yes"}, "invalid boolean value \"yes\" for -S: parse error"},
      {{"-amend="}, "invalid boolean value \"\" for -amend: parse error"},
      {{"-S=tRUE"}, "invalid boolean value \"tRUE\" for -S: parse error"},
      {{"-S=a\"b\\c"},
       "invalid boolean value \"a\\\"b\\\\c\" for -S: parse error"},
      {{"-S=\a\b\f\n\r\t\v"},
       "invalid boolean value \"\\a\\b\\f\\n\\r\\t\\v\" for -S: parse error"},
      {{std::string("-S=\x01\x1f\x7f\0", 7)},
       "invalid boolean value \"\\x01\\x1f\\x7f\\x00\" for -S: parse error"},
      {{"-S=中\xFF\xC3("},
       "invalid boolean value \"中\\xff\\xc3(\" for -S: parse error"},
      {{"-S=\xED\xA0\x80\xC0\xAF"},  // a surrogate and an overlong '/'
       "invalid boolean value \"\\xed\\xa0\\x80\\xc0\\xaf\" for -S: parse "
       "error"},
      // What cannot be seen is shown by its number: a zero-width space, a
      // C1 next line and CSI, a right-to-left override, a no-break space,
      // an ideographic space, a joiner, a tag; Chinese, an emoji and a
      // combining accent stay.
      {{"-S=true\xE2\x80\x8B"},
       "invalid boolean value \"true\\u200b\" for -S: parse error"},
      {{"-S=\xC2\x85\xC2\x9B\xE2\x80\xAE\xC2\xA0\xE3\x80\x80"},
       "invalid boolean value \"\\u0085\\u009b\\u202e\\u00a0\\u3000\" for "
       "-S: parse error"},
      // The joiner shows nothing alone but joins what may be shown; the
      // tag and the fillers are never shown.
      {{"-S=a\xE2\x80\x8D"
        "b\xF3\xA0\x80\x81"},
       "invalid boolean value \"a\xE2\x80\x8D"
       "b\\U000e0001\" for -S: parse error"},
      {{"-S=\xC2\xAD\xD8\x9C\xE3\x85\xA4\xF3\xA0\x80\xA0"},
       "invalid boolean value \"\\u00ad\\u061c\\u3164\\U000e0020\" for "
       "-S: parse error"},
      {{"-S=中\xF0\x9F\x98\x80"
        "e\xCC\x81"},
       "invalid boolean value \"中\xF0\x9F\x98\x80"
       "e\xCC\x81\" for -S: parse error"},
      {{"-S=\xF0\x9F\x98\x80\xC2\x85"},
       "invalid boolean value \"\xF0\x9F\x98\x80\\u0085\" for -S: parse "
       "error"},
  };
  for (const auto& c : kCases) {
    ParseResult result = Parse(c.args);
    // Not fatal, so one wrong row does not keep the later ones from being checked.
    EXPECT_EQ(result.outcome, ParseResult::kError) << c.first_line;
    // Comparing the whole message also proves that a line feed inside a value is escaped and
    // cannot break the first line in two.
    EXPECT_EQ(result.message, c.first_line + "\n" + kUsage);
  }
}

}  // namespace
}  // namespace gitmsg
