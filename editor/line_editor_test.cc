// The whole editing loop, in-process, on a pseudo-terminal pair: a child
// of the test runs the editor on the pair's terminal end (its controlling
// terminal); the test types keys at the other end, answers the question
// "where is the cursor", resizes the window and reads every byte drawn
// into a grid that fails on anything the editor may not send. Ctrl-Z and
// Ctrl-C reach the process group through a stand-in that only reports them.
#include "editor/line_editor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "editor/input_reader.h"
#include "tests/grid.h"

#if defined(__linux__)
#include <pty.h>
#else
#include <util.h>
#endif

namespace gitmsg {
namespace {

using gitmsg_test::Grid;

constexpr int kRows = 12;

void WriteLine(int fd, const std::string& line) {
  std::string whole = line + "\n";
  if (write(fd, whole.data(), whole.size()) < 0) _exit(3);
}

// The editor's side: asks `prompts` in turn and reports on `report` each
// answer ("answer <text>"), each signal sent to the group ("group <sig>")
// and how the questions ended ("ended <sig> <unfinished>").
[[noreturn]] void RunEditor(int terminal, int report,
                            const std::vector<std::string>& prompts) {
  setsid();
  if (ioctl(terminal, TIOCSCTTY, 0) != 0) _exit(2);
  setenv("TERM", "xterm", 1);
  unsetenv("NO_COLOR");
  InputReader reader(terminal, nullptr);
  std::unique_ptr<AnswerSource> editor = OpenLineEditor(
      &reader, terminal, InterruptKeys::kRaise,
      [report](int sig) { WriteLine(report, "group " + std::to_string(sig)); });
  if (editor == nullptr) _exit(4);
  std::ostringstream out;
  for (const std::string& prompt : prompts) {
    Suggestions suggestions;
    suggestions.history = {"recalled"};
    Reading read = editor->ReadAnswer(prompt, suggestions, out);
    if (read.kind != Reading::kAnswer) break;
    WriteLine(report, "answer " + read.line);
  }
  Reading stop;
  if (editor->stop()) stop = *editor->stop();
  WriteLine(report, "ended " + std::to_string(stop.signal) + " " + stop.line);
  if (stop.kind == Reading::kInterrupted) {
    editor->EndInterrupted();  // the stand-in reports the signal
  }
  editor->Finished();
  _exit(0);
}

class LineEditorTest : public ::testing::Test {
 protected:
  // Starts the editor in a child, `columns` wide.
  void Start(const std::vector<std::string>& prompts, int columns) {
    struct winsize size = {};
    size.ws_row = kRows;
    size.ws_col = static_cast<unsigned short>(columns);
    int terminal;
    ASSERT_EQ(openpty(&master_, &terminal, nullptr, nullptr, &size), 0);
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    child_ = fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      close(master_);
      close(pipe_fds[0]);
      RunEditor(terminal, pipe_fds[1], prompts);
    }
    close(terminal);
    close(pipe_fds[1]);
    report_ = pipe_fds[0];
    grid_ = std::make_unique<Grid>(columns, kRows, /*editor=*/true);
  }

  void TearDown() override {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (report_ >= 0) close(report_);
  }

  // Reads what the editor draws for `ms`, or until it has drawn `text`,
  // answering its questions as a terminal does. Returns whether `text`
  // came (always true for "").
  bool Pump(int ms, const std::string& text = "") {
    if (text.empty()) {
      PumpUntil([] { return false; }, ms);
      return true;
    }
    return PumpUntil([this, &text] { return Showing(text); }, ms);
  }

  // The same, until `done` says so; returns whether it did in time.
  bool PumpUntil(const std::function<bool()>& done, int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      if (done()) return true;
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                      end - std::chrono::steady_clock::now())
                      .count();
      if (left <= 0) return false;
      struct pollfd p = {master_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char buffer[4096];
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return done();
      grid_->Feed(std::string(buffer, static_cast<size_t>(n)));
      std::string answers = grid_->Answers(id_);
      EXPECT_EQ(write(master_, answers.data(), answers.size()),
                static_cast<ssize_t>(answers.size()));
    }
  }

  bool Showing(const std::string& text) const {
    for (const std::string& row : grid_->Shown()) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  }

