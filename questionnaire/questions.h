// The six questions of a run. Each prints to `out`, reads one or more answers
// through `in` and follows every answer, accepted or not, with one empty line.
// An answer is a line with Unicode white space trimmed from both ends.
#ifndef GIT_MSG_QUESTIONNAIRE_QUESTIONS_H_
#define GIT_MSG_QUESTIONNAIRE_QUESTIONS_H_

#include <optional>
#include <ostream>
#include <string>

#include "common/commit.h"
#include "questionnaire/input_reader.h"

namespace gitmsg {

// Writes one line feed.
void NewLine(std::ostream& out);

// Lists the catalogue and asks for a type until an answer names one. Returns
// nullptr iff input ended before that.
const CommitType* InputType(InputReader& in, std::ostream& out);

// Required answers: asked again while empty. Return nullopt iff input ended
// before a non-empty answer came; otherwise a non-empty text.
std::optional<std::string> InputScope(InputReader& in, std::ostream& out);
std::optional<std::string> InputSubject(InputReader& in, std::ostream& out);

// Optional answers: asked once; an empty answer, or the end of input, is
// absent.
std::optional<std::string> InputBody(InputReader& in, std::ostream& out);
std::optional<std::string> InputBreakingChange(InputReader& in,
                                               std::ostream& out);
std::optional<std::string> InputCloses(InputReader& in, std::ostream& out);

}  // namespace gitmsg

#endif  // GIT_MSG_QUESTIONNAIRE_QUESTIONS_H_
