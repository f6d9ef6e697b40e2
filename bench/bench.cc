// Prints git-msg's speed and memory as ratios against yardsticks measured in
// the same run, interleaved, so that a noisy machine still gives stable
// figures. Usage:
//   git_msg_bench <git-msg> <prompt program> <no-op program>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/pty.h"

namespace {

using gitmsg_test::CStrings;
using Clock = std::chrono::steady_clock;

struct Sample {
  double ms = 0;
  long max_rss_kb = 0;
};

std::string g_scratch;

void Die(const std::string& what) {
  std::fprintf(stderr, "bench: %s\n", what.c_str());
  std::exit(1);
}

void WriteFile(const std::string& path, const std::string& content,
               mode_t mode = 0644) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
  chmod(path.c_str(), mode);
}

void Sh(const std::string& command) {
  if (std::system(command.c_str()) != 0) Die("failed: " + command);
}

// A program on a fresh pseudo-terminal, typed at (tests/pty.h); the bench
// stops at the first thing that goes wrong.
class Pty : public gitmsg_test::Pty {
 public:
  Pty(const std::vector<std::string>& argv, const std::vector<std::string>& env,
      const std::string& cwd, const Settings& settings = Settings())
      : gitmsg_test::Pty(argv, env, cwd, settings) {
    if (!ok()) Die("could not start " + argv[0] + " on a pseudo-terminal");
  }

  void WaitFor(const std::string& text) {
    if (!gitmsg_test::Pty::WaitFor(text)) Die("waited in vain for " + text);
  }
  void WaitForRawMode() {
    if (!gitmsg_test::Pty::WaitForRawMode()) {
      Die("the terminal never left line mode");
    }
  }
  void Type(const std::string& keys) {
    if (!gitmsg_test::Pty::Type(keys)) Die("write to the terminal");
  }

  // Waits for the program to end; returns its peak resident memory.
  long Finish() {
    int status = 0;
    struct rusage usage;
    if (!Wait(30, &status, &usage)) Die("still running at a terminal");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      Die("non-zero exit at a terminal");
    }
    return usage.ru_maxrss;
  }
};

// Starts `program` on a fresh pseudo-terminal and returns the milliseconds
// until `prompt` is on the screen.
double TimeToPrompt(const std::string& program, const std::string& prompt,
                    const std::vector<std::string>& env, const std::string& cwd,
                    const std::vector<std::string>& args = {}) {
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());
  auto start = Clock::now();
  Pty run(argv, env, cwd);
  run.WaitFor(prompt);
  return std::chrono::duration<double, std::milli>(Clock::now() - start)
      .count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Row(const char* figure, const std::string& measured, double value,
         const char* target, bool met) {
  std::printf("| %-44s | %-30s | %6.2f | %-6s | %-4s |\n", figure,
              measured.c_str(), value, target, met ? "met" : "MISS");
}

// A row of a figure with no target of its own (a part of the one above).
void Figure(const char* figure, const std::string& measured, double value) {
  std::printf("| %-44s | %-30s | %6.2f | %-6s | %-4s |\n", figure,
              measured.c_str(), value, "", "");
}

std::string Fmt(const char* format, double a, double b) {
  char buf[128];
  std::snprintf(buf, sizeof buf, format, a, b);
  return buf;
}

