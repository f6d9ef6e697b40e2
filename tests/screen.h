// git-msg in a real terminal emulator, tmux on a private socket, for tests
// where the drawing is the behaviour: the rendered rows and the cursor's
// cell, as a person sees them.
#ifndef GIT_MSG_TESTS_SCREEN_H_
#define GIT_MSG_TESTS_SCREEN_H_

#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "harness.h"

namespace gitmsg_test {

class Screen {
 public:
  // Starts git-msg with exactly `env` in `cwd`, in a tmux window of
  // `columns` by `rows`, on a socket in `dir`.
  Screen(const std::string& dir, const std::vector<std::string>& env,
         const std::string& cwd, int columns, int rows = 24,
         const std::vector<std::string>& args = {})
      : Screen(dir) {
    std::vector<std::string> command = GitMsgCommand();
    command.insert(command.end(), args.begin(), args.end());
    // The shell stays to note how the program ended.
    Start(env, cwd, command, "; echo $? > " + ShellWord(status_file_), columns,
          rows);
  }
  // Starts an interactive bash (no start-up files) instead, with exactly
  // `env` in `cwd`, to be typed at as a person would.
  struct Shell {};
  Screen(Shell, const std::string& dir, const std::vector<std::string>& env,
         const std::string& cwd, int columns, int rows = 24)
      : Screen(dir) {
    Start(env, cwd, {"bash", "--norc", "--noprofile", "-i"}, "", columns, rows);
  }
  ~Screen() { Tmux("kill-server"); }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  bool ok() const { return ok_; }

  // Types `text` as it is.
  void Type(const std::string& text) {
    Tmux("send-keys -l " + ShellWord(text));
  }
  // Presses keys by tmux's names: "Home", "Left", "C-w", "Enter" ...
  void Press(const std::string& keys) { Tmux("send-keys " + keys); }
  // Pastes `text` as a terminal does, bracketed when the program asks for
  // it, line breaks sent as CR.
  void Paste(const std::string& text) {
    Tmux("set-buffer -- " + ShellWord(text));
    Tmux("paste-buffer -p -d");
  }
  void Resize(int columns, int rows = 24) {
    Tmux("resize-window -x " + std::to_string(columns) + " -y " +
         std::to_string(rows));
  }

  // The rendered rows, wrapped lines joined, trailing blanks dropped.
  std::vector<std::string> Rows() {
    std::string text;
    Tmux("capture-pane -p -J", &text);
    std::vector<std::string> rows;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string row = text.substr(start, end - start);
      row.erase(row.find_last_not_of(' ') + 1);
      rows.push_back(row);
      start = end + 1;
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
  }
  // The rows as they are drawn, not joined.
  std::string Drawn() {
    std::string text;
    Tmux("capture-pane -p", &text);
    return text;
  }
  // The window's title, as the program may have set it.
  std::string Title() { return Text("#{pane_title}"); }
  // The cursor's column and row, from 0.
  int CursorX() { return Number("#{cursor_x}"); }
  int CursorY() { return Number("#{cursor_y}"); }

  // Waits until `done()` holds. Returns false after `seconds`.
  template <typename Done>
  bool WaitUntil(Done done, int seconds = 10) {
    for (int i = 0; i < seconds * 50; ++i) {
      if (done()) return true;
      usleep(20000);
    }
    return false;
  }
  // Waits until a row holds `text`. Returns false after `seconds`.
  bool WaitFor(const std::string& text, int seconds = 10) {
    for (int i = 0; i < seconds * 50; ++i) {
      for (const std::string& row : Rows()) {
        if (row.find(text) != std::string::npos) return true;
      }
      usleep(20000);
    }
    return false;
  }
  // Waits until the rendered rows have not changed for `quiet_ms` (the
  // program has drawn what the last keys asked for). Returns false after
  // `seconds`.
  bool Settle(int seconds = 10, int quiet_ms = 50) {
    using Clock = std::chrono::steady_clock;
    auto end = Clock::now() + std::chrono::seconds(seconds);
    std::string last = Drawn() + Cursor();
    auto since = Clock::now();
    while (Clock::now() < end) {
      usleep(50000);
      std::string now = Drawn() + Cursor();
      if (now != last) {
        last = now;
        since = Clock::now();
      } else if (Clock::now() - since >= std::chrono::milliseconds(quiet_ms)) {
        return true;
      }
    }
    return false;
  }
  // After a resize the program draws only once tmux has told it (up to a
  // quarter of a second later) and resizing has stopped for a moment
  // (0.3 s); until then the rows are tmux's rewrap of the old drawing.
  static constexpr int kResizeQuietMs = 800;
  // Waits for git-msg to end; returns its exit status, 128 + the signal
  // that ended it, or -1 when it still runs after `seconds`.
  int Wait(int seconds = 10) {
    for (int i = 0; i < seconds * 50; ++i) {
      std::string status = ReadFile(status_file_);
      if (!status.empty() && status.back() == '\n') {
        return std::atoi(status.c_str());
      }
      usleep(20000);
    }
    return -1;
  }

 private:
  explicit Screen(const std::string& dir)
      : socket_(dir + "/tmux" + std::to_string(++count_) + ".sock"),
        status_file_(socket_ + ".status") {}

  void Start(const std::vector<std::string>& env, const std::string& cwd,
             const std::vector<std::string>& words, const std::string& after,
             int columns, int rows) {
    // The window stays when the program ends, to be read.
    std::string config = socket_ + ".conf";
    WriteFile(config, "set-option -g remain-on-exit on\n");
    std::string command = "cd " + ShellWord(cwd) + " && env -i";
    for (const std::string& var : env) command += " " + ShellWord(var);
    for (const std::string& word : words) command += " " + ShellWord(word);
    command += after;
    ok_ = Tmux("-f " + ShellWord(config) + " new-session -d -x " +
               std::to_string(columns) + " -y " + std::to_string(rows) + " " +
               ShellWord(command));
  }

  std::string Cursor() { return Text("#{cursor_x},#{cursor_y}"); }
  std::string Text(const std::string& format) {
    std::string out;
    Tmux("display-message -p " + ShellWord(format), &out);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  int Number(const std::string& format) {
    std::string text = Text(format);
    return text.empty() ? -1 : std::atoi(text.c_str());
  }

  bool Tmux(const std::string& args, std::string* out = nullptr) {
    std::string command =
        "tmux -S " + ShellWord(socket_) + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return false;
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) text.append(buf, n);
    int status = pclose(pipe);
    if (out != nullptr) *out = text;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  static inline int count_ = 0;  // one server, and socket, per Screen
  std::string socket_;
  std::string status_file_;  // how the program ended, once it has
  bool ok_ = false;
};

}  // namespace gitmsg_test

#endif  // GIT_MSG_TESTS_SCREEN_H_
