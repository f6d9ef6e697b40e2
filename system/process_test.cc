#include "system/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/in_child.h"
#include "tests/scratch_dir.h"

namespace gitmsg {
namespace {

// A scratch directory tree with a few candidate programs; the test changes
// into it and sets PATH, restoring both afterwards.
class LookPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Create("lookpath"));
    root_ = scratch_.path();
    for (const char* dir : {"/bin", "/noexec", "/dir", "/rel"}) {
      ASSERT_EQ(mkdir((root_ + dir).c_str(), 0755), 0);
    }
    MakeFile("/bin/git", 0755);
    MakeFile("/noexec/git", 0644);
    ASSERT_EQ(mkdir((root_ + "/dir/git").c_str(), 0755), 0);
    MakeFile("/rel/git", 0755);
    // Sits in the directory that the tests run in, so the PATH entries "." and "" have an
    // executable to find and give the relative-directory error instead of "not found".
    MakeFile("/git", 0755);
    const char* path = getenv("PATH");
    saved_path_ = path != nullptr ? path : "";
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    saved_cwd_ = cwd;
    ASSERT_EQ(chdir(root_.c_str()), 0);
  }
  // Leaves the scratch tree before removing it, since the saved directory is where later tests
  // expect to be.
  void TearDown() override {
    ASSERT_EQ(chdir(saved_cwd_.c_str()), 0);
    setenv("PATH", saved_path_.c_str(), 1);
    ASSERT_TRUE(scratch_.Remove());
  }
  // The mode is set by chmod because a newly created file gets no execute bits and is subject to
  // the umask. The temporary stream is closed by the end of its statement, so the content is
  // written before then.
  void MakeFile(const char* name, mode_t mode) {
    std::string path = root_ + name;
    std::ofstream(path) << "#!/bin/sh\n";
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
  }

  gitmsg_test::ScratchDir scratch_;
  std::string root_, saved_path_, saved_cwd_;
};

TEST_F(LookPathTest, UsesOnlyAbsoluteEntriesThatHoldAnExecutableFile) {
  const std::string not_found =
      "exec: \"git\": executable file not found in $PATH";
  const std::string relative =
      "exec: \"git\": cannot run executable found relative to current "
      "directory";
  // An empty entry means the current directory: ":<root>/noexec" meets <root>/git there and gives
  // the relative error. The plain entry "noexec" is relative too, but its file can't be executed,
  // so the answer is "not found". With ".:<root>/bin" the relative match does not stop the search,
  // and the absolute one wins.
  struct {
    std::string path_env;
    std::string found;  // empty: the error below
    std::string error;
  } const kCases[] = {
      {root_ + "/bin", root_ + "/bin/git", ""},
      {root_ + "/bin/", root_ + "/bin/git", ""},
      {root_ + "/noexec:" + root_ + "/dir:" + root_ + "/bin",
       root_ + "/bin/git", ""},
      {".:" + root_ + "/bin", root_ + "/bin/git", ""},
      {root_ + "/noexec", "", not_found},
      {root_ + "/dir", "", not_found},
      {"", "", not_found},
      {".", "", relative},
      {":" + root_ + "/noexec", "", relative},
      {root_ + "/noexec:", "", relative},
      {"rel", "", relative},
      {"noexec", "", not_found},
  };
  for (const auto& c : kCases) {
    setenv("PATH", c.path_env.c_str(), 1);
    std::string found;
    Status status = LookPath("git", &found);
    if (c.found.empty()) {
      EXPECT_FALSE(status.ok()) << c.path_env;
      EXPECT_EQ(status.text(), c.error) << c.path_env;
    } else {
      EXPECT_TRUE(status.ok()) << c.path_env << ": " << status.text();
      EXPECT_EQ(found, c.found) << c.path_env;
    }
  }
  // An unset PATH must give the same error as an empty one.
  unsetenv("PATH");
  std::string found;
  EXPECT_EQ(LookPath("git", &found).text(), not_found);
}

TEST(SignalTextTest, NamesCommonSignalsAndNumbersTheRest) {
  EXPECT_EQ(SignalText(SIGINT), "signal: interrupt");
  EXPECT_EQ(SignalText(SIGKILL), "signal: killed");
  EXPECT_EQ(SignalText(SIGSEGV), "signal: segmentation fault");
  EXPECT_EQ(SignalText(SIGTERM), "signal: terminated");
  EXPECT_EQ(SignalText(SIGTRAP), "signal: trace/breakpoint trap");
  // The expected number is computed because signal numbers differ between platforms.
  EXPECT_EQ(SignalText(SIGWINCH), "signal " + std::to_string(SIGWINCH));
}

// The runner, driven with sh -c one-liners: each case is independent.
struct Ran {
  Status status;
  // No exit status is negative, so a value that was never stored can't pass for a real one.
  int exit_status = -1;
  std::string output;
};

Ran RunSh(const std::string& script) {
  Ran ran;
  ran.status = RunProcess(
      "sh", {"-c", script},
      [&](std::string_view piece) { ran.output.append(piece); },
      &ran.exit_status);
  return ran;
}

using gitmsg_test::InChild;