// Runs `argv` in `cwd` with `env`, standard input from `input_file` and
// output thrown away; returns the wall time and the peak resident memory
// (its children's too). The bench stops unless it exits with `expected`.
// With `own_kb`, the program's own peak (VmHWM, not its children's: git's
// memory is git's) is read off /proc every millisecond while it runs, and
// the last reading kept there.
Sample Run(const std::vector<std::string>& argv,
           const std::vector<std::string>& env, const std::string& cwd,
           const std::string& input_file, int expected = 0,
           long* own_kb = nullptr) {
  std::vector<char*> args = CStrings(argv), envp = CStrings(env);
  auto start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int in = open(input_file.c_str(), O_RDONLY);
    int null = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(null, 1);
    dup2(null, 2);
    if (chdir(cwd.c_str()) != 0) _exit(126);
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  const std::string status_path = "/proc/" + std::to_string(pid) + "/status";
  // Until it has exec'd, the child is a copy of the bench: its readings
  // count only under the program's own name.
  std::string name = argv[0].substr(argv[0].rfind('/') + 1).substr(0, 15);
  int status = 0;
  struct rusage usage;
  if (own_kb != nullptr) *own_kb = 0;
  for (;;) {
    pid_t done = wait4(pid, &status, own_kb != nullptr ? WNOHANG : 0, &usage);
    if (done == pid) break;
    if (done < 0) Die("wait for " + argv[0]);
    std::ifstream file(status_path);
    std::string line;
    bool exec_d = false;
    while (std::getline(file, line)) {
      if (line.compare(0, 5, "Name:") == 0) {
        exec_d = line.find(name) != std::string::npos;
      }
      if (exec_d && line.compare(0, 6, "VmHWM:") == 0) {
        long kb = std::atol(line.c_str() + 6);
        if (kb > *own_kb) *own_kb = kb;
      }
    }
    usleep(1000);
  }
  Sample s;
  s.ms =
      std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  s.max_rss_kb = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != expected) {
    Die("unexpected exit from " + argv[0]);
  }
  return s;
}

