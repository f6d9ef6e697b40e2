/*
 * Has the person edit a text in the editor git is set up to use, passing it through a temporary
 * file and returning what was saved, or nullopt when a step fails.
 */
#include "app/git_editor.h"

#include <signal.h>

#include <fstream>
#include <sstream>

#include "committing/git_query.h"
#include "system/process.h"
#include "system/signals.h"
#include "system/temp_file.h"

namespace gitmsg {

std::optional<std::string> EditInGitEditor(const std::string& text) {
  std::optional<std::string> editor =
      RunGitQuery({"var", "GIT_EDITOR"}, 64 * 1024, 2000);
  if (!editor) return std::nullopt;
  while (!editor->empty() && editor->back() == '\n') editor->pop_back();
  if (editor->empty()) return std::nullopt;

  TempFile file;
  if (!file.Create(AbsoluteTempDirectory(), 0600, "git_msg_edit_").ok() ||
      !file.WriteAll(text).ok()) {
    return std::nullopt;
  }
  int exit_status = 1;
  {
    // As git launches its editor: Ctrl-C is the editor's to handle.
    IgnoredSignals interrupts({SIGINT, SIGQUIT});
    Process process;
    ProcessOptions attached;
    attached.attached = true;
    // The shell splits the editor's own arguments; the second *editor is $0 and the path "$@", so
    // "vi -f" runs as vi -f "path".
    if (!StartProcess("sh", {"-c", *editor + " \"$@\"", *editor, file.path()},
                      &process, attached)
             .ok() ||
        !process.Finish([](std::string_view) {}, &exit_status).ok() ||
        exit_status != 0) {
      return std::nullopt;
    }
  }
  std::ifstream in(file.path(), std::ios::binary);
  std::ostringstream saved;
  saved << in.rdbuf();
  // A failed open leaves failbit without eofbit. An emptied file sets failbit on saved only, and
  // returns as "".
  if (!in && !in.eof()) return std::nullopt;
  return saved.str();
}

}  // namespace gitmsg
