// Input at a terminal that can never freeze the prompt or leak: a paste
// whose end never comes, a cursor report inside a paste or after the last
// answer, and keys of other terminals. Checked by what git recorded and by
// what is left unread on the terminal.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "harness.h"
#include "terminal.h"

namespace gitmsg_test {
namespace {

class InputTest : public TerminalRepoTest {
 protected:
  // Waits for the prompt that holds `mark` (a part of it no other prompt
  // holds) and the editor's modes, then types `keys`.
  void At(Terminal& term, const char* mark, const std::string& keys) {
    ASSERT_TRUE(term.WaitFor(mark)) << term.screen();
    ASSERT_TRUE(term.WaitForRawMode()) << term.screen();
    term.Type(keys);
  }
  std::string Message() { return Sh("git log -1 --format=%B"); }
};

// A paste that starts and never ends is cut after a pause: what came goes
// in as text (its line break is no Enter), a line says so, and Enter is
// Enter again.
TEST_F(InputTest, APasteThatNeverEndsIsCutAfterAPause) {
  Terminal term(EnvStrings(), repo_);
  At(term, kTypeMark, "1\r");
  At(term, kScopeMark, "\x1b[200~core\rmore");
  ASSERT_TRUE(term.WaitFor("粘贴的内容没有结束", 10)) << term.screen();
  term.Type(" x\r");
  At(term, kSubjectMark, "s\r\r\r\r");
  int status = term.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << term.screen();
  EXPECT_EQ(Message(), "feat(core more x): s\n\n");
}

// At a terminal memory stays bounded however much comes, and a refused edit
// rings the bell: a paste that never ends (8 MiB of it), a 1 MB body killed
// and yanked back 30 times, a line yanked until it is full (2 MiB, the
// paste bound). (Not under a sanitizer, whose quarantine holds memory of
// its own and which takes minutes to draw the megabytes; nor under an
// emulator.)
TEST_F(InputTest, MemoryStaysBoundedAtATerminal) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "memory is not the program's own under a sanitizer";
#endif
  if (getenv("GIT_MSG_LAUNCHER") != nullptr) {
    GTEST_SKIP() << "memory is not the program's own under an emulator";
  }
  const std::string mega(1024 * 1024, 'x');
  struct {
    const char* name;
    std::string keys;      // at the body prompt, Enter not included
    const char* wait_for;  // on the screen before Enter
    size_t body;           // the body's length, as committed
  } const kCases[] = {
      {"a paste that never ends", "\x1b[200~" + std::string(8 << 20, 'x'),
       "粘贴的内容没有结束", 2u << 20},
      {"a body killed and yanked back 30 times",
       [&] {
         std::string keys = "\x1b[200~" + mega + "\x1b[201~";
         for (int i = 0; i < 30; ++i) keys += "\x15\x19";
         return keys;
       }(),
       "", 1u << 20},
      {"a line yanked until it is full",
       [&] {
         std::string keys = "\x1b[200~" + mega + "\x1b[201~\x15";
         for (int i = 0; i < 3; ++i) keys += "\x19\x19";
         return keys;
       }(),
       "\a", 2u << 20},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Sh("date +%N >> a.txt && git add a.txt");
    Terminal term(EnvStrings(), repo_);
    At(term, kTypeMark, "1\r");
    At(term, kScopeMark, "core\r");
    At(term, kSubjectMark, "s\r");
    ASSERT_TRUE(term.WaitFor(kBodyMark)) << term.screen().substr(0, 2000);
    ASSERT_TRUE(term.TypeAll(c.keys));
    if (*c.wait_for != '\0') {
      ASSERT_TRUE(term.WaitFor(c.wait_for, 20));
    }
    // What streams on past the paste's bound is dropped until the input
    // pauses.
    if (c.keys.size() > (4u << 20)) usleep(2500 * 1000);
    // (Read while typing: the program may still be drawing the megabytes,
    // and would wait for the screen to be read before it reads a key.)
    ASSERT_TRUE(term.TypeAll("\r\r\r"));
    int status = 0;
    struct rusage usage;
    ASSERT_TRUE(term.Pty::Wait(60, &status, &usage));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string body = Sh("git log -1 --format=%b");
    EXPECT_EQ(body.size(), c.body + 2) << body.substr(0, 80);  // and "\n\n"
    EXPECT_LT(usage.ru_maxrss, 64 * 1024) << "KiB";
  }
}

// The terminal's answer to "where is the cursor" never enters an answer,
// also when it comes inside a paste; and one that comes late, after the
// last answer, is read before the terminal is handed on: the shell that
// reads next never sees it.
TEST_F(InputTest, CursorReportsNeverEnterAnAnswerNorReachTheShell) {
  std::string command;
  for (const std::string& word : GitMsgCommand()) {
    command += ShellWord(word) + " ";
  }
  // The next program reads whatever the terminal has for it, for half a
  // second, and shows it in hex.
  Pty term(
      {"/bin/sh", "-c",
       command + "; stty -icanon min 0 time 5; dd bs=64 count=1 2>/dev/null | "
                 "od -An -tx1; echo next-program-done"},
      EnvStrings(), repo_, Pty::Settings());
  ASSERT_TRUE(term.ok());
  auto at = [&term](const char* mark, const std::string& keys) {
    ASSERT_TRUE(term.WaitFor(mark)) << term.screen();
    ASSERT_TRUE(term.WaitForRawMode()) << term.screen();
    ASSERT_TRUE(term.Type(keys));
  };
  at(kTypeMark, "1\r");
  at(kScopeMark, "core\r");
  at(kSubjectMark, "s\r");
  at(kBodyMark, "\x1b[200~first half \x1b[20;7Rsecond half\x1b[201~\r");
  at(kBreakingMark, "\r");
  ASSERT_TRUE(term.WaitFor("issues(")) << term.screen();
  ASSERT_TRUE(term.WaitForRawMode()) << term.screen();
  // A resize: the editor asks where the cursor is, and the answer is slow
  // (a remote terminal), coming only after the last Enter.
  term.Resize(60, 24);
  ASSERT_TRUE(term.WaitFor("\x1b[6n")) << term.screen();
  ASSERT_TRUE(term.Type("\r"));
  usleep(400 * 1000);
  ASSERT_TRUE(term.Type("\x1b[24;5R"));
  ASSERT_TRUE(term.WaitFor("next-program-done")) << term.screen();
  // The report's bytes (ESC [ 2 4) never reached it.
  EXPECT_EQ(term.screen().find("1b 5b 32 34"), std::string::npos)
      << term.screen();
  EXPECT_EQ(Message(), "feat(core): s\n\nfirst half second half\n\n");
}

// Function keys of the Linux console and rxvt, unbound here, are dropped
// whole: no letter of them is typed.
TEST_F(InputTest, OtherTerminalsKeysTypeNothing) {
  Terminal term(EnvStrings(), repo_);
  At(term, kTypeMark, "1\r");
  At(term, kScopeMark, "a\x1b[[Ab\x1b[[E\x1b[3$c\x1bO2Pd\r");
  At(term, kSubjectMark, "s\r\r\r\r");
  int status = term.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << term.screen();
  EXPECT_EQ(Message(), "feat(abcd): s\n\n");
}

}  // namespace
}  // namespace gitmsg_test