// The push gate over a history made with git fast-import: 100,000 commits
// in one chain (good, bad, Chinese, long messages), unreachable from any
// ref, so that a pre-receive told of a new branch at the tip judges them
// all, as it would a push that brings them.
void GateFigures(const std::string& git_msg, const std::string& commitlint,
                 const std::vector<std::string>& env) {
  // The bench's own git commands here run in the scratch home too.
  setenv("HOME", g_scratch.c_str(), 1);
  setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
  const std::string server = g_scratch + "/gate.git";
  const std::string hooks = g_scratch + "/gate-hooks";
  Sh("git init -q --bare " + server + " && mkdir -p " + hooks + " && ln -s " +
     git_msg + " " + hooks + "/pre-receive");
  const size_t kCommits = 100000;
  {
    std::string stream;
    const char* kMessages[] = {
        "feat(api): add the endpoint %zu\n\nBody line.\n",
        "fix（api）：look-alikes %zu\n",
        "fix(登录): 修正第 %zu 次登录失败\n\n详细说明。\n\nCloses fix #%zu\n",
        "Update dependencies %zu\n",
        "docs(readme): "
        "a long header that goes well past the seventy-two columns %zu\n\n"
        "%s\n",
    };
    std::string paragraph(2000, 'p');
    for (size_t i = 0; i < kCommits; ++i) {
      char message[4096];
      const char* format = kMessages[i % 5];
      if (i % 5 == 4) {
        std::snprintf(message, sizeof message, format, i, paragraph.c_str());
      } else {
        std::snprintf(message, sizeof message, format, i, i);
      }
      size_t size = std::strlen(message);
      stream += "commit refs/heads/made\nmark :" + std::to_string(i + 1) +
                "\ncommitter B <b@example.org> " +
                std::to_string(1600000000 + i) + " +0000\ndata " +
                std::to_string(size) + "\n" + message + "\n";
      if (i > 0) stream += "from :" + std::to_string(i) + "\n";
      stream += "\n";
    }
    WriteFile(g_scratch + "/import", stream);
  }
  Sh("cd " + server + " && git fast-import --quiet < " + g_scratch + "/import");
  auto rev = [&](const std::string& what) {
    std::string out = g_scratch + "/rev";
    Sh("cd " + server + " && git rev-parse " + what + " > " + out);
    std::ifstream file(out);
    std::string id;
    file >> id;
    return id;
  };
  const std::string tip = rev("made");
  Sh("cd " + server + " && git update-ref -d refs/heads/made");
  const std::string zero(40, '0');
  const std::string push = g_scratch + "/push";
  WriteFile(push, zero + " " + tip + " refs/heads/new\n");
  const std::string hook = hooks + "/pre-receive";
  // What the repository already has below the push: nothing, or a ref at
  // the commit `below` the tip.
  auto already = [&](size_t below) {
    if (below == 0) {
      Sh("cd " + server +
         " && git update-ref -d refs/heads/old 2>/dev/null; "
         "true");
    } else {
      Sh("cd " + server + " && git update-ref refs/heads/old " + tip + "~" +
         std::to_string(below));
    }
  };
  // 1. All of them as one push, against git log over the same commits.
  {
    already(0);
    std::vector<double> ours, floor;
    for (int i = 0; i < 5; ++i) {
      ours.push_back(Run({hook}, env, server, push, 1).ms);
      floor.push_back(Run({"/usr/bin/git", "log", "--format=%B", "-z", tip},
                          env, server, push)
                          .ms);
    }
    double a = Median(ours), b = Median(floor);
    Row("pre-receive, 100,000 new commits vs git log",
        Fmt("%.0f ms vs %.0f ms", a, b), a / b, "<= 1.5", a / b <= 1.5);
    // Its own memory, at three sizes of push: flat.
    for (size_t commits : {size_t(1000), size_t(10000), kCommits}) {
      already(commits == kCommits ? 0 : commits);
      long kb = 0;
      Run({hook}, env, server, push, 1, &kb);
      char figure[64];
      std::snprintf(figure, sizeof figure, "  its own peak RSS, %zu commits",
                    commits);
      Row(figure, Fmt("%.1f MiB", kb / 1024.0, 0), kb / 1024.0, "<= 16",
          kb / 1024.0 <= 16);
    }
  }
  // 2. README's old loop (two processes a commit) and commitlint, over the
  // last 1,000 commits, against the gate over the same.
  {
    already(1000);
    const std::string check = hooks + "/commit-msg";
    Sh("ln -sf " + git_msg + " " + check);
    WriteFile(g_scratch + "/loop",
              "for commit in $(git rev-list --reverse old.." + tip +
                  "); do\n  git log -1 --format=%B \"$commit\" | " + check +
                  " /dev/stdin 2>/dev/null\ndone\n");
    std::vector<double> gate, loop;
    for (int i = 0; i < 3; ++i) {
      gate.push_back(Run({hook}, env, server, push, 1).ms);
      loop.push_back(
          Run({"/bin/sh", g_scratch + "/loop"}, env, server, push, 0).ms);
    }
    double a = Median(loop), b = Median(gate);
    Figure("  README's old loop, 1,000 commits, vs the gate",
           Fmt("%.0f ms vs %.1f ms", a, b), a / b);
    if (!commitlint.empty()) {
      // The folder bench/run installed commitlint into. It takes most of a
      // second a commit here: once, over the last 20 commits.
      already(20);
      std::string lint = commitlint.substr(0, commitlint.rfind('/'));
      double c =
          Run({"/usr/bin/env", "node",
               lint + "/node_modules/@commitlint/cli/cli.js", "--config",
               lint + "/commitlint.config.mjs", "--from", "old", "--to", tip},
              env, server, push, 1)
              .ms;
      std::vector<double> gate20;
      for (int i = 0; i < 3; ++i) {
        gate20.push_back(Run({hook}, env, server, push, 1).ms);
      }
      double d = Median(gate20);
      Figure("  commitlint --from --to, 20 commits, vs the gate",
             Fmt("%.0f ms vs %.1f ms", c, d), c / d);
    }
  }
  // 3. A push of 100 good commits through the local path, end to end,
  // against the same push to a repository with no hook. The server forgets
  // the ref after each push, so that the next brings them again.
  {
    const std::string client = g_scratch + "/client",
                      bare = g_scratch + "/plain.git";
    Sh("git init -q --bare " + bare + " && git init -q " + client + " && cd " +
       client +
       " && git commit -q --allow-empty -m "
       "'chore(bench): base' && i=0; while [ $i -lt 100 ]; do git commit -q "
       "--allow-empty -m \"feat(bench): commit $i\"; i=$((i+1)); done");
    Sh("ln -sf " + hook + " " + server + "/hooks/pre-receive");
    auto push_to = [&](const std::string& to) {
      Sample s = Run({"/usr/bin/git", "push", "-q", to, "HEAD:refs/heads/p"},
                     env, client, push);
      Sh("git -C " + to + " update-ref -d refs/heads/p");
      return s.ms;
    };
    std::vector<double> gated, plain;
    for (int i = 0; i < 9; ++i) {
      gated.push_back(push_to(server));
      plain.push_back(push_to(bare));
    }
    double a = Median(gated), b = Median(plain);
    Figure("  a 100-commit push through a path vs no hook",
           Fmt("%.1f ms vs %.1f ms", a, b), a / b);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    Die("usage: git_msg_bench <git-msg> <prompt program> <no-op program> "
        "[<commitlint command>]");
  }
  const std::string git_msg = argv[1], prompt_program = argv[2], noop = argv[3];
  // Started with a message file's path, as git starts a commit-msg hook.
  const std::string commitlint = argc == 5 ? argv[4] : "";
  char tmpl[] = "/tmp/git_msg_bench_XXXXXX";
  if (mkdtemp(tmpl) == nullptr) Die("mkdtemp");
  g_scratch = tmpl;
  const std::string repo = g_scratch + "/repo", bin = g_scratch + "/bin",
                    tmp = g_scratch + "/tmp";
  Sh("mkdir -p " + repo + " " + bin + " " + tmp);
  WriteFile(g_scratch + "/.gitconfig",
            "[user]\n\tname = Bench\n\temail = bench@example.org\n"
            "[gc]\n\tauto = 0\n[commit]\n\tgpgSign = false\n");
  const std::vector<std::string> real_env = {
      "HOME=" + g_scratch, "GIT_CONFIG_NOSYSTEM=1", "PATH=/usr/bin:/bin",
      "TMPDIR=" + tmp, "LC_ALL=C"};
  // A git that does nothing: what is left is git-msg's own cost.
  Sh("cp " + noop + " " + bin + "/git");
  const std::vector<std::string> trivial_env = {
      "HOME=" + g_scratch, "PATH=" + bin + ":/usr/bin:/bin", "TMPDIR=" + tmp,
      "LC_ALL=C"};
  Sh("cd " + repo + " && HOME=" + g_scratch +
     " GIT_CONFIG_NOSYSTEM=1 sh -c 'git init -q . && echo a > a && git add a "
     "&& git commit -q -m start'");

  const std::string answers = g_scratch + "/answers";
  WriteFile(answers, "2\nparser\nhandle empty input\n\n\n#12\n");
  const std::string message = g_scratch + "/message";
  WriteFile(message, "fix(parser): handle empty input\n\nCloses fix #12");
  const std::string line = g_scratch + "/line";
  WriteFile(line, "x\n");

  std::printf("| %-44s | %-30s | %6s | %-6s | %-4s |\n", "figure", "measured",
              "value", "target", "");
  std::printf("|%s|%s|%s|%s|%s|\n", std::string(46, '-').c_str(),
              std::string(32, '-').c_str(), std::string(8, '-').c_str(),
              std::string(8, '-').c_str(), std::string(6, '-').c_str());

  // 1. A whole run against git commit alone, interleaved.
  {
    std::vector<double> ours, git;
    for (int i = 0; i < 41; ++i) {
      ours.push_back(Run({git_msg, "-amend"}, real_env, repo, answers).ms);
      git.push_back(Run({"/usr/bin/git", "commit", "--amend", "-F", message},
                        real_env, repo, line)
                        .ms);
    }
    double a = Median(ours), b = Median(git);
    Row("whole run -amend vs git commit --amend -F",
        Fmt("%.2f ms vs %.2f ms", a, b), a / b, "<= 1.05", a / b <= 1.05);
    // Where the difference goes: git-msg's own run, and what any one more
    // process costs here, whatever it does.
    std::vector<double> alone, process;
    for (int i = 0; i < 41; ++i) {
      alone.push_back(Run({git_msg, "-amend"}, trivial_env, repo, answers).ms);
      process.push_back(Run({noop}, trivial_env, repo, line).ms);
    }
    double c = Median(alone), d = Median(process);
    Figure("  of which: git-msg with a no-op git",
           Fmt("%.2f ms (%.2f ms over 2 no-ops)", c, c - 2 * d), c / b);
    Figure("  of which: starting any one process here",
           Fmt("%.2f ms, floor ratio %.2f", d, (b + d) / b), (b + d) / b);
  }
  // 2. Time until the type prompt is on a pseudo-terminal, read plainly and
  // with the line editor taking the terminal.
  std::vector<std::string> editor_env = trivial_env;
  editor_env.push_back("TERM=xterm-256color");
  auto first_prompt = [&](const std::vector<std::string>& env,
                          const char* figure) {
    std::vector<double> ours, base;
    for (int i = 0; i < 41; ++i) {
      ours.push_back(TimeToPrompt(git_msg, "(必填): ", env, repo));
      base.push_back(TimeToPrompt(prompt_program, "prompt: ", env, repo));
    }
    double a = Median(ours), b = Median(base);
    Row(figure, Fmt("%.2f ms vs %.2f ms", a, b), a / b, "<= 1.3", a / b <= 1.3);
    return std::make_pair(a, b);
  };
  // The hook's skipping path: a rebase starts it once per commit, with a
  // message of its own ("message"); it must cost little more than starting
  // a program at all. The yardstick is static and not position-independent:
  // the hardened program (a static PIE) pays its relocation here.
  {
    const std::string hook = g_scratch + "/prepare-commit-msg";
    Sh("ln -s " + git_msg + " " + hook);
    const std::string file = repo + "/.git/COMMIT_EDITMSG";
    WriteFile(file, "picked\n");
    std::vector<double> ours, base;
    for (int i = 0; i < 41; ++i) {
      ours.push_back(Run({hook, file, "message"}, trivial_env, repo, line).ms);
      base.push_back(Run({noop}, trivial_env, repo, line).ms);
    }
    double a = Median(ours), b = Median(base);
    Row("hook, a message of its own vs no-op C++",
        Fmt("%.2f ms vs %.2f ms", a, b), a / b, "<= 1.4", a / b <= 1.4);
  }

  // The commit-msg check: a -m message, where the file alone decides (no
  // process), against the no-op; an editor's message with git's comment
  // block, where git's comment text is asked for (one `git var -l`); and
  // commitlint's conventional preset (Node.js) on the same -m message.
  {
    const std::string check = g_scratch + "/commit-msg";
    Sh("ln -s " + git_msg + " " + check);
    const std::string by_m = g_scratch + "/by_m",
                      edited = g_scratch + "/edited";
    WriteFile(by_m, "fix(parser): handle empty input\n\nCloses fix #12\n");
    WriteFile(edited,
              "fix(parser): handle empty input\n\n# Please enter the commit "
              "message for your changes. Lines starting\n# with '#' will be "
              "ignored, and an empty message aborts the commit.\n#\n# On "
              "branch main\n# Changes to be committed:\n#\tmodified:   a\n#\n");
    std::vector<double> ours, base, editor, theirs;
    for (int i = 0; i < 41; ++i) {
      ours.push_back(Run({check, by_m}, real_env, repo, line).ms);
      base.push_back(Run({noop}, real_env, repo, line).ms);
      editor.push_back(Run({check, edited}, real_env, repo, line).ms);
      if (!commitlint.empty() && i < 11) {
        theirs.push_back(Run({commitlint, by_m}, real_env, repo, line).ms);
      }
    }
    double a = Median(ours), b = Median(base), c = Median(editor);
    Row("commit-msg check, a -m message vs no-op C++",
        Fmt("%.2f ms vs %.2f ms", a, b), a / b, "<= 1.5", a / b <= 1.5);
    Figure("  an editor's message (one git var -l)", Fmt("%.2f ms", c, 0),
           c / b);
    if (!theirs.empty()) {
      double d = Median(theirs);
      Figure("  commitlint (Node.js), the -m message", Fmt("%.2f ms", d, 0),
             d / b);
    }
    // One long line: the check is linear in the file (both are under the
    // 16 MiB a message may take; a longer one is refused once read that
    // far, and a 30 MB one is timed for that).
    const std::string long4 = g_scratch + "/long4",
                      long12 = g_scratch + "/long12",
                      long30 = g_scratch + "/long30";
    WriteFile(long4, "fix(parser): " + std::string(4 * 1000 * 1000, 'x'));
    WriteFile(long12, "fix(parser): " + std::string(12 * 1000 * 1000, 'x'));
    WriteFile(long30, "fix(parser): " + std::string(30 * 1000 * 1000, 'x'));
    std::vector<double> four, twelve, thirty;
    for (int i = 0; i < 5; ++i) {
      four.push_back(Run({check, long4}, real_env, repo, line).ms);
      twelve.push_back(Run({check, long12}, real_env, repo, line).ms);
      thirty.push_back(Run({check, long30}, real_env, repo, line, 1).ms);
    }
    double e = Median(four), f = Median(twelve), g = Median(thirty);
    Row("commit-msg check, a 12 MB line vs a 4 MB one",
        Fmt("%.1f ms vs %.1f ms", f, e), f / e, "<= 3.5", f / e <= 3.5);
    Figure("  a 30 MB line, refused past 16 MiB", Fmt("%.1f ms", g, 0), g / e);
  }

  first_prompt(trivial_env, "time to first prompt (pty) vs trivial C++");
  { first_prompt(editor_env, "  the same with the line editor"); }
  // 2b. -amend at a terminal, in a real repository: the first prompt does
  // not wait for HEAD's message; the type is filled in a moment later.
  {
    std::vector<std::string> env = real_env;
    env.push_back("TERM=xterm-256color");
    std::vector<double> ours, base, filled;
    for (int i = 0; i < 41; ++i) {
      ours.push_back(TimeToPrompt(git_msg, "(必填): ", env, repo, {"-amend"}));
      base.push_back(TimeToPrompt(prompt_program, "prompt: ", env, repo));
      auto start = Clock::now();
      Pty run({git_msg, "-amend"}, env, repo);
      run.WaitFor("(必填): ");
      run.WaitFor("fix");
      filled.push_back(
          std::chrono::duration<double, std::milli>(Clock::now() - start)
              .count());
    }
    double a = Median(ours), b = Median(base), c = Median(filled);
    Row("  -amend, real git, line editor", Fmt("%.2f ms vs %.2f ms", a, b),
        a / b, "<= 1.3", a / b <= 1.3);
    Figure("  of which: start to the type filled in", Fmt("%.2f ms", c, 0),
           c / b);
  }
  // 2c. From a key to its repaint, typed near the start of a
  // 2,000-character answer (26 rows, all in a 50-row window), so that every
  // row is drawn again: the time until the cursor is put after the new
  // character.
  {
    std::vector<double> times;
    Pty::Settings tall;
    tall.rows = 50;
    Pty run({git_msg}, editor_env, repo, tall);
    run.WaitFor("(必填): ");
    run.Type("2\rparser\r");
    run.WaitFor("简短描述");
    run.Type(std::string(2000, 'a'));
    run.WaitFor("aaaa");
    const int kPromptColumns = 30;  // 对本次提交进行简短描述(必填):
    run.Type("\x1b[H\x1b[C");       // the second character
    run.WaitFor("\r\x1b[" + std::to_string(kPromptColumns + 1) + "C");
    for (int i = 2; i <= 42; ++i) {
      auto start = Clock::now();
      run.Type("Q");
      run.WaitFor("\r\x1b[" + std::to_string(kPromptColumns + i) + "C");
      times.push_back(
          std::chrono::duration<double, std::milli>(Clock::now() - start)
              .count());
    }
    run.Type("\x03");  // Ctrl-C: nothing is committed
    double a = Median(times);
    Row("key to repaint, start of a 2,000-char answer", Fmt("%.3f ms", a, 0), a,
        "< 1 ms", a < 1.0);
  }
  // 3. Peak memory of a whole run against the same trivial program.
  {
    std::vector<double> ours, base;
    for (int i = 0; i < 11; ++i) {
      ours.push_back(Run({git_msg}, trivial_env, repo, answers).max_rss_kb);
      base.push_back(Run({prompt_program}, trivial_env, repo, line).max_rss_kb);
    }
    double a = Median(ours), b = Median(base);
    Row("peak RSS of a whole run vs trivial C++",
        Fmt("%.0f KiB vs %.0f KiB", a, b), a / b, "<= 1.5", a / b <= 1.5);
  }
  // 3b. The same at a terminal with the line editor, typed at.
  {
    const char* const kKeys[] = {"2\r", "parser\r", "handle empty input\r",
                                 "\r",  "\r",       "#12\r"};
    std::vector<double> ours, base;
    for (int i = 0; i < 11; ++i) {
      Pty run({git_msg}, editor_env, repo);
      for (const char* keys : kKeys) {
        run.WaitFor("):");
        run.WaitForRawMode();
        run.Type(keys);
      }
      ours.push_back(static_cast<double>(run.Finish()));
      Pty yardstick({prompt_program}, editor_env, repo);
      yardstick.WaitFor("prompt: ");
      yardstick.Type("x\r");
      base.push_back(static_cast<double>(yardstick.Finish()));
    }
    double a = Median(ours), b = Median(base);
    Row("  the same at a terminal, line editor",
        Fmt("%.0f KiB vs %.0f KiB", a, b), a / b, "<= 1.5", a / b <= 1.5);
  }
  // 3c. From the type's answer to the scope prompt, in a repository of
  // 10 000 commits, whose recent scopes are read meanwhile.
  {
    const std::string big = g_scratch + "/big";
    Sh("mkdir -p " + big + " && cd " + big + " && HOME=" + g_scratch +
       " GIT_CONFIG_NOSYSTEM=1 sh -c 'git init -q . && i=0; "
       "while [ $i -lt 10000 ]; do "
       "printf \"commit refs/heads/main\\ncommitter B <b@e> %d +0000\\n"
       "data <<E\\nfeat(scope%d): change %d\\nE\\n\\n\" $i $((i % 700)) $i; "
       "i=$((i+1)); done | git fast-import --quiet && git checkout -q main "
       "&& echo x > staged && git add staged'");
    std::vector<std::string> env = real_env;
    env.push_back("TERM=xterm-256color");
    std::vector<double> ms;
    for (int i = 0; i < 21; ++i) {
      Pty run({git_msg}, env, big);
      run.WaitFor("(必填): ");
      run.WaitForRawMode();
      auto start = Clock::now();
      run.Type("1\r");
      run.WaitFor("范围(必填):");
      ms.push_back(
          std::chrono::duration<double, std::milli>(Clock::now() - start)
              .count());
    }
    double a = Median(ms);
    Row("type answer to scope prompt, 10 000 commits", Fmt("%.2f ms", a, 0), a,
        "< 20 ms", a < 20);
  }
  // 3d. Scopes ranked by 1 000 staged paths, in 10 000 commits that each
  // touched a file: from the type's answer (given after 300 ms of reading
  // the list, as a person would) to the first ranked scope on screen, after
  // Up at the scope prompt.
  {
    const std::string ranked = g_scratch + "/ranked";
    Sh("mkdir -p " + ranked + " && cd " + ranked + " && HOME=" + g_scratch +
       " GIT_CONFIG_NOSYSTEM=1 sh -c 'git init -q . && i=0; "
       "while [ $i -lt 10000 ]; do "
       "printf \"commit refs/heads/main\\ncommitter B <b@e> %d +0000\\n"
       "data <<E\\nfeat(scope%d): change %d\\nE\\n"
       "M 644 inline d%d/f%d.c\\ndata <<E\\n%d\\nE\\n\\n\" "
       "$i $((i % 700)) $i $((i % 50)) $((i % 3000)) $i; "
       "i=$((i+1)); done | git fast-import --quiet && git checkout -q main "
       "&& git ls-files | head -n 1000 | while read f; do echo x >> $f; done "
       "&& git add -A'");
    std::vector<std::string> env = real_env;
    env.push_back("TERM=xterm-256color");
    std::vector<double> ms, git_ms;
    for (int i = 0; i < 11; ++i) {
      Pty run({git_msg}, env, ranked);
      run.WaitFor("(必填): ");
      run.WaitForRawMode();
      usleep(300 * 1000);
      auto start = Clock::now();
      run.Type("1\r");
      run.WaitFor("范围(必填):");
      run.WaitForRawMode();
      run.Type("\x1b[A");  // Up: the first ranked scope
      run.WaitFor("scope");
      ms.push_back(
          std::chrono::duration<double, std::milli>(Clock::now() - start)
              .count());
      git_ms.push_back(
          Run({"/usr/bin/git", "log", "-n", "500", "--format=%x00%s",
               "--name-only", "--no-renames", "-z"},
              real_env, ranked, line)
              .ms +
          Run({"/usr/bin/git", "diff", "--cached", "--name-only",
               "--no-renames", "-z"},
              real_env, ranked, line)
              .ms);
    }
    double a = Median(ms), c = Median(git_ms);
    Row("type answer to Up's ranked scope, 1 000 staged", Fmt("%.2f ms", a, 0),
        a, "< 20 ms", a < 20);
    Figure("  of which: git log and git diff, run alone",
           Fmt("%.2f ms, while the type is read", c, 0), c);
  }
  // 4. Linear in what was typed: a 64 MiB answer against an 8 MiB one.
  {
    const size_t small = 8u << 20, large = 64u << 20;
    const std::string small_file = g_scratch + "/small",
                      large_file = g_scratch + "/large";
    WriteFile(small_file,
              "1\ncore\nbig\n" + std::string(small, 'b') + "\n\n\n");
    WriteFile(large_file,
              "1\ncore\nbig\n" + std::string(large, 'b') + "\n\n\n");
    std::vector<double> t_small, t_large, rss_large;
    for (int i = 0; i < 7; ++i) {
      t_small.push_back(Run({git_msg}, trivial_env, repo, small_file).ms);
      Sample s = Run({git_msg}, trivial_env, repo, large_file);
      t_large.push_back(s.ms);
      rss_large.push_back(static_cast<double>(s.max_rss_kb));
    }
    double a = Median(t_large), b = Median(t_small);
    Row("64 MiB answer vs 8 MiB answer: time", Fmt("%.1f ms vs %.1f ms", a, b),
        a / b, "<= 9", a / b <= 9);
    double rss_mib = Median(rss_large) / 1024;
    Row("64 MiB answer: peak RSS / answer size",
        Fmt("%.1f MiB for %.0f MiB", rss_mib, 64), rss_mib / 64, "<= 3",
        rss_mib / 64 <= 3);
  }
  // 5. Bounded memory whatever git prints: a git that prints 100 MiB.
  {
    const std::string loud_bin = g_scratch + "/loud";
    Sh("mkdir -p " + loud_bin);
    WriteFile(loud_bin + "/git",
              "#!/bin/sh\nhead -c 104857600 /dev/zero | tr '\\0' x\n", 0755);
    const std::vector<std::string> loud_env = {
        "HOME=" + g_scratch, "PATH=" + loud_bin + ":/usr/bin:/bin",
        "TMPDIR=" + tmp, "LC_ALL=C"};
    // The program's own memory (the stand-in's shell, head and tr are
    // not its).
    std::vector<double> rss;
    for (int i = 0; i < 3; ++i) {
      long own_kb = 0;
      Run({git_msg}, loud_env, repo, answers, 0, &own_kb);
      rss.push_back(static_cast<double>(own_kb));
    }
    double rss_mib = Median(rss) / 1024;
    Row("peak RSS while git prints 100 MiB",
        Fmt("%.1f MiB for %.0f MiB", rss_mib, 100), rss_mib, "<= 16",
        rss_mib <= 16);
  }
  GateFigures(git_msg, commitlint, real_env);
  Sh("rm -rf " + g_scratch);
  return 0;
}
