// The line editor in a build without editline: there is none, and answers
// are read plainly.
#include "questionnaire/line_editor.h"

namespace gitmsg {

std::unique_ptr<AnswerSource> OpenLineEditor(InputReader*, int) {
  return nullptr;
}

}  // namespace gitmsg
