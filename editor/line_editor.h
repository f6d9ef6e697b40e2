// Editing answers at a terminal: cursor keys, word and line deletion,
// recall of offered answers with Up/Down and completion with Tab. The editor
// draws every cell itself (layout.h, paint.h): what the terminal shows is
// the answer, at any width. Wide characters such as Chinese count as one
// character and two columns, from the program's own tables, whatever the
// locale says.
#ifndef GIT_MSG_EDITOR_LINE_EDITOR_H_
#define GIT_MSG_EDITOR_LINE_EDITOR_H_

#include <functional>
#include <memory>

#include "editor/input_reader.h"
#include "questionnaire/answer_source.h"

namespace gitmsg {

// Returns an editor for answers typed at the terminal that `reader` reads
// (which must outlive it) and that `out_fd` writes to, or nullptr when
// editing is not to be used: either is not a terminal, or TERM is unset,
// empty or "dumb".
//
// The editor holds the terminal in its editing modes from its start until
// Finished (after the last answer), so that nothing typed between prompts is
// echoed or cut by the terminal. The modes are put back as they were found
// then, when the editor is destroyed, before a signal ends the program, and
// while Ctrl-Z has it stopped (the prompt and the line come back on `fg`).
// Only the keys in keys.h act; everything else is dropped.
//
// What Ctrl-C and Ctrl-\ do: by default the program ends by the signal, as
// the terminal would have ended it (EndInterrupted); with kReturn they only
// stop the questions, whatever the caller ignored, and the caller ends as
// it chooses (a hook's non-zero status, which git must live to see).
//
// `signal_group` is what Ctrl-Z (SIGTSTP) and Ctrl-C with kRaise (SIGINT)
// do to the program's process group: by default, signal it, as the
// terminal would have; a test hands in its own, so that the program
// driving the editor is neither stopped nor ended.
enum class InterruptKeys { kRaise, kReturn };
using SignalGroup = std::function<void(int sig)>;
std::unique_ptr<AnswerSource> OpenLineEditor(
    InputReader* reader, int out_fd,
    InterruptKeys interrupt_keys = InterruptKeys::kRaise,
    SignalGroup signal_group = {});

}  // namespace gitmsg

#endif  // GIT_MSG_EDITOR_LINE_EDITOR_H_
