// The git run, observed through a stand-in git: its arguments, input,
// descriptors and signals, the message file, and every way git can fail.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <functional>
#include <regex>

#include "harness.h"

namespace gitmsg_test {
namespace {

constexpr char kAnswers[] = "2\nparser\nhandle empty input\n\n\n#12\n";

using GitStubTest = FakeGitTest;

TEST_F(GitStubTest, ArgumentsComeInAFixedOrder) {
  struct {
    std::vector<std::string> options;
    std::string args_before_path;
  } const kCases[] = {
      {{}, "commit\n-F\n"},
      {{"-amend"}, "commit\n--amend\n-F\n"},
      {{"-S"}, "commit\n-S\n-F\n"},
      {{"-S", "--amend"}, "commit\n--amend\n-S\n-F\n"},
      {{"-S=0", "-amend=false"}, "commit\n-F\n"},
  };
  for (const auto& c : kCases) {
    RunResult r = Run(c.options, kAnswers);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(Reported("args"), c.args_before_path + Reported("path") + "\n");
  }
}

TEST_F(GitStubTest, MessageFileIsPrivateCompleteAndGoneAfterwards) {
  RunResult r = Run({}, kAnswers);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(std::regex_match(Reported("path"),
                               std::regex(tmp_ + "/git_commit_[0-9]+")))
      << Reported("path");
  std::string number = Reported("path").substr(tmp_.size() + 12);
  EXPECT_LE(std::stoull(number), 4294967295ull);
  EXPECT_EQ(Reported("mode"), "600");
  EXPECT_EQ(Reported("message"),
            "fix(parser): handle empty input\n\nCloses fix #12");
  EXPECT_TRUE(MessageFiles(tmp_).empty());
}

TEST_F(GitStubTest, TempDirectoryComesFromTmpdir) {
  struct {
    std::string tmpdir;  // "<unset>" removes the variable
    std::string dir;
  } const kCases[] = {
      {tmp_ + "/", tmp_ + "/"},
      {"", "/tmp/"},
      {"<unset>", "/tmp/"},
  };
  for (const auto& c : kCases) {
    if (c.tmpdir == "<unset>") {
      env_.erase("TMPDIR");
    } else {
      env_["TMPDIR"] = c.tmpdir;
    }
    RunResult r = Run({}, kAnswers);
    EXPECT_EQ(r.exit_code, 0);
    std::string path = Reported("path");
    EXPECT_EQ(path.substr(0, c.dir.size() + 11), c.dir + "git_commit_")
        << c.tmpdir;
    struct stat st;
    EXPECT_NE(stat(path.c_str(), &st), 0) << path << " was left behind";
  }
}

// Signals 1 to 31 of a /proc/<pid>/status mask; glibc's spawn leaves its two
// internal signals above them ignored, which no program can see or change.
uint64_t StandardSignals(const std::string& mask) {
  return std::stoull(mask, nullptr, 16) & 0x7fffffff;
}

uint64_t Bit(int sig) { return uint64_t{1} << (sig - 1); }

TEST_F(GitStubTest, GitReadsNothingAndInheritsOnlyTheStandardDescriptors) {
  // Started with signals blocked, git-msg still gives git an empty mask.
  before_exec_ = [] {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGUSR1);
    sigaddset(&set, SIGINT);
    sigprocmask(SIG_BLOCK, &set, nullptr);
  };
  RunResult r = Run({}, kAnswers);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(Reported("stdin"), "/dev/null");
  EXPECT_EQ(Reported("fds"), "0\n1\n2\n");
  EXPECT_EQ(StandardSignals(Reported("sigblk")), 0u);
  // SIGINT and SIGQUIT, ignored by git-msg while git runs, are default in git.
  EXPECT_EQ(StandardSignals(Reported("sigign")), 0u);
}

TEST_F(GitStubTest, SignalsTheCallerIgnoredStayIgnoredInGit) {
  // As under nohup, or for a background job of a shell without job control.
  before_exec_ = [] {
    signal(SIGHUP, SIG_IGN);
    signal(SIGINT, SIG_IGN);
  };
  RunResult r = Run({}, kAnswers);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(StandardSignals(Reported("sigign")), Bit(SIGHUP) | Bit(SIGINT));
}

TEST_F(GitStubTest, StdoutAndStderrKeepTheirOrderAndAreTrimmed) {
  env_["FAKE_GIT_SAY"] = "1 \xE3\x80\x80 first\n2second\n1third \t\n1\n";
  RunResult r = Run({}, kAnswers);
  EXPECT_EQ(r.out, QuestionsTranscript() + "first\nsecond\nthird\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(GitStubTest, LargeOutputArrivesWhole) {
  env_["FAKE_GIT_BYTES"] = std::to_string(5 * 1024 * 1024 + 3);
  RunResult r = Run({}, kAnswers);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, QuestionsTranscript() +
                       std::string(5 * 1024 * 1024 + 3, 'x') + "\n");
}

// Each way git can fail to run, in a scratch root of its own.
class GitCannotRunTest;
struct CannotRunCase {
  const char* name;
  std::function<void(GitCannotRunTest&)> arrange;
  std::string line;
  // qemu-user turns posix_spawn's vfork into a plain fork, so a failed exec
  // can only show as exit status 127 there; real systems report it.
  bool not_under_qemu = false;
};

// Names the case in test listings.
void PrintTo(const CannotRunCase& c, std::ostream* os) { *os << c.name; }

class GitCannotRunTest : public FakeGitTest,
                         public ::testing::WithParamInterface<CannotRunCase> {
 public:
  static std::vector<CannotRunCase> Cases() {
    const std::string not_found =
        "exec: \"git\": executable file not found in $PATH";
    const std::string relative =
        "exec: \"git\": cannot run executable found relative to current "
        "directory";
    return {
        {"missing",
         [](GitCannotRunTest& t) { t.env_["PATH"] = t.root_ + "/none"; },
         not_found},
        {"not_executable",
         [](GitCannotRunTest& t) {
           unlink((t.bin_ + "/git").c_str());
           WriteFile(t.bin_ + "/git", "#!/bin/sh\n", 0644);
           t.env_["PATH"] = t.bin_;
         },
         not_found},
        {"only_in_a_relative_entry",
         [](GitCannotRunTest& t) {
           t.env_["PATH"] = "../bin:" + t.root_ + "/none";
         },
         relative},
        {"only_in_the_current_directory",
         [](GitCannotRunTest& t) {
           WriteFile(t.repo_ + "/git", "#!/bin/sh\necho planted\n", 0755);
           t.env_["PATH"] = ":/nonexistent";
         },
         relative},
        {"bad_interpreter",
         [](GitCannotRunTest& t) {
           unlink((t.bin_ + "/git").c_str());
           WriteFile(t.bin_ + "/git", "#!/nonexistent/sh\n", 0755);
           t.env_["PATH"] = t.bin_;
         },
         "exec: \"git\": no such file or directory", true},
        {"killed",
         [](GitCannotRunTest& t) {
           t.env_["FAKE_GIT_SAY"] = "1partial output";
           t.env_["FAKE_GIT_KILL"] = std::to_string(SIGKILL);
         },
         "signal: killed"},
        {"segmentation_fault",
         [](GitCannotRunTest& t) {
           t.env_["FAKE_GIT_SAY"] = "1partial output";
           t.env_["FAKE_GIT_KILL"] = std::to_string(SIGSEGV);
         },
         "signal: segmentation fault"},
    };
  }
};

TEST_P(GitCannotRunTest, IsReportedOnStdoutWithStatusOne) {
  const CannotRunCase& c = GetParam();
  if (c.not_under_qemu && getenv("GIT_MSG_LAUNCHER") != nullptr) {
    GTEST_SKIP() << "a failed exec shows as status 127 under qemu-user";
  }
  c.arrange(*this);
  RunResult r = Run({}, kAnswers);
  EXPECT_EQ(r.out, QuestionsTranscript() + c.line + "\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(MessageFiles(tmp_).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, GitCannotRunTest, ::testing::ValuesIn(GitCannotRunTest::Cases()),
    [](const ::testing::TestParamInfo<CannotRunCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(GitStubTest, UnusableTmpdirIsReportedAndGitNotRun) {
  WriteFile(root_ + "/file", "");
  struct {
    std::string tmpdir;
    std::string shown;  // as the line quotes it
    std::string reason;
  } kCases[] = {
      {root_ + "/missing", root_ + "/missing", "no such file or directory"},
      {root_ + "/file", root_ + "/file", "not a directory"},
      // What would set a window's title and a colour is shown escaped.
      {root_ + "/\x1b]0;owned\x07\x1b[31m",
       root_ + "/\\x1b]0;owned\\a\\x1b[31m", "no such file or directory"},
  };
  for (const auto& c : kCases) {
    env_["TMPDIR"] = c.tmpdir;
    RunResult r = Run({}, kAnswers);
    ExpectFileError(r, "open", c.shown, c.reason);
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
  }
}

}  // namespace
}  // namespace gitmsg_test