  void Type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()),
              static_cast<ssize_t>(keys.size()));
  }

  // The window made `columns` wide: the grid keeps its rows, the editor
  // hears of it.
  void Resize(int columns) {
    grid_->Resize(columns);
    struct winsize size = {};
    size.ws_row = kRows;
    size.ws_col = static_cast<unsigned short>(columns);
    ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
  }

  // The lines the editor reported, once it ended.
  std::vector<std::string> Reported() {
    std::string all;
    char buffer[4096];
    for (;;) {
      struct pollfd p = {report_, POLLIN, 0};
      if (poll(&p, 1, 10000) <= 0) break;
      ssize_t n = read(report_, buffer, sizeof buffer);
      if (n <= 0) break;
      all.append(buffer, static_cast<size_t>(n));
    }
    Pump(100);
    std::vector<std::string> lines;
    std::istringstream in(all);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    int status = 0;
    EXPECT_EQ(waitpid(child_, &status, 0), child_);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    child_ = -1;
    return lines;
  }

  std::string id_ = ">41;390;0";  // the grid answers as xterm does
  int master_ = -1;
  int report_ = -1;
  pid_t child_ = -1;
  std::unique_ptr<Grid> grid_;
};

// Keys edit, Up recalls, Enter takes: what the grid shows is what is
// taken, and every byte drawn is one the editor may send.
TEST_F(LineEditorTest, KeysEditAndTheGridShowsWhatIsTaken) {
  Start({"scope: ", "subject: "}, 40);
  ASSERT_TRUE(Pump(5000, "scope:"));
  Type(
      "parsre\x7f\x7f"
      "er\x1b[D\x1b[D\x02X\r");
  ASSERT_TRUE(Pump(5000, "subject:"));
  Type("\x1b[A");  // Up: the recalled answer
  ASSERT_TRUE(Pump(5000, "subject: recalled"));
  Type(
      "\x17"
      "fix it\r");
  std::vector<std::string> lines = Reported();
  EXPECT_EQ(lines, (std::vector<std::string>{"answer parXser", "answer fix it",
                                             "ended 0 "}));
  std::vector<std::string> shown = grid_->Shown();
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[0], "scope: parXser");
  EXPECT_EQ(shown[1], "subject: fix it");
  EXPECT_FALSE(grid_->paste());  // bracketed paste off again
}

// A resize on a terminal that keeps its rows: the editor asks where the
// cursor is and draws the prompt and the answer anew at the new width,
// from the prompt's first row; the row above stays. The cursor is left of
// the new width, where both kinds of terminal put it in the same cell: the
// grid's answer to "who are you" (xterm's) tells that it keeps its rows.
TEST_F(LineEditorTest, AResizeIsDrawnAnewAtTheNewWidth) {
  Start({"first: ", "second: "}, 40);
  ASSERT_TRUE(Pump(5000, "first:"));
  Type("kept\r");
  ASSERT_TRUE(Pump(5000, "second:"));
  const std::string answer = "0123456789abcdefghijklmnopqrstuvwxyz";
  Type(answer);
  ASSERT_TRUE(Pump(5000, "wxyz"));
  Resize(30);
  // The editor waits for resizing to stop, then asks, then draws.
  ASSERT_TRUE(PumpUntil(
      [this] { return grid_->Shown().back() == "mnopqrstuvwxyz"; }, 10000))
      << ::testing::PrintToString(grid_->Shown());
  Pump(200);
  std::vector<std::string> shown = grid_->Shown();
  ASSERT_EQ(shown.size(), 3u) << ::testing::PrintToString(shown);
  EXPECT_EQ(shown[0], "first: kept");
  EXPECT_EQ(shown[1], "second: 0123456789abcdefghijkl");
  EXPECT_EQ(shown[2], "mnopqrstuvwxyz");
  Type("\r");
  std::vector<std::string> lines = Reported();
  EXPECT_EQ(lines[1], "answer " + answer);
}

