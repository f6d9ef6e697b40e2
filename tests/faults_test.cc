// Faults and hostile input: a full disk, signals, an unusable temporary
// directory, closed input, and answers no one should type.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "harness.h"

namespace gitmsg_test {
namespace {

using FaultsTest = FakeGitTest;

// A body far larger than the file size limit that the run is given.
const std::string kLongAnswers =
    "1\ncore\nadd login\n" + std::string(256 * 1024, 'b') + "\n\n\n";

// A string literal with its NUL bytes.
template <size_t N>
std::string Bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

void LimitFileSize() {
  struct rlimit limit = {1000, 1000};
  setrlimit(RLIMIT_FSIZE, &limit);
}

TEST_F(FaultsTest, FullDiskIsReportedAndTheFileRemoved) {
  before_exec_ = [] {
    LimitFileSize();
    signal(SIGXFSZ, SIG_IGN);  // writes then fail with EFBIG
  };
  RunResult r = Run({}, kLongAnswers);
  ExpectFileError(r, "write", tmp_, "file too large");
  EXPECT_TRUE(MessageFiles(tmp_).empty());
}

TEST_F(FaultsTest, FileSizeSignalStillRemovesTheFile) {
  before_exec_ = LimitFileSize;
  RunResult r = Run({}, kLongAnswers);
  EXPECT_EQ(r.signal, SIGXFSZ);
  EXPECT_FALSE(GitRan());
  EXPECT_TRUE(MessageFiles(tmp_).empty());
}

TEST_F(FaultsTest, TerminationWhileGitRunsRemovesTheFile) {
  for (int sig : {SIGTERM, SIGHUP, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM,
                  SIGPROF, SIGXCPU}) {
    std::string marker = root_ + "/git_started";
    unlink(marker.c_str());
    env_["FAKE_GIT_WAIT"] = marker;
    while_running_ = [&](pid_t pid) {
      if (access(marker.c_str(), F_OK) != 0) return false;
      // git is running, so the message file must exist right now.
      EXPECT_EQ(MessageFiles(tmp_).size(), 1u);
      kill(pid, sig);
      return true;
    };
    RunResult r = Run({}, "1\ncore\nadd login\n\n\n\n");
    EXPECT_EQ(r.signal, sig);
    EXPECT_TRUE(MessageFiles(tmp_).empty()) << "after signal " << sig;
    // git got the signal too: it did not run on to its end. (It notes that
    // on its own time, after git-msg has gone.)
    for (int i = 0; i < 200 && Reported("git_killed_by").empty(); ++i) {
      usleep(25000);
    }
    EXPECT_EQ(Reported("git_killed_by"), std::to_string(sig));
    unlink((root_ + "/git_killed_by").c_str());
  }
}

TEST_F(FaultsTest, AnAnswerThatComesLateOnANonBlockingInputIsWaitedFor) {
  // The parent hands over a non-blocking pipe and writes the last answers
  // half a second later.
  before_exec_ = [] {
    int fds[2];
    if (pipe(fds) != 0) _exit(125);
    if (fork() == 0) {
      close(fds[0]);
      const char first[] = "1\ncore\n", rest[] = "add login\nwhy\n\n#7\n";
      if (write(fds[1], first, sizeof first - 1) < 0) _exit(1);
      usleep(500000);
      if (write(fds[1], rest, sizeof rest - 1) < 0) _exit(1);
      _exit(0);
    }
    dup2(fds[0], 0);
    close(fds[0]);
    close(fds[1]);
    fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
  };
  RunResult r = Run({}, "");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(Reported("message"),
            "feat(core): add login\n\nwhy\n\nCloses fix #7");
}

TEST_F(FaultsTest, HugeOutputIsShortenedAndCostsBoundedMemory) {
  constexpr long kBytes = 100L * 1024 * 1024;
  env_["FAKE_GIT_BYTES"] = std::to_string(kBytes);
  env_["FAKE_GIT_EXIT"] = "3";
  // Far less memory than the output: kept whole, it would not fit. (Address
  // space limits do not mix with sanitizers or an emulator.)
  if (getenv("ASAN_OPTIONS") == nullptr &&
      getenv("GIT_MSG_LAUNCHER") == nullptr) {
    before_exec_ = [] {
      struct rlimit limit = {64L * 1024 * 1024, 64L * 1024 * 1024};
      setrlimit(RLIMIT_AS, &limit);
    };
  }
  RunResult r = Run({}, "1\ncore\nadd login\n\n\n\n");
  EXPECT_EQ(r.exit_code, 3) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(MessageFiles(tmp_).empty());
  const long kShown = 8L * 1024 * 1024;
  std::string marker = "\n[git-msg: git 的输出有 " +
                       std::to_string(kBytes - kShown) + " 字节没有显示]\n";
  std::string expected = QuestionsTranscript() + std::string(kShown / 2, 'x') +
                         marker + std::string(kShown / 2, 'x') + "\n";
  EXPECT_EQ(r.out.size(), expected.size());
  EXPECT_TRUE(r.out == expected);  // EXPECT_EQ would print megabytes
}

TEST_F(FaultsTest, IgnoredChildSignalStillGivesGitsOwnOutcome) {
  before_exec_ = [] { signal(SIGCHLD, SIG_IGN); };
  env_["FAKE_GIT_SAY"] = "1committed";
  RunResult r = Run({}, "1\ncore\nadd login\n\n\n\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, QuestionsTranscript() + "committed\n");
  // git does not inherit the ignored SIGCHLD either.
  EXPECT_EQ(
      std::stoull(Reported("sigign"), nullptr, 16) & (1u << (SIGCHLD - 1)), 0u);
}

TEST_F(FaultsTest, AboutScreenThatCannotBeWrittenIsAnError) {
  before_exec_ = [] {
    int full = open("/dev/full", O_WRONLY);
    if (full < 0) _exit(125);
    dup2(full, 1);
  };
  RunResult r = Run({"-author"}, "");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "git-msg: 写标准输出失败: no space left on device\n");
}

TEST_F(FaultsTest, OutputOnANonBlockingPipeArrivesWhole) {
  env_["FAKE_GIT_BYTES"] = "3000000";
  before_exec_ = [] { fcntl(1, F_SETFL, fcntl(1, F_GETFL) | O_NONBLOCK); };
  RunResult r = Run({}, "1\ncore\nadd login\n\n\n\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.size(), QuestionsTranscript().size() + 3000000 + 1);
  // EXPECT_EQ would print megabytes
  EXPECT_TRUE(r.out ==
              QuestionsTranscript() + std::string(3000000, 'x') + "\n");
}

TEST_F(FaultsTest, OutputThatCannotBeWrittenIsReportedAfterTheCommit) {
  before_exec_ = [] {
    int full = open("/dev/full", O_WRONLY);
    if (full < 0) _exit(125);
    dup2(full, 1);
  };
  RunResult r = Run({}, "1\ncore\nadd login\n\n\n\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "git-msg: 写标准输出失败: no space left on device\n");
  EXPECT_TRUE(GitRan());
}

TEST_F(FaultsTest, UnwritableTmpdirIsReported) {
  ASSERT_EQ(mkdir((root_ + "/locked").c_str(), 0555), 0);
  env_["TMPDIR"] = root_ + "/locked";
  if (geteuid() == 0) {
    // root may write anywhere: run as an ordinary user instead, from a copy
    // that user can reach wherever the build tree lives.
    passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
    UseCopyOfProgram();
    ASSERT_EQ(chmod(repo_.c_str(), 0777), 0);
    uid_t uid = nobody->pw_uid;
    gid_t gid = nobody->pw_gid;
    before_exec_ = [uid, gid] {
      if (setgid(gid) != 0 || setuid(uid) != 0) _exit(125);
    };
  }
  RunResult r = Run({}, "1\ncore\nadd login\n\n\n\n");
  ExpectFileError(r, "open", root_ + "/locked", "permission denied");
}

TEST_F(FaultsTest, ClosedStandardInputEndsTheQuestions) {
  close_stdin_ = true;
  RunResult r = Run({}, "");
  EXPECT_EQ(r.out, std::string(kList) + kTypePrompt + "\n");
  EXPECT_EQ(r.err, "输入已结束, 未提交\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_FALSE(GitRan());
}

TEST_F(FaultsTest, HostileAnswersAreKeptByteForByte) {
  const std::string huge(8 * 1024 * 1024, 'h');
  const std::string all_spaces =
      " \t\v\f\r\xC2\x85\xC2\xA0\xE1\x9A\x80\xE2\x80\x80\xE2\x80\x81\xE2\x80"
      "\x82\xE2\x80\x83\xE2\x80\x84\xE2\x80\x85\xE2\x80\x86\xE2\x80\x87\xE2"
      "\x80\x88\xE2\x80\x89\xE2\x80\x8A\xE2\x80\xA8\xE2\x80\xA9\xE2\x80\xAF"
      "\xE2\x81\x9F\xE3\x80\x80";
  struct {
    const char* name;
    std::string input;
    std::string message;
  } const kCases[] = {
      {"multi-megabyte body", "1\ncore\nx\n" + huge + "\n\n\n",
       "feat(core): x\n\n" + huge + "\n\n"},
      {"multi-megabyte subject", "1\ncore\n" + huge + "\n\n\n\n",
       "feat(core): " + huge + "\n\n"},
      {"nul bytes", Bytes("1\nco\0re\nx\0y\n\n\n\n"),
       Bytes("feat(co\0re): x\0y\n\n")},
      {"invalid utf-8", "1\n\xFF\xFE\nx\xC3\n\n\n\xED\xA0\x80\n",
       "feat(\xFF\xFE): x\xC3\n\nCloses fix \xED\xA0\x80"},
      {"lone carriage returns", "1\ncore\na\rb\r\n\r\n\r\n\r\n",
       "feat(core): a\rb\n\n"},
      {"only white space of every kind",
       "1\n" + all_spaces + "\ncore\nx\n" + all_spaces + "\n" + all_spaces +
           "\n" + all_spaces + "\n",
       "feat(core): x\n\n"},
      {"numbers past 64 bits",
       "18446744073709551617\n-99999999999999999999999\n0000000003\ncore\nx\n"
       "\n\n\n",
       "docs(core): x\n\n"},
      {"format directives", "1\n%s%n\n%d %x %%\n%p\n%c\n%n%n\n",
       "feat(%s%n): %d %x %%\n\n%p\n\nBREAKING CHANGE: %c\n\nCloses fix %n%n"},
  };
  for (const auto& c : kCases) {
    RunResult r = Run({}, c.input);
    EXPECT_EQ(r.exit_code, 0) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    // Not EXPECT_EQ: two cases would print megabytes.
    EXPECT_TRUE(Reported("message") == c.message) << c.name;
  }
}

}  // namespace
}  // namespace gitmsg_test