// Signal 0 delivers nothing and only checks that the process can be signalled. It succeeds for a
// zombie too, so a false result for a former child shows that it was reaped as well as killed.
bool Alive(pid_t pid) { return kill(pid, 0) == 0; }

TEST(ProcessTest, CollectsBothStreamsInOrderAndTheExitStatus) {
  Ran ran = RunSh("echo a; echo b >&2; echo c; exit 7");
  ASSERT_TRUE(ran.status.ok()) << ran.status.text();
  EXPECT_EQ(ran.exit_status, 7);
  EXPECT_EQ(ran.output, "a\nb\nc\n");
}

TEST(ProcessTest, StandardInputIsTheNullDevice) {
  // cat ends at once only if its input is at end of file; with an inherited terminal it would
  // wait.
  Ran ran = RunSh("cat; echo done");
  ASSERT_TRUE(ran.status.ok());
  EXPECT_EQ(ran.output, "done\n");
}

TEST(ProcessTest, OutputLargerThanThePipeBufferArrivesWhole) {
  // Far more than a pipe holds, so the child blocks in its writes until someone reads. A runner
  // that waited for the exit before reading would hang here.
  Ran ran = RunSh("head -c 3000000 /dev/zero");
  ASSERT_TRUE(ran.status.ok());
  EXPECT_EQ(ran.output, std::string(3000000, '\0'));
}

// Runs `sh -c script` with `input` fed to it and standard error apart.
Ran RunShFed(const std::string& script, const std::string& input,
             std::string* errors) {
  Ran ran;
  Process child;
  ProcessOptions options;
  options.input = input;
  options.errors_apart = true;
  ran.status = StartProcess("sh", {"-c", script}, &child, options);
  if (!ran.status.ok()) return ran;
  ran.status =
      child.Finish([&](std::string_view piece) { ran.output.append(piece); },
                   &ran.exit_status);
  *errors = child.errors();
  return ran;
}

// Input larger than a pipe holds reaches a child that reads it as its
// output comes back (neither side waits on the other); standard error,
// apart, is kept on its own.
TEST(ProcessTest, InputIsFedWhileOutputIsReadAndErrorsStayApart) {
  std::string input;
  for (int i = 0; i < 200000; ++i) input += std::to_string(i) + "\n";
  std::string errors;
  Ran ran = RunShFed("cat; echo said >&2", input, &errors);
  ASSERT_TRUE(ran.status.ok()) << ran.status.text();
  EXPECT_EQ(ran.exit_status, 0);
  EXPECT_EQ(ran.output, input);
  EXPECT_EQ(errors, "said\n");
  // Empty input is an ended one.
  ran = RunShFed("cat; echo end", "", &errors);
  EXPECT_EQ(ran.output, "end\n");
}

// A child that never reads its input, or stops early, is no error and no
// signal to this program; only the start of a flood on standard error is
// kept.
TEST(ProcessTest, AChildThatStopsReadingItsInputIsNoError) {
  std::string errors;
  Ran ran = RunShFed("head -c 1 >/dev/null; exit 3",
                     std::string(4 * 1024 * 1024, 'x'), &errors);
  ASSERT_TRUE(ran.status.ok()) << ran.status.text();
  EXPECT_EQ(ran.exit_status, 3);
  ran = RunShFed("head -c 1000000 /dev/zero >&2", "", &errors);
  ASSERT_TRUE(ran.status.ok()) << ran.status.text();
  EXPECT_EQ(errors.size(), Process::kMaxErrorBytes);
  EXPECT_EQ(ran.output, "");
}

TEST(ProcessTest, EndsWhenTheChildEndsThoughAJobItLeftHoldsThePipe) {
  auto start = std::chrono::steady_clock::now();
  // The background sleep inherits the pipe's write end, so end of file would come only after 30
  // seconds. The shell prints the job's pid, which is used below to check that the job was left
  // alone and then to kill it.
  Ran ran = RunSh("sleep 30 & echo $!");
  auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(ran.status.ok());
  EXPECT_EQ(ran.exit_status, 0);
  // Not a timing: the job holds the pipe for 30 s.
  EXPECT_LT(took, std::chrono::seconds(20));
  pid_t job = std::stoi(ran.output);
  EXPECT_TRUE(Alive(job));
  kill(job, SIGKILL);
}

TEST(ProcessTest, AChildEndedByASignalIsAnErrorNamingIt) {
  Ran ran = RunSh("echo before; kill -TERM $$");
  EXPECT_FALSE(ran.status.ok());
  EXPECT_EQ(ran.status.text(), "signal: terminated");
  EXPECT_EQ(ran.output, "before\n");
}

TEST(ProcessTest, WorksWithChildSignalsIgnoredByTheCaller) {
  EXPECT_EQ(InChild([] {
              // While SIGCHLD is ignored the system discards exit statuses and waitpid() fails, so
              // getting 5 back shows that the runner dealt with this. 99 stands for a failed run.
              signal(SIGCHLD, SIG_IGN);
              Ran ran = RunSh("exit 5");
              return ran.status.ok() ? ran.exit_status : 99;
            }),
            5);
}

