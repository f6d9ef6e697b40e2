// git-msg on a real pseudo-terminal, typed at as a person would.
#ifndef GIT_MSG_TESTS_TERMINAL_H_
#define GIT_MSG_TESTS_TERMINAL_H_

#include <dirent.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "harness.h"
#include "pty.h"

namespace gitmsg_test {

// The processes whose parent is `parent` and that still run (from /proc):
// an ended one that is not reaped yet does not count.
inline std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return children;
  while (dirent* entry = readdir(proc)) {
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    std::string stat =
        ReadFile(std::string("/proc/") + entry->d_name + "/stat");
    size_t end = stat.rfind(')');
    if (end == std::string::npos) continue;
    char state = 0;
    int ppid = 0;
    if (std::sscanf(stat.c_str() + end + 1, " %c %d", &state, &ppid) == 2 &&
        ppid == parent && state != 'Z') {
      children.push_back(static_cast<pid_t>(std::stoi(entry->d_name)));
    }
  }
  closedir(proc);
  return children;
}

// The end of a prompt without its final space: from its "(", and the two
// Chinese characters before it if there are. The editor draws that part
// whole also where the prompt is wider than the terminal (it may break a
// line between two ASCII letters).
inline std::string PromptEnd(const std::string& prompt) {
  std::string end = prompt.substr(0, prompt.find_last_not_of(' ') + 1);
  size_t from = end.rfind('(');
  if (from >= 6 && std::all_of(end.begin() + static_cast<long>(from) - 6,
                               end.begin() + static_cast<long>(from),
                               [](char c) { return (c & 0x80) != 0; })) {
    from -= 6;
  }
  return end.substr(from);
}

// git-msg running with a pseudo-terminal as its controlling terminal and
// standard streams (see pty.h), its failures reported as test failures.
class Terminal : public Pty {
 public:
  // `columns` sets the window's width; `utf8_erase` leaves the line
  // discipline's own UTF-8 erase (iutf8) on or turns it off. With
  // `job_control` git-msg runs as a job of a small shell, which prints
  // kStoppedMark when the job stops and brings it back on a line "fg".
  Terminal(const std::vector<std::string>& env, const std::string& cwd,
           const std::vector<std::string>& args = {}, int columns = 80,
           bool utf8_erase = true, bool job_control = false)
      : Terminal(env, cwd, args, With(columns, utf8_erase, job_control)) {}
  Terminal(const std::vector<std::string>& env, const std::string& cwd,
           const std::vector<std::string>& args, const Settings& settings)
      : Pty(Command(args), env, cwd, settings) {
    EXPECT_TRUE(ok()) << "git-msg did not start on a pseudo-terminal";
  }

  static Settings With(int columns, bool utf8_erase, bool job_control) {
    Settings settings;
    settings.columns = columns;
    settings.utf8_erase = utf8_erase;
    settings.job_control = job_control;
    return settings;
  }

  // Waits up to `seconds` until no child process of git-msg runs (a git it
  // started has ended). Returns false when one still runs.
  bool WaitForNoChildren(int seconds = 10) {
    for (int i = 0; i < seconds * 100; ++i) {
      if (ChildrenOf(pid()).empty()) return true;
      usleep(10000);
    }
    return false;
  }

  void Type(const std::string& keys) {
    ASSERT_TRUE(Pty::Type(keys))
        << "could not type " << keys.size() << " bytes";
  }

  // Waits for git-msg to end and returns its wait status. When it is still
  // running after `seconds`, the test fails, and it is killed and reaped
  // (the status then says killed by SIGKILL).
  int Wait(int seconds = 10) {
    int status = 0;
    if (!Pty::Wait(seconds, &status)) {
      ADD_FAILURE() << "git-msg still ran after " << seconds
                    << " s and was killed; the screen:\n"
                    << screen();
    }
    return status;
  }

 private:
  static std::vector<std::string> Command(
      const std::vector<std::string>& args) {
    std::vector<std::string> command = GitMsgCommand();
    command.insert(command.end(), args.begin(), args.end());
    return command;
  }
};

// A repository of the real git with a.txt staged, and a terminal type.
class TerminalRepoTest : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    UseRealGit();
    env_["TERM"] = "xterm-256color";
    Sh("git init -q . && echo 0 > a.txt && git add a.txt");
  }

  // Stages a change, so that there is something to commit.
  void Stage() { Sh("date +%N >> a.txt && git add a.txt"); }
};

// Returns true iff two sets of terminal modes are the same.
inline bool SameModes(const struct termios& a, const struct termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

}  // namespace gitmsg_test

#endif  // GIT_MSG_TESTS_TERMINAL_H_
