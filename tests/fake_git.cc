// A stand-in for git that reports what a real git cannot show. As
// `git commit`, it is driven by the environment:
//   FAKE_GIT_REPORT=dir   write args, message, mode, stdin, fds, signals there
//   FAKE_GIT_SAY=lines    each line "1text" or "2text" goes to stdout or stderr
//   FAKE_GIT_BYTES=n      write n bytes of 'x' to stdout
//   FAKE_GIT_WAIT=file    create `file`, then wait up to 30 s for a signal;
//                         one that ends it is noted in git_killed_by under
//                         FAKE_GIT_REPORT
//   FAKE_GIT_KILL=sig     end by signal `sig`
//   FAKE_GIT_EXIT=n       exit with status n (default 0)
// As any other git command (a query), it appends its arguments, one line
// with them joined by spaces, to "queries" under FAKE_GIT_REPORT, and says
// what a git outside a repository says, with status 128.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

void Put(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void Save(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

std::string StatusField(const std::string& status, const std::string& key) {
  size_t at = status.find("\n" + key + ":");
  if (at == std::string::npos) return "";
  size_t begin = status.find_first_not_of(" \t", at + key.size() + 2);
  return status.substr(begin, status.find('\n', begin) - begin);
}

void Report(const std::string& dir, int argc, char** argv) {
  // Look at the descriptors before opening anything ourselves.
  std::string fds;
  if (DIR* d = opendir("/proc/self/fd")) {
    int own = dirfd(d);
    while (dirent* entry = readdir(d)) {
      std::string name = entry->d_name;
      if (name == "." || name == ".." || std::stoi(name) == own) continue;
      fds += name + "\n";
    }
    closedir(d);
  }
  Save(dir + "/fds", fds);
  char target[4096];
  ssize_t n = readlink("/proc/self/fd/0", target, sizeof target - 1);
  Save(dir + "/stdin", std::string(target, n > 0 ? static_cast<size_t>(n) : 0));
  std::string status = Slurp("/proc/self/status");
  Save(dir + "/sigblk", StatusField(status, "SigBlk"));
  Save(dir + "/sigign", StatusField(status, "SigIgn"));
  std::string args;
  for (int i = 1; i < argc; ++i) args += std::string(argv[i]) + "\n";
  Save(dir + "/args", args);
  if (argc >= 2) {
    std::string file = argv[argc - 1];
    Save(dir + "/path", file);
    Save(dir + "/message", Slurp(file));
    struct stat st;
    if (stat(file.c_str(), &st) == 0) {
      char mode[16];
      std::snprintf(mode, sizeof mode, "%o", st.st_mode & 07777);
      Save(dir + "/mode", mode);
    }
  }
}

std::string g_killed_by_path;

void NoteSignalAndDie(int sig) {
  if (!g_killed_by_path.empty()) {
    int fd = open(g_killed_by_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string text = std::to_string(sig);
    if (fd >= 0) Put(fd, text);
    close(fd);
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) != "commit") {
    if (const char* dir = getenv("FAKE_GIT_REPORT")) {
      std::string line;
      for (int i = 1; i < argc; ++i)
        line += (i > 1 ? " " : "") + std::string(argv[i]);
      std::ofstream(std::string(dir) + "/queries", std::ios::app)
          << line << "\n";
    }
    Put(2,
        "fatal: not a git repository (or any of the parent directories): "
        ".git\n");
    return 128;
  }
  if (const char* dir = getenv("FAKE_GIT_REPORT")) {
    Report(dir, argc, argv);
    g_killed_by_path = std::string(dir) + "/git_killed_by";
  }
  if (const char* say = getenv("FAKE_GIT_SAY")) {
    std::istringstream lines(say);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty()) Put(line[0] == '2' ? 2 : 1, line.substr(1) + "\n");
    }
  }
  if (const char* bytes = getenv("FAKE_GIT_BYTES")) {
    std::string chunk(65536, 'x');
    for (long left = atol(bytes); left > 0; left -= 65536) {
      Put(1,
          left >= 65536 ? chunk : chunk.substr(0, static_cast<size_t>(left)));
    }
  }
  if (const char* file = getenv("FAKE_GIT_WAIT")) {
    for (int sig = 1; sig < 32; ++sig) {
      if (sig != SIGKILL && sig != SIGSTOP && sig != SIGCHLD &&
          sig != SIGCONT && sig != SIGWINCH && sig != SIGURG) {
        signal(sig, NoteSignalAndDie);
      }
    }
    Save(file, "ready");
    for (int i = 0; i < 300; ++i) usleep(100000);
  }
  if (const char* sig = getenv("FAKE_GIT_KILL")) {
    int number = atoi(sig);
    signal(number, SIG_DFL);
    raise(number);
  }
  const char* code = getenv("FAKE_GIT_EXIT");
  return code != nullptr ? atoi(code) : 0;
}
