/*
 * Runs the questions over input held in a temporary file and compares both the answers and the
 * exact text printed. Each test calls SetInput first, which gives the fixture a fresh reader that
 * writes to the shared out_. Counting the repeated rounds of prompt and empty line shows how often
 * a question was asked.
 */
#include "questionnaire/questions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "common/commit_types.h"
#include "editor/input_reader.h"
#include "tests/screen_text.h"

namespace gitmsg {
namespace {

using gitmsg_test::kBodyPrompt;
using gitmsg_test::kList;
using gitmsg_test::kScopePrompt;
using gitmsg_test::kTypePrompt;

// Runs one question over `input`, keeping what it printed.
class QuestionTest : public ::testing::Test {
 protected:
  void SetInput(const std::string& input) {
    // The old reader goes first, since it holds the descriptor of the file that the next line
    // closes.
    reader_.reset();
    file_.reset(std::tmpfile());
    std::fwrite(input.data(), 1, input.size(), file_.get());
    std::fflush(file_.get());
    // The reader works on the descriptor, so the bytes must be flushed and the position put back
    // to the start before it reads.
    std::rewind(file_.get());
    reader_ = std::make_unique<InputReader>(fileno(file_.get()), &out_);
  }

  // Declared before the reader, and so destroyed after it.
  std::unique_ptr<FILE, int (*)(FILE*)> file_{nullptr, &std::fclose};
  std::ostringstream out_;
  std::unique_ptr<InputReader> reader_;
};

TEST_F(QuestionTest, TypeListIsShownAgainAfterEveryRejectedAnswer) {
  // Three rounds: 9 is out of range, "Feat" differs in case, and 3 is taken despite its blanks.
  SetInput("9\n Feat\n 3 \n");
  const CommitType* type = InputType(*reader_, out_);
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->Name, "docs");
  std::string round = std::string(kList) + kTypePrompt + "\n";
  EXPECT_EQ(out_.str(), round + round + round);
}

TEST_F(QuestionTest, TypeAtEndOfInputGivesUp) {
  // Without a line feed the text still counts as an answer and is rejected; the second round meets
  // the end of input.
  SetInput("bogus");
  EXPECT_EQ(InputType(*reader_, out_), nullptr);
  std::string round = std::string(kList) + kTypePrompt + "\n";
  EXPECT_EQ(out_.str(), round + round);
}

TEST_F(QuestionTest, RequiredAnswerIsAskedAgainWhileBlank) {
  // The second line holds an ideographic space, which is trimmed like the others.
  SetInput("   \n\xE3\x80\x80\n\n  parser  \n");
  EXPECT_EQ(InputScope(*reader_, out_), "parser");
  std::string round = std::string(kScopePrompt) + "\n";
  EXPECT_EQ(out_.str(), round + round + round + round);
}

TEST_F(QuestionTest, RequiredAnswerAtEndOfInputGivesUp) {
  SetInput(" \n");
  EXPECT_EQ(InputScope(*reader_, out_), std::nullopt);
  std::string round = std::string(kScopePrompt) + "\n";
  EXPECT_EQ(out_.str(), round + round);
}

TEST_F(QuestionTest, OptionalAnswerIsAbsentWhenBlankOrEnded) {
  for (const char* input : {"   \n", "\t\r\n", ""}) {
    SetInput(input);
    // The stream outlives each SetInput, so it is emptied for every case.
    out_.str("");
    EXPECT_EQ(InputBody(*reader_, out_), std::nullopt) << input;
    EXPECT_EQ(out_.str(), std::string(kBodyPrompt) + "\n");
  }
}

TEST_F(QuestionTest, AnswersKeepInnerSpaceAndLoseCarriageReturn) {
  SetInput("  two  words  \r\n");
  EXPECT_EQ(InputBody(*reader_, out_), "two  words");
}

TEST_F(QuestionTest, PastedLinesAnswerTheFollowingQuestionsInOrder) {
  // The two blank lines answer the body and the breaking change, leaving "#12" for the last
  // question.
  SetInput("2\nparser\nhandle empty input\n\n\n#12\n");
  const CommitType* type = InputType(*reader_, out_);
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->Name, "fix");
  EXPECT_EQ(InputScope(*reader_, out_), "parser");
  EXPECT_EQ(InputSubject(*reader_, out_), "handle empty input");
  EXPECT_EQ(InputBody(*reader_, out_), std::nullopt);
  EXPECT_EQ(InputBreakingChange(*reader_, out_), std::nullopt);
  EXPECT_EQ(InputCloses(*reader_, out_), "#12");
}

}  // namespace
}  // namespace gitmsg
