#include "git/git_editor.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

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

// The file's name: the one editors know as a commit message's (vim's and
// Emacs's git modes, VS Code), in a private directory of its own.
constexpr char kEditedName[] = "COMMIT_EDITMSG";

// A private directory for the edited file, removed with it however the run
// ends (an ending signal too).
class EditDirectory {
 public:
  bool Create() {
    std::string tmpl = AbsoluteTempDirectory();
    if (tmpl.empty() || tmpl.back() != '/') tmpl += '/';
    tmpl += "git_msg_edit_XXXXXX";
    if (mkdtemp(tmpl.data()) == nullptr) return false;
    dir_ = tmpl;
    file_ = dir_ + "/" + kEditedName;
    cleanup_.Register(RemoveBoth, this);
    return true;
  }
  ~EditDirectory() {
    if (dir_.empty()) return;
    cleanup_.Unregister();
    RemoveBoth(0, this);
  }
  const std::string& file() const { return file_; }

 private:
  // Async-signal-safe: the file, then the directory.
  static void RemoveBoth(int, const void* data) {
    const auto* self = static_cast<const EditDirectory*>(data);
    unlink(self->file_.c_str());
    rmdir(self->dir_.c_str());
  }
  std::string dir_, file_;
  SignalCleanup cleanup_;
};

}  // namespace

std::optional<std::string> EditInGitEditor(const std::string& text) {
  std::optional<std::string> editor =
      RunGitQuery({"var", "GIT_EDITOR"}, kMaxEditorBytes, kGitQueryTimeoutMs);
  if (!editor) return std::nullopt;
  while (!editor->empty() && editor->back() == '\n') editor->pop_back();
  if (editor->empty()) return std::nullopt;

  EditDirectory directory;
  TempFile file;
  if (!directory.Create() || !file.CreateAt(directory.file(), 0600).ok() ||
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
