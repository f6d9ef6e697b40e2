// Editing an answer in git's own editor, at the terminal.
#ifndef GIT_MSG_GIT_GIT_EDITOR_H_
#define GIT_MSG_GIT_GIT_EDITOR_H_

#include <optional>
#include <string>

namespace gitmsg {

// Opens `text` in git's editor (`git var GIT_EDITOR`: GIT_EDITOR,
// core.editor, VISUAL, EDITOR, ...) as git runs it: through `sh -c` with the
// file as its argument, on this program's terminal, with SIGINT and SIGQUIT
// ignored here meanwhile. The file is a new private one in the temporary
// directory, removed afterwards. Returns what the editor saved; nullopt when
// the editor could not be found or run, or failed.
std::optional<std::string> EditInGitEditor(const std::string& text);

}  // namespace gitmsg

#endif  // GIT_MSG_GIT_GIT_EDITOR_H_
