// The six questions of a run. Each prints to `out`, reads one or more answers
// through `in` and follows every answer, accepted or not, with one empty line
// (not one the editor handed back interrupted: the program then ends).
// (An InputReader is an AnswerSource.)
// An answer is a line with Unicode white space trimmed from both ends.
#ifndef GIT_MSG_QUESTIONNAIRE_QUESTIONS_H_
#define GIT_MSG_QUESTIONNAIRE_QUESTIONS_H_

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "questionnaire/answer_source.h"
#include "questionnaire/type_choice.h"

namespace gitmsg {

// Writes one line feed.
void NewLine(std::ostream& out);

// Each question takes a `fill`: the answer an editor's line starts with
// (answer_source.h); a source without editing ignores it.

// Lists the catalogue and asks for a type until an answer names one. Returns
// nullptr iff input ended before that. With `breaking`, a source that edits
// (in.edits()) also takes a type marked "!" (ChooseMarkedType), and
// *breaking says whether it was.
// At an editor, an answer that names none is said before the list comes
// again; `stop_when` may end the questions while the editor waits.
const CommitType* InputType(AnswerSource& in, std::ostream& out,
                            const Fill& fill = {}, bool* breaking = nullptr,
                            const std::function<bool()>& stop_when = {});

// Required answers: asked again while empty. Return nullopt iff input ended
// before a non-empty answer came; otherwise a non-empty text. `scopes` gives
// the scopes, newest first, that an editor offers for recall and completion,
// once the person asks for them; an editor never takes a scope that
// `refuse` speaks of, and marks what lies past `mark_past` columns
// (answer_source.h).
std::optional<std::string> InputScope(
    AnswerSource& in, std::ostream& out, const LaterOffers& scopes = {},
    const Fill& fill = {}, const Check& refuse = {},
    std::optional<int> mark_past = std::nullopt,
    const std::function<bool()>& stop_when = {});
std::optional<std::string> InputSubject(
    AnswerSource& in, std::ostream& out, const Fill& fill = {},
    std::optional<int> mark_past = std::nullopt);

// Optional answers: asked once; an empty answer, or the end of input, is
// absent. Once the questions stopped at the source (in.stop()), no question is
// asked any more: nothing is printed and the answer is absent (required
// ones: nullopt, as for the end of input).
// `check` looks at the answer before an editor takes it, and `taken` is
// what an editor takes of it (answer_source.h).
std::optional<std::string> InputBody(AnswerSource& in, std::ostream& out,
                                     const Fill& fill = {},
                                     const Check& check = {},
                                     const Taken& taken = {});
std::optional<std::string> InputBreakingChange(AnswerSource& in,
                                               std::ostream& out,
                                               const Fill& fill = {},
                                               const Check& check = {},
                                               const Taken& taken = {});
// `offers` are offered to an editor for recall with Up, never filled in.
std::optional<std::string> InputCloses(
    AnswerSource& in, std::ostream& out,
    const std::vector<std::string>& offers = {}, const Fill& fill = {});

}  // namespace gitmsg

#endif  // GIT_MSG_QUESTIONNAIRE_QUESTIONS_H_
