/*
 * Builds a scratch tree and an environment for each test, starts the program under test as a child
 * process, and collects what it prints and how it ends. SetUp fills env_, which Run passes to
 * execve and Sh turns into export statements, so a test alters later runs by changing env_ after
 * SetUp. Run wires three pipes, and one poll loop feeds the input and drains both outputs before
 * the child is reaped. The fake git's reports are looked up in root_, which is how FakeGitTest
 * tells whether git ran.
 */
#include "harness.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace gitmsg_test {

// ExpectFileError skips as many characters of output as this returns, so one character too many or
// too few here shifts the tail it checks.
std::string QuestionsTranscript() {
  std::string text = std::string(kList) + kTypePrompt + "\n";
  for (const char* prompt : {kScopePrompt, kSubjectPrompt, kBodyPrompt,
                             kBreakingPrompt, kClosesPrompt}) {
    text.append(prompt).append("\n");
  }
  return text;
}

std::vector<std::string> GitMsgCommand() {
  std::vector<std::string> command;
  if (const char* launcher = getenv("GIT_MSG_LAUNCHER")) {
    // Splits on whitespace alone: quotes mean nothing here, so a launcher argument cannot contain
    // a space.
    std::istringstream words(launcher);
    for (std::string word; words >> word;) command.push_back(word);
  }
  // The programs are started with execve, so find a bare launcher name here.
  if (!command.empty() && command[0].find('/') == std::string::npos) {
    std::istringstream dirs(getenv("PATH") != nullptr ? getenv("PATH") : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
      if (access((dir + "/" + command[0]).c_str(), X_OK) == 0) {
        command[0] = dir + "/" + command[0];
        break;
      }
    }
  }
  const char* binary = getenv("GIT_MSG_BINARY");
  // The program stays last, because Run and UseCopyOfProgram reach it with back(). An empty
  // variable counts as unset.
  command.push_back(binary != nullptr && *binary ? binary : GIT_MSG_BINARY);
  return command;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void WriteFile(const std::string& path, const std::string& content, int mode) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
  // The temporary stream is already closed here. An explicit chmod is needed because creation is
  // subject to the umask and an existing file keeps its old mode.
  chmod(path.c_str(), static_cast<mode_t>(mode));
}

void ScratchTest::SetUp() {
  // A run that stops reading its input must not end the test process.
  signal(SIGPIPE, SIG_IGN);
  ASSERT_TRUE(scratch_.Create("git_msg_e2e"));
  root_ = scratch_.path();
  home_ = root_ + "/home";
  tmp_ = root_ + "/tmp";
  repo_ = root_ + "/repo";
  bin_ = root_ + "/bin";
  for (const std::string& dir : {home_, tmp_, repo_, bin_}) {
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  }
  // Assigns the whole map, so entries made before SetUp are lost. HOME and GIT_CONFIG_NOSYSTEM
  // together keep the machine's own git settings out of the tests.
  env_ = {
      {"HOME", home_},
      {"TMPDIR", tmp_},
      {"PATH", "/usr/bin:/bin"},
      {"GIT_CONFIG_NOSYSTEM", "1"},
      {"LANG", "C"},
      {"LC_ALL", "C"},
  };
  // A sanitizer build reports through these; the program under test keeps them.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = getenv(name)) env_[name] = value;
  }
  WriteFile(home_ + "/.gitconfig",
            "[user]\n\tname = Test User\n\temail = test@example.org\n"
            "[init]\n\tdefaultBranch = main\n"
            "[commit]\n\tgpgSign = false\n");
}

void ScratchTest::TearDown() { EXPECT_TRUE(scratch_.Remove()); }

std::vector<std::string> ScratchTest::EnvStrings() const {
  std::vector<std::string> strings;
  for (const auto& [key, value] : env_) strings.push_back(key + "=" + value);
  return strings;
}

std::string ScratchTest::FakeGitBinary() {
  const char* fake = getenv("FAKE_GIT_BINARY");
  return fake != nullptr && *fake ? fake : FAKE_GIT_BINARY;
}

void ScratchTest::UseFakeGit() {
  std::string fake = FakeGitBinary();
  std::string link = bin_ + "/git";
  // symlink fails on an existing name, so a second call needs the old link gone; on the first call
  // there is nothing to remove and the result is ignored.
  unlink(link.c_str());
  ASSERT_EQ(symlink(fake.c_str(), link.c_str()), 0);
  env_["PATH"] = bin_ + ":/usr/bin:/bin";
}

void FakeGitTest::SetUp() {
  ScratchTest::SetUp();
  UseFakeGit();
  env_["FAKE_GIT_REPORT"] = root_;
}

void FakeGitTest::ExpectFileError(const RunResult& r, const std::string& op,
                                  const std::string& dir,
                                  const std::string& reason) {
  // substr throws when its start lies past the end; the clamp turns output that is too short into
  // an empty tail, which then fails to match.
  std::string tail =
      r.out.substr(std::min(r.out.size(), QuestionsTranscript().size()));
  std::string head = op + " \"" + dir + "/git_commit_";
  std::string end = "\": " + reason + "\n";
  // The strict comparison leaves room for at least one digit and keeps the subtractions below from
  // wrapping around.
  bool matches = tail.size() > head.size() + end.size() &&
                 tail.compare(0, head.size(), head) == 0 &&
                 tail.compare(tail.size() - end.size(), end.size(), end) == 0;
  if (matches) {
    // For a tail of open "/x/git_commit_42": reason, cutting head and end leaves 42.
    std::string number =
        tail.substr(head.size(), tail.size() - head.size() - end.size());
    matches = number.find_first_not_of("0123456789") == std::string::npos;
  }
  EXPECT_TRUE(matches) << tail;
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_FALSE(GitRan());
}

