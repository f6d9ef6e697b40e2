#include "git/git_editor.h"

#include <signal.h>

#include "git/git_query.h"
#include "system/process.h"
#include "system/signals.h"
#include "system/small_file.h"
#include "system/temp_file.h"

namespace gitmsg {
namespace {

// git's editor command is one line; an answer saved in the editor is typed
// text, and more than this is not one (an answer typed or pasted has no
// bound of its own but memory).
constexpr size_t kMaxEditorBytes = 64 * 1024;
constexpr size_t kMaxSavedBytes = 256 * 1024 * 1024;

}  // namespace

std::optional<std::string> EditInGitEditor(const std::string& text) {
  std::optional<std::string> editor =
      RunGitQuery({"var", "GIT_EDITOR"}, kMaxEditorBytes, kGitQueryTimeoutMs);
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
    if (!StartProcess("sh", {"-c", *editor + " \"$@\"", *editor, file.path()},
                      &process, attached)
             .ok() ||
        !process.Finish([](std::string_view) {}, &exit_status).ok() ||
        exit_status != 0) {
      return std::nullopt;
    }
  }
  // What the editor saved (it may have written a new file in its place).
  return ReadSmallFile(file.path(), kMaxSavedBytes);
}

}  // namespace gitmsg
