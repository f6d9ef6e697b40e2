// Editing answers at a terminal, with BSD editline: cursor keys, word and line
// deletion, recall of suggested answers with Up/Down and completion with Tab.
// Wide characters such as Chinese count as one character and two columns.
#ifndef GIT_MSG_QUESTIONNAIRE_LINE_EDITOR_H_
#define GIT_MSG_QUESTIONNAIRE_LINE_EDITOR_H_

#include <memory>

#include "questionnaire/answer_source.h"
#include "questionnaire/input_reader.h"

namespace gitmsg {

// Returns an editor for answers typed at the terminal that `reader` reads
// (which must outlive it) and that `out_fd` writes to, or nullptr when
// editing is not to be used: either is not a terminal, TERM is unset, empty
// or "dumb", no UTF-8 locale exists, or the program was built without
// editline (line_editor_none.cc). It sets LC_CTYPE, and only that, to a
// UTF-8 locale (C.UTF-8, else the user's own if it is UTF-8, else
// en_US.UTF-8).
//
// The editor holds the terminal in its editing modes from its start until
// Finished (after the last answer), so that nothing typed between prompts is
// echoed or cut by the terminal. The modes are put back as they were found
// then, when the editor is destroyed, before a signal ends the program, and
// while Ctrl-Z has it stopped (the line comes back on `fg`).
// Only the keys in keys.h act; other escape sequences are dropped.
std::unique_ptr<AnswerSource> OpenLineEditor(InputReader* reader, int out_fd);

}  // namespace gitmsg

#endif  // GIT_MSG_QUESTIONNAIRE_LINE_EDITOR_H_