// A resize on a terminal that rewraps its lines, as tmux does: where the
// answer ends exactly at a row's end after the rewrap, the terminal says
// the cursor is past the last column (it waits there to wrap). That is the
// end of the answer, so the prompt is drawn anew over its rewrapped rows,
// and no copy of it is left above; as it is when the window widens again.
TEST_F(LineEditorTest, ARewrapThatEndsARowLeavesNoCopyAbove) {
  Start({"first: ", "second: "}, 40);
  grid_->RewrapRows();
  id_ = ">84;0;0";  // tmux
  ASSERT_TRUE(Pump(5000, "first:"));
  Type("kept\r");
  ASSERT_TRUE(Pump(5000, "second:"));
  const std::string answer = "0123456789abcdefghijkl";  // 8 + 22 columns
  Type(answer);
  ASSERT_TRUE(Pump(5000, "ijkl"));
  struct {
    int columns;
    std::vector<std::string> rows;  // the prompt and the answer
  } const kSteps[] = {
      {15, {"second: 0123456", "789abcdefghijkl"}},
      {40, {"second: 0123456789abcdefghijkl"}},
      {10, {"second: 01", "23456789ab", "cdefghijkl"}},
      {12, {"second: 0123", "456789abcdef", "ghijkl"}},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.columns);
    int erasures = grid_->erasures();
    Resize(step.columns);
    // The row above, as the grid rewrapped it.
    std::vector<std::string> expected = {"first: kept"};
    if (step.columns < 11) expected = {"first: kep", "t"};
    expected.insert(expected.end(), step.rows.begin(), step.rows.end());
    // Drawn anew: the editor waits for resizing to stop, asks, and draws.
    ASSERT_TRUE(PumpUntil(
        [&] {
          return grid_->erasures() > erasures && grid_->Shown() == expected;
        },
        10000))
        << ::testing::PrintToString(grid_->Shown());
    Pump(200);
    EXPECT_EQ(grid_->Shown(), expected);
  }
  Type("\r");
  std::vector<std::string> lines = Reported();
  EXPECT_EQ(lines[1], "answer " + answer);
}

// Ctrl-Z stops the group (here: reported) once the line is left and the
// terminal given back; the prompt and the line come back below. Ctrl-C
// ends the questions with the line handed back, then signals the group.
TEST_F(LineEditorTest, CtrlZAndCtrlCReachTheProcessGroup) {
  Start({"first: ", "second: "}, 40);
  ASSERT_TRUE(Pump(5000, "first:"));
  Type("abc\x1a");
  ASSERT_TRUE(PumpUntil([this] { return grid_->Shown().size() == 2; }, 10000));
  Pump(200);
  std::vector<std::string> shown = grid_->Shown();
  ASSERT_EQ(shown.size(), 2u) << ::testing::PrintToString(shown);
  EXPECT_EQ(shown[0], "first: abc");
  EXPECT_EQ(shown[1], "first: abc");  // drawn anew after the stop
  Type("d\r");
  ASSERT_TRUE(Pump(5000, "second:"));
  Type("half\x03");
  std::vector<std::string> lines = Reported();
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "group " + std::to_string(SIGTSTP), "answer abcd",
                       "ended " + std::to_string(SIGINT) + " half",
                       "group " + std::to_string(SIGINT)}));
}

// The grid draws each emoji of a ZWJ sequence on its own, as some
// terminals do: the editor learns that from where the cursor is after the
// family, drawn once on a row of its own and erased, and lays the answer
// out as the grid draws it: nothing is drawn past a row's end, and the
// cursor is where the grid has it.
TEST_F(LineEditorTest, AFamilyOfEmojiIsAsWideAsTheTerminalDrawsIt) {
  const std::string family =
      "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
      "\xF0\x9F\x91\xA7";
  Start({"p: "}, 12);
  ASSERT_TRUE(Pump(5000, "p:"));
  Type("a" + family + "bc");
  ASSERT_TRUE(PumpUntil([this] { return Showing("bc"); }, 10000));
  Pump(200);
  // 3 + 1 + 6 + 2 columns: the row is full, and the cursor waits on the
  // next. (The grid keeps no zero-width joiner.)
  std::vector<std::string> shown = grid_->Shown();
  EXPECT_EQ(shown.back(),
            "p: a\xF0\x9F\x91\xA8\xF0\x9F\x91\xA9\xF0\x9F\x91\xA7"
            "bc");
  EXPECT_EQ(grid_->x(), 0);
  Type("\r");
  std::vector<std::string> lines = Reported();
  EXPECT_EQ(lines[0], "answer a" + family + "bc");
}

}  // namespace
}  // namespace gitmsg