std::string FakeGitTest::Reported(const char* name) const {
  return ReadFile(root_ + "/" + name);
}

void ScratchTest::UseCopyOfProgram() {
  std::string copy = root_ + "/git-msg";
  std::string content = ReadFile(GitMsgCommand().back());
  ASSERT_FALSE(content.empty());
  WriteFile(copy, content, 0755);
  program_ = copy;
}

void ScratchTest::UseRealGit() { env_["PATH"] = "/usr/bin:/bin"; }

std::vector<std::string> ScratchTest::MessageFiles(const std::string& dir,
                                                   const std::string& prefix) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* entry = readdir(d)) {
      std::string name = entry->d_name;
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    closedir(d);
  }
  return names;
}

RunResult ScratchTest::Run(const std::vector<std::string>& args,
                           const std::string& input, const std::string& cwd) {
  std::vector<std::string> command = GitMsgCommand();
  // Must come before the arguments are appended, while the program is still the last word.
  if (!program_.empty()) command.back() = program_;
  command.insert(command.end(), args.begin(), args.end());
  std::vector<char*> argv = CStrings(command);
  std::vector<std::string> env_strings = EnvStrings();
  std::vector<char*> envp = CStrings(env_strings);

  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0 || pipe(err_pipe) != 0) {
    ADD_FAILURE() << "pipe";
    return {};
  }
  std::string dir = cwd.empty() ? repo_ : cwd;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    // Drops the child's spare pipe ends. If it kept the write end of its own input, it would never
    // see end of file there.
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    if (close_stdin_) close(0);
    // An ignored signal stays ignored across execve, so the SIG_IGN from SetUp has to be undone
    // here.
    signal(SIGPIPE, SIG_DFL);
    if (chdir(dir.c_str()) != 0) _exit(126);
    if (before_exec_) before_exec_();
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(in_pipe[0]);
  // While the parent held this write end, reading the output would never reach end of file.
  close(out_pipe[1]);
  close(err_pipe[1]);
  // A blocking write of a large input could stall here while the child waits for its full output
  // pipe to be drained.
  fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);

  RunResult result;
  size_t written = 0;
  int in_fd = in_pipe[1];
  if (input.empty()) {
    close(in_fd);
    in_fd = -1;
  }
  int open_outputs = 2;
  bool poking = static_cast<bool>(while_running_);
  int pokes_left = 3000;  // a minute at 20 ms
  std::string* sinks[] = {&result.out, &result.err};
  int out_fds[] = {out_pipe[0], err_pipe[0]};
  while (open_outputs > 0 || in_fd >= 0) {
    pollfd fds[3];
    int n = 0;
    for (int i = 0; i < 2; ++i) {
      if (out_fds[i] >= 0) fds[n++] = {out_fds[i], POLLIN, 0};
    }
    if (in_fd >= 0) fds[n++] = {in_fd, POLLOUT, 0};
    // The timeout covers one wait, not the whole run: any activity starts a new 60 seconds.
    int ready = poll(fds, static_cast<nfds_t>(n), poking ? 20 : 60000);
    if (poking) {
      poking = !while_running_(pid) && --pokes_left > 0;
      // A quiet 20 ms while poking is no timeout, so it must not reach the failure below.
      if (ready == 0) continue;
    }
    if (ready <= 0) {
      ADD_FAILURE() << "git-msg did not finish";
      kill(pid, SIGKILL);
      break;
    }
    for (int k = 0; k < n; ++k) {
      if (fds[k].revents == 0) continue;
      if (fds[k].fd == in_fd) {
        ssize_t w =
            write(in_fd, input.data() + written, input.size() - written);
        if (w > 0) written += static_cast<size_t>(w);
        // A child may end without reading its input; the write then fails with EPIPE, and counting
        // the rest as written lets the loop finish.
        if (w < 0 && errno != EAGAIN) written = input.size();
        if (written == input.size()) {
          close(in_fd);
          in_fd = -1;
        }
        continue;
      }
      for (int i = 0; i < 2; ++i) {
        if (fds[k].fd != out_fds[i]) continue;
        char buf[65536];
        ssize_t r = read(out_fds[i], buf, sizeof buf);
        if (r > 0) {
          sinks[i]->append(buf, static_cast<size_t>(r));
        } else if (r == 0 || errno != EINTR) {
          close(out_fds[i]);
          out_fds[i] = -1;
          --open_outputs;
        }
      }
    }
  }
  if (in_fd >= 0) close(in_fd);
  for (int fd : out_fds) {
    if (fd >= 0) close(fd);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Only one of these two applies, so the other field keeps its default.
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

std::string ShellWord(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') {
      // Closes the quotes, adds an escaped quote and reopens them: a'b becomes 'a'\''b'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string ScratchTest::Sh(const std::string& command) {
  std::string script = "cd " + ShellWord(repo_) + " && ";
  for (const auto& [key, value] : env_) {
    script += "export " + key + "=" + ShellWord(value) + "; ";
  }
  script += command;
  // popen runs its own sh, so the script is quoted a second time. The redirection outside covers
  // the whole script, so error output is returned too.
  std::string quoted = "sh -c " + ShellWord(script) + " 2>&1";
  FILE* pipe = popen(quoted.c_str(), "r");
  std::string output;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
  // This is a wait status, zero only for a normal exit with code 0.
  int status = pclose(pipe);
  EXPECT_EQ(status, 0) << command << "\n" << output;
  return output;
}

}  // namespace gitmsg_test