TEST(ProcessTest, TheChildStartsWithTheCallersDispositions) {
  // The caller ignores SIGHUP (as nohup does) and nothing else; SIGINT is
  // ignored here while the child runs. The child has only SIGHUP ignored.
  EXPECT_EQ(InChild([] {
              // Must come before the first run: the disposition found when a signal is first
              // managed is recorded then and kept as the caller's.
              signal(SIGHUP, SIG_IGN);
              IgnoredSignals interrupts({SIGINT, SIGQUIT});
              Ran hup = RunSh("kill -HUP $$; echo survived");
              Ran intr = RunSh("kill -INT $$; echo survived");
              bool hup_ignored = hup.status.ok() && hup.output == "survived\n";
              bool int_default = intr.status.text() == "signal: interrupt";
              // One bit for each finding, so a wrong result tells which failed: 2 means that only
              // the SIGINT half held.
              return (hup_ignored ? 1 : 0) + (int_default ? 2 : 0);
            }),
            3);
}

// Whether the child has ended is told without waiting, and without taking
// its exit status from Finish.
TEST(ProcessTest, ExitedTellsWithoutWaitingOrReaping) {
  gitmsg_test::ScratchDir scratch;
  ASSERT_TRUE(scratch.Create("process_test"));
  // The child loops until this file exists, so it can't have exited at the first check below.
  const std::string go = scratch.path() + "/go";
  Process process;
  ASSERT_TRUE(StartProcess("sh",
                           {"-c", "while [ ! -e '" + go +
                                      "' ]; do sleep 0.01; done; echo out; "
                                      "exit 3"},
                           &process)
                  .ok());
  EXPECT_FALSE(process.Exited());
  std::ofstream(go) << "";
  bool exited = false;
  // Polls for at most 400 times 25 ms, about 10 seconds, so a failure ends the test instead of
  // hanging it.
  for (int i = 0; i < 400 && !exited; ++i) {
    exited = process.Exited();
    if (!exited) usleep(25000);
  }
  EXPECT_TRUE(exited);
  std::string output;
  int status = -1;
  ASSERT_TRUE(
      process.Finish([&](std::string_view s) { output.append(s); }, &status)
          .ok());
  EXPECT_EQ(status, 3);
  EXPECT_EQ(output, "out\n");
  EXPECT_FALSE(process.Exited());  // nothing to tell any more
}

TEST(ProcessTest, DestroyedBeforeItFinishedKillsAndReapsTheChild) {
  gitmsg_test::ScratchDir scratch;
  ASSERT_TRUE(scratch.Create("process_test"));
  std::string pid_file = scratch.path() + "/pid";
  pid_t pid = 0;
  {
    Process process;
    // The pid is written under another name and then moved, so the file never appears
    // half-written. exec keeps the shell's pid, so the pid in the file is that of the sleep
    // itself.
    ASSERT_TRUE(StartProcess("sh",
                             {"-c", "echo $$ > '" + pid_file + "'.new && mv '" +
                                        pid_file + "'.new '" + pid_file +
                                        "' && exec sleep 30"},
                             &process)
                    .ok());
    for (int i = 0; i < 400 && access(pid_file.c_str(), F_OK) != 0; ++i) {
      usleep(25000);
    }
    std::ifstream(pid_file) >> pid;
    // Also guards the checks on Alive: kill() with pid 0 addresses the caller's own process group
    // and would succeed.
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(Alive(pid));
  }
  // Reaped, so not even a zombie is left.
  EXPECT_FALSE(Alive(pid));
}

TEST(ProcessTest, ASignalThatEndsTheProgramIsPassedToTheChildFirst) {
  gitmsg_test::ScratchDir scratch;
  ASSERT_TRUE(scratch.Create("process_test"));
  std::string note = scratch.path() + "/child_got";
  // The child notes the signal it gets; the program dies of the same one.
  std::string ready = scratch.path() + "/ready";
  int ended_by = InChild([&] {
    Process process;
    // The ready file is touched only once the trap is set; a SIGTERM before that would end the
    // shell without a note.
    if (!StartProcess("sh",
                      {"-c", "trap 'echo TERM > \"" + note +
                                 "\"; exit 0' TERM; touch '" + ready +
                                 "'; while :; do sleep 0.05; done"},
                      &process)
             .ok()) {
      return 99;
    }
    for (int i = 0; i < 400 && access(ready.c_str(), F_OK) != 0; ++i) {
      usleep(25000);
    }
    // Ends this process inside the call, so the destructor of `process` never runs and the child
    // hears of the signal only through the registered cleanup. 98 is returned only if the signal
    // was not fatal.
    raise(SIGTERM);
    return 98;
  });
  EXPECT_EQ(ended_by, 128 + SIGTERM);
  // The shell runs its trap only after the current sleep returns, possibly after its parent has
  // died, so the note may appear late.
  for (int i = 0; i < 400 && access(note.c_str(), F_OK) != 0; ++i) {
    usleep(25000);
  }
  EXPECT_EQ(access(note.c_str(), F_OK), 0) << "the child never got SIGTERM";
}

}  // namespace
}  // namespace gitmsg
