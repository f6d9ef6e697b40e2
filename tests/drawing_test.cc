// What a person sees while editing at a terminal: the rows a real terminal
// emulator (tmux) renders, and the cell the cursor is in, after each edit,
// for several kinds of terminal; and that what was shown is what git
// recorded.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "screen.h"

namespace gitmsg_test {
namespace {

// A passphrase-protected GnuPG key and an agent whose pinentry asks on the
// terminal (pinentry-curses).
class PassphraseTest : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    if (system("command -v tmux gpg gpgconf >/dev/null 2>&1 && "
               "test -x /usr/bin/pinentry-curses") != 0) {
      GTEST_SKIP() << "tmux, gnupg or pinentry-curses is not installed "
                      "(install-deps.sh test)";
    }
    UseRealGit();
    env_["TERM"] = "xterm-256color";
    env_["GNUPGHOME"] = home_ + "/.gnupg";
    ASSERT_EQ(mkdir(env_["GNUPGHOME"].c_str(), 0700), 0);
    WriteFile(env_["GNUPGHOME"] + "/gpg-agent.conf",
              "pinentry-program /usr/bin/pinentry-curses\n");
    Sh("gpg --batch --quiet --pinentry-mode loopback --passphrase secret "
       "--quick-gen-key 'Test User <test@example.org>' ed25519 sign never");
    std::string key =
        Sh("gpg --list-secret-keys --with-colons 2>/dev/null | "
           "awk -F: '/^fpr/ { print $10; exit }'");
    ASSERT_EQ(key.size(), 41u) << key;
    key.pop_back();
    Sh("git init -q . && echo 0 > a.txt && git add a.txt && "
       "git config user.signingkey " +
       key);
  }
  void TearDown() override {
    if (env_.count("GNUPGHOME") != 0) Sh("gpgconf --kill gpg-agent || true");
    ScratchTest::TearDown();
  }
};

TEST_F(PassphraseTest, SigningAsksForThePassphraseAtTheTerminal) {
  // GPG_TTY is not set, as in many shells.
  Screen screen(root_, EnvStrings(), repo_, 80, 24, {"-S"});
  ASSERT_TRUE(screen.ok());
  ASSERT_TRUE(screen.WaitFor(kTypeMark));
  screen.Type("1\rcore\rsigned\r\r\r\r");
  ASSERT_TRUE(screen.WaitFor("Passphrase")) << screen.Drawn();
  screen.Type("secret\r");
  EXPECT_EQ(screen.Wait(), 0) << screen.Drawn();
  EXPECT_EQ(Sh("git log -1 --format=%G?%n%s"), "G\nfeat(core): signed\n");
}

// Columns `text` takes: two for the Chinese characters used here, one for
// any other character.
int Width(const std::string& text) {
  int width = 0;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    width += length == 3 ? 2 : 1;
    i += length;
  }
  return width;
}

// The rows a terminal `columns` wide shows `text` on, trailing blanks
// dropped: a two-column character that does not fit at a row's end leaves
// a blank cell there and starts the next row.
std::vector<std::string> Rendered(const std::string& text, int columns) {
  std::vector<std::string> rows(1);
  int column = 0;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    int width = Width(text.substr(i, length));
    if (column + width > columns) {
      rows.emplace_back();
      column = 0;
    }
    rows.back().append(text, i, length);
    column += width;
    i += length;
  }
  for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
  return rows;
}

// The last `count` rows of `drawn`, trailing blanks dropped.
std::vector<std::string> LastRows(const std::string& drawn, size_t count) {
  std::vector<std::string> rows;
  size_t start = 0;
  while (start < drawn.size()) {
    size_t end = drawn.find('\n', start);
    if (end == std::string::npos) end = drawn.size();
    rows.push_back(drawn.substr(start, end - start));
    rows.back().erase(rows.back().find_last_not_of(' ') + 1);
    start = end + 1;
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  if (rows.size() > count) rows.erase(rows.begin(), rows.end() - count);
  return rows;
}

// The number of rows of `drawn` that hold `text`.
int RowsHolding(const std::vector<std::string>& rows, const std::string& text) {
  return static_cast<int>(
      std::count_if(rows.begin(), rows.end(), [&text](const std::string& row) {
        return row.find(text) != std::string::npos;
      }));
}

// Checks that the cursor is in the cell where the character after `before`
// goes, once `shown` (which starts with `before`) is drawn `columns` wide as
// the last rows of the screen: after `before`, or at the next row's start
// when that character (or, at the end, the cursor itself) does not fit.
void ExpectCursorBefore(Screen& screen, const std::string& shown,
                        const std::string& before, int columns) {
  ASSERT_EQ(shown.compare(0, before.size(), before), 0);
  std::string drawn = screen.Drawn();
  std::string next = shown.substr(before.size());
  if (!next.empty()) {
    unsigned char c = static_cast<unsigned char>(next[0]);
    next.resize(c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2);
  }
  // Where `before` ends, its blanks counted (Rendered drops them).
  int row = 0, x = 0;
  for (size_t i = 0; i < before.size();) {
    unsigned char c = static_cast<unsigned char>(before[i]);
    size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    int width = Width(before.substr(i, length));
    if (x + width > columns) {
      ++row;
      x = 0;
    }
    x += width;
    i += length;
  }
  if (x + (next.empty() ? 1 : Width(next)) > columns) {
    ++row;
    x = 0;
  }
  int first = static_cast<int>(LastRows(drawn, 1000).size()) -
              static_cast<int>(Rendered(shown, columns).size());
  EXPECT_EQ(screen.CursorX(), x) << drawn;
  EXPECT_EQ(screen.CursorY(), first + row) << drawn;
}

// A repository with a change staged, and git-msg to be run in tmux with
// TERM `term`.
class ScreenTest : public ScratchTest {
 protected:
  void SetUpFor(const char* term) {
    ScratchTest::SetUp();
    if (system("command -v tmux >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "tmux is not installed (install-deps.sh test)";
    }
    UseRealGit();
    env_["TERM"] = term;
    env_["LANG"] = "C.UTF-8";
    Sh("git init -q . && echo 0 > a.txt && git add a.txt");
  }
};

class DrawingTest : public ScreenTest,
                    public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { SetUpFor(GetParam()); }
};

class ListingTest : public ScreenTest {
 protected:
  void SetUp() override { SetUpFor("xterm-256color"); }

  // Links the program in as the prepare-commit-msg hook, stages a change
  // and starts a shell (prompt "shell>") in the repository, 80 columns
  // wide, where `git commit` starts the hook; nullptr (and the test failed)
  // when it did not start.
  std::unique_ptr<Screen> HookShell() {
    const std::string hook = repo_ + "/.git/hooks/prepare-commit-msg";
    EXPECT_EQ(symlink(GitMsgCommand().back().c_str(), hook.c_str()), 0);
    Sh("date +%N >> a.txt && git add a.txt");
    env_["PS1"] = "shell> ";
    env_["GIT_EDITOR"] = "true";
    auto screen = std::make_unique<Screen>(Screen::Shell(), root_, EnvStrings(),
                                           repo_, 80);
    if (!screen->ok() || !screen->WaitFor("shell>")) {
      ADD_FAILURE() << "the shell did not start";
      return nullptr;
    }
    return screen;
  }
};

// `entries` as the list shows them: in columns as wide as the widest entry
// and two blanks.
std::string Columns(const std::vector<std::string>& entries) {
  int widest = 0;
  for (const std::string& e : entries) widest = std::max(widest, Width(e));
  std::string row;
  for (size_t i = 0; i < entries.size(); ++i) {
    row += entries[i];
    if (i + 1 < entries.size()) {
      row.append(static_cast<size_t>(widest + 2 - Width(entries[i])), ' ');
    }
  }
  return row;
}

// Plays `steps` on `screen`, each typed as it is or, after '@', pressed by
// tmux's key names, waiting for the screen to settle after each. Returns
// false when it does not.
bool Play(Screen& screen, const std::vector<std::string>& steps) {
  for (const std::string& step : steps) {
    if (step[0] == '@') {
      screen.Press(step.substr(1));
    } else {
      screen.Type(step);
    }
    if (!screen.Settle()) return false;
  }
  return true;
}

TEST_P(DrawingTest, TheScreenShowsWhatIsCommittedWithTheCursorInPlace) {
  // A step is typed as it is, or, after '@', pressed by tmux's key names.
  struct {
    const char* name;
    std::vector<std::string> steps;
    std::string shown;
    std::string before_cursor;
    int columns = 80;
  } const kCases[] = {
      {"insert before a wide character",
       {"修复空输入", "@Home", "x", "@Right", "y"},
       "x修y复空输入",
       "x修y"},
      {"a wide character before a wide character",
       {"修复输入", "@Left", "@Left", "空"},
       "修复空输入",
       "修复空"},
      {"Backspace before a wide character",
       {"修x复", "@Left", "@BSpace"},
       "修复",
       "修"},
      {"Delete on a wide character",
       {"修复空", "@Home", "@Delete"},
       "复空",
       ""},
      {"back a word, then insert",
       {"ab 修复", "@M-b", "X"},
       "ab X修复",
       "ab X"},
      {"insert at the start of a wrapped line",
       {"一二三四五六七八九十", "@Home", "零"},
       "零一二三四五六七八九十",
       "零",
       24},
      {"insert in a line wrapped at 40 columns",
       {"修复空输入abc", "@Home", "@Right", "x"},
       "修x复空输入abc",
       "修x",
       40},
      // Deleting inside a wrapped line of wide characters, each way.
      {"Backspace on the second row of wide characters",
       {"一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午",
        "@Left Left Left Left Left", "@BSpace"},
       "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子寅卯辰巳午",
       "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子"},
      {"Delete on the second row of wide characters",
       {"一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午",
        "@Left Left Left Left Left Left", "@Delete"},
       "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子寅卯辰巳午",
       "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子"},
      {"Ctrl-D on the second row of wide characters",
       {"一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午",
        "@Left Left Left Left Left Left", "@C-d"},
       "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子寅卯辰巳午",
       "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子"},
      {"Backspace in a line of wide characters wrapped at 40 columns",
       {"修复窗口在小屏幕上的布局错位问题",
        "@Left Left Left Left Left Left Left Left", "@BSpace"},
       "修复窗口在小屏上的布局错位问题",
       "修复窗口在小屏",
       40},
      {"Ctrl-W on the second row of a wrapped line",
       {"fix the window layout on small screens again", "@M-b", "@C-w"},
       "fix the window layout on small again",
       "fix the window layout on small ",
       40},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Sh("date +%N >> a.txt && git add a.txt");
    Screen screen(root_, EnvStrings(), repo_, c.columns);
    ASSERT_TRUE(screen.ok());
    ASSERT_TRUE(screen.WaitFor(kTypeMark));
    screen.Type("1\r");
    ASSERT_TRUE(screen.WaitFor(kScopeMark));
    screen.Type("x\r");
    ASSERT_TRUE(screen.WaitFor(kSubjectMark));
    ASSERT_TRUE(Play(screen, c.steps));
    std::vector<std::string> expected =
        Rendered(kSubjectPrompt + c.shown, c.columns);
    std::string drawn = screen.Drawn();
    EXPECT_EQ(LastRows(drawn, expected.size()), expected) << drawn;
    ExpectCursorBefore(screen, kSubjectPrompt + c.shown,
                       kSubjectPrompt + c.before_cursor, c.columns);
    screen.Type("\r\r\r\r");
    EXPECT_EQ(screen.Wait(), 0) << screen.Drawn();
    EXPECT_EQ(Sh("git log -1 --format=%s"), "feat(x): " + c.shown + "\n");
  }
}

TEST_P(DrawingTest, AResizeWhileTypingRedrawsWithoutStrayRows) {
  struct {
    const char* name;
    std::vector<std::string> steps;  // as above
    std::string shown;
    std::string before_cursor;
    bool edited;  // the line was edited in place, not only typed at its end
  } const kCases[] = {
      {"typed at the end",
       {"abc def 中文字符测试"},
       "abc def 中文字符测试",
       "abc def 中文字符测试",
       false},
      {"edited in place",
       {"abc def 中文字符测试更多的文字", "@Home", "插入", "@Right", "z"},
       "插入azbc def 中文字符测试更多的文字",
       "插入az",
       true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Sh("date +%N >> a.txt && git add a.txt");
    Screen screen(root_, EnvStrings(), repo_, 40);
    ASSERT_TRUE(screen.ok());
    ASSERT_TRUE(screen.WaitFor(kTypeMark));
    screen.Type("1\r");
    ASSERT_TRUE(screen.WaitFor(kScopeMark));
    screen.Type("x\ry\r\r");
    ASSERT_TRUE(screen.WaitFor(kBreakingMark));
    ASSERT_TRUE(Play(screen, c.steps));
    for (int columns : {24, 60, 20, 80, 33, 40}) {
      SCOPED_TRACE(columns);
      screen.Resize(columns);
      // tmux rewraps at once and tells the program a moment later; the
      // program then redraws.
      std::vector<std::string> expected =
          Rendered(kBreakingPrompt + c.shown, columns);
      ASSERT_TRUE(screen.WaitUntil([&] {
        return LastRows(screen.Drawn(), expected.size()) == expected;
      })) << screen.Drawn();
      ASSERT_TRUE(screen.Settle(10, Screen::kResizeQuietMs));
      std::string drawn = screen.Drawn();
      EXPECT_EQ(LastRows(drawn, expected.size()), expected) << drawn;
      // No copy of the prompt, or of a part of it, is left above. (The
      // editor ends each row it draws itself, so the rows are not joined:
      // the prompt's start is counted.)
      std::vector<std::string> rows = screen.Rows();
      EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                              [](const std::string& row) {
                                return row.find("如果当前") !=
                                       std::string::npos;
                              }),
                1)
          << drawn;
      if (!c.edited) {
        // Nothing above is lost either: the empty line after the body.
        std::vector<std::string> above = LastRows(drawn, expected.size() + 2);
        EXPECT_EQ(above[1], "") << drawn;
        EXPECT_NE(above[0].find(")"), std::string::npos) << drawn;
      }
      std::vector<std::string> to_cursor =
          Rendered(kBreakingPrompt + c.before_cursor, columns);
      // At the end of a full row the cursor may wait there or on the next.
      int x = Width(to_cursor.back()), cursor_x = screen.CursorX();
      EXPECT_TRUE(cursor_x == x || (x == columns && cursor_x == 0))
          << cursor_x << " " << x << "\n"
          << drawn;
    }
    screen.Type("\r\r");
    EXPECT_EQ(screen.Wait(), 0) << screen.Drawn();
    EXPECT_EQ(Sh("git log -1 --format=%b"),
              "BREAKING CHANGE: " + c.shown + "\n\n");
  }
}

TEST_P(DrawingTest, APromptAsWideAsTheWindowIsFollowedByOneBlankRow) {
  // The breaking change's prompt is 80 columns wide.
  ASSERT_EQ(Width(kBreakingPrompt), 80);
  for (const char* answer : {"", "abc"}) {
    SCOPED_TRACE(answer);
    Sh("date +%N >> a.txt && git add a.txt");
    Screen screen(root_, EnvStrings(), repo_, 80);
    ASSERT_TRUE(screen.ok());
    ASSERT_TRUE(screen.WaitFor(kTypeMark));
    screen.Type("1\rx\ry\r\r");
    ASSERT_TRUE(screen.WaitFor(kBreakingMark));
    screen.Type(std::string(answer) + "\r");
    ASSERT_TRUE(screen.WaitFor("issues"));
    ASSERT_TRUE(screen.Settle());
    std::vector<std::string> expected = {kBreakingPrompt, answer, "",
                                         kClosesPrompt};
    expected[0].erase(expected[0].find_last_not_of(' ') + 1);
    expected[3].erase(expected[3].find_last_not_of(' ') + 1);
    if (*answer == '\0') expected.erase(expected.begin() + 1);
    EXPECT_EQ(LastRows(screen.Drawn(), expected.size()), expected)
        << screen.Drawn();
    screen.Type("\r");
    EXPECT_EQ(screen.Wait(), 0) << screen.Drawn();
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, DrawingTest,
                         ::testing::Values("xterm-256color", "tmux-256color",
                                           "screen", "linux", "vt100"),
                         [](const ::testing::TestParamInfo<const char*>& t) {
                           std::string name = t.param;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

TEST_F(ListingTest, TabListsEveryMatchInColumnsAndNothingThatControlsIt) {
  for (const char* subject :
       {"fix(a中): 1", "fix(a丰): 2", "fix(parser, lexer): 3", "fix(pa): 4",
        "feat(\x1b]0;TITLE\x07): 5", "fix(\x1b[2J\x1b[31mred): 6",
        "fix(o\xe2\x80\xae"
        "k): 7"}) {
    Sh(std::string("git commit -q --allow-empty -m '") + subject + "'");
  }
  Sh("date +%N >> a.txt && git add a.txt");
  Screen screen(root_, EnvStrings(), repo_, 80);
  ASSERT_TRUE(screen.ok());
  ASSERT_TRUE(screen.WaitFor(kTypeMark));
  screen.Type("1\r");
  ASSERT_TRUE(screen.WaitFor(kScopeMark));
  // Matches that share only part of a character are listed.
  screen.Type("a\t\t");
  ASSERT_TRUE(screen.Settle());
  std::vector<std::string> rows = screen.Rows();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[rows.size() - 2], Columns({"a中", "a丰"})) << screen.Drawn();
  // An entry with a blank in it still reads as one.
  screen.Press("C-u");
  screen.Type("p\t\t");
  ASSERT_TRUE(screen.Settle());
  rows = screen.Rows();
  EXPECT_EQ(rows[rows.size() - 2], Columns({"pa", "parser, lexer"}))
      << screen.Drawn();
  // Everything offered is listed; nothing from the history controls the
  // terminal: the screen is not cleared, no colour, no title.
  screen.Press("C-u");
  screen.Type("\t\t");
  ASSERT_TRUE(screen.Settle());
  rows = screen.Rows();
  EXPECT_EQ(rows[rows.size() - 2],
            Columns({"a中", "a丰", "pa", "parser, lexer"}))
      << screen.Drawn();
  EXPECT_EQ(rows[0], "[1] feat:       新的功能") << screen.Drawn();
  EXPECT_EQ(screen.Title().find("TITLE"), std::string::npos);
  screen.Type("pa\rs\r\r\r\r");
  EXPECT_EQ(screen.Wait(), 0) << screen.Drawn();
  EXPECT_EQ(Sh("git log -1 --format=%s"), "feat(pa): s\n");
}

// At the body and the breaking change a paste is text, line breaks and all,
// and the person's Enter takes it (as bash, zsh and fish take one); at the
// one-line prompts its lines answer the prompts in turn.
TEST_F(ListingTest,
       APasteOfSeveralLinesIsTextAtTheBodyElsewhereOneAnswerALine) {
  struct {
    const char* name;
    std::vector<std::string> steps;  // typed, or after '|' pasted
    const char* not_yet;  // a prompt not shown after the paste, or nullptr
    std::string message;
  } const kCases[] = {
      {"paragraphs pasted at the body, after typing",
       {"1\rcore\rsubject\r", "Intro: ",
        "|First paragraph\nline two\n\nSecond paragraph\n", "\r\r\r"},
       kBreakingMark,
       "feat(core): subject\n\nIntro: First paragraph\nline two\n\nSecond "
       "paragraph\n\n"},
      {"a breaking change pasted with controls",
       {"1\rcore\rsubject\r\r", "|old \x1b[31mAPI\ngone\xe2\x80\xae\n", "\r\r"},
       kClosesMark,
       "feat(core): subject\n\nBREAKING CHANGE: old [31mAPI\ngone\n\n"},
      {"all six answers pasted at the type prompt",
       {"|2\ncore\nsubject\nbody\n\n#3\n"},
       nullptr,
       "fix(core): subject\n\nbody\n\nCloses fix #3\n\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Sh("date +%N >> a.txt && git add a.txt");
    Screen screen(root_, EnvStrings(), repo_, 80, 40);
    ASSERT_TRUE(screen.ok());
    ASSERT_TRUE(screen.WaitFor(kTypeMark));
    for (const std::string& step : c.steps) {
      if (step[0] == '|') {
        screen.Paste(step.substr(1));
        ASSERT_TRUE(screen.Settle());
        if (c.not_yet != nullptr) {
          EXPECT_EQ(screen.Drawn().find(c.not_yet), std::string::npos)
              << "the paste took the answer\n"
              << screen.Drawn();
        }
      } else {
        screen.Type(step);
      }
      ASSERT_TRUE(screen.Settle());
    }
    EXPECT_EQ(screen.Wait(), 0) << screen.Drawn();
    EXPECT_EQ(Sh("git log -1 --format=%B"), c.message);
  }
}

TEST_F(ListingTest, CtrlXCtrlEEditsTheBodyInGitsEditor) {
  // An editor that notes the terminal's modes and adds a paragraph.
  std::string modes = root_ + "/editor_modes";
  WriteFile(root_ + "/editor",
            "#!/bin/sh\nstty -a > '" + modes + "'\nbasename \"$1\" > '" +
                modes +
                ".name'\nprintf '\\n\\nSecond paragraph\\n' >> \"$1\"\n",
            0755);
  env_["GIT_EDITOR"] = root_ + "/editor";
  Sh("date +%N >> a.txt && git add a.txt");
  Screen screen(root_, EnvStrings(), repo_, 80, 40);
  ASSERT_TRUE(screen.ok());
  ASSERT_TRUE(screen.WaitFor(kTypeMark));
  // At the scope, where an answer is one line, Ctrl-X Ctrl-E does nothing.
  screen.Type("1\rcore");
  screen.Press("C-x C-e");
  screen.Type("\rsubject\rFirst paragraph");
  ASSERT_TRUE(screen.Settle());
  screen.Press("C-x C-e");
  ASSERT_TRUE(screen.WaitFor("Second paragraph"));
  ASSERT_TRUE(screen.Settle());
  // The prompt once, followed by the answer as it will be committed.
  std::vector<std::string> rows = screen.Rows();
  EXPECT_EQ(RowsHolding(rows, kBodyMark), 1) << screen.Drawn();
  EXPECT_EQ(RowsHolding(rows, "First paragraph"), 1) << screen.Drawn();
  screen.Type("\r\r");
  EXPECT_EQ(screen.Wait(), 0) << screen.Drawn();
  EXPECT_EQ(Sh("git log -1 --format=%B"),
            "feat(core): subject\n\nFirst paragraph\n\nSecond paragraph\n\n");
  // The editor had the terminal in its normal modes.
  std::string stty = ReadFile(modes);
  EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
  EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
  // It had a file by the name editors know as a commit message's, in a
  // directory of its own, both gone now.
  EXPECT_EQ(ReadFile(modes + ".name"), "COMMIT_EDITMSG\n");
  EXPECT_TRUE(MessageFiles(tmp_, "git_msg_edit_").empty());
}

// Ctrl-Z and `fg` through `git msg`, run from an interactive bash: git and
// git-msg stop together, so the shell sees the job stop; `fg` brings back
// the prompt and the line in the editor's modes, every time.
TEST_F(ListingTest, CtrlZAndFgThroughGitMsgTenTimes) {
  if (getenv("GIT_MSG_LAUNCHER") != nullptr) {
    GTEST_SKIP() << "git runs git-msg itself here, not through a launcher";
  }
  const std::string path = root_ + "/path";
  ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
  ASSERT_EQ(
      symlink(GitMsgCommand().back().c_str(), (path + "/git-msg").c_str()), 0);
  env_["PATH"] = path + ":" + env_["PATH"];
  env_["PS1"] = "shell> ";
  Screen screen(Screen::Shell(), root_, EnvStrings(), repo_, 80);
  ASSERT_TRUE(screen.ok());
  ASSERT_TRUE(screen.WaitFor("shell>"));
  screen.Type("stty -g > ../before; git msg\r");
  ASSERT_TRUE(screen.WaitFor(kTypeMark)) << screen.Drawn();
  screen.Type("3\r");
  ASSERT_TRUE(screen.WaitFor(kScopeMark)) << screen.Drawn();
  screen.Type("文档");
  std::string typed = "文档";
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    screen.Press("C-z");
    ASSERT_TRUE(screen.WaitFor("Stopped")) << screen.Drawn();
    // The screen is cleared, so that what comes back is seen alone.
    screen.Type("printf '\\033[H\\033[2J'; fg\r");
    ASSERT_TRUE(screen.WaitFor(kScopeMark)) << screen.Drawn();
    std::string key = std::to_string(round);
    screen.Type(key);
    typed += key;
    ASSERT_TRUE(screen.WaitFor("(必填): " + typed)) << screen.Drawn();
    ASSERT_TRUE(screen.Settle());
    // Drawn once: one prompt, the key not echoed by the terminal as well.
    std::vector<std::string> rows = screen.Rows();
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const std::string& row) {
                              return row.find(kScopeMark) != std::string::npos;
                            }),
              1)
        << screen.Drawn();
    EXPECT_EQ(screen.Drawn().find(typed + key), std::string::npos)
        << screen.Drawn();
  }
  screen.Type("\rsubject\r\r\r\r");
  ASSERT_TRUE(screen.WaitFor("shell>")) << screen.Drawn();
  screen.Type("stty -g > ../after; echo done\r");
  ASSERT_TRUE(screen.WaitFor("done")) << screen.Drawn();
  EXPECT_EQ(Sh("git log -1 --format=%s"), "docs(" + typed + "): subject\n");
  std::string before = ReadFile(root_ + "/before");
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(ReadFile(root_ + "/after"), before);
}

// The hook orphaned while it asks: `timeout` gives up on `git commit` and
// ends git alone, the shell has the terminal back, and the hook, its parent
// gone, gives the modes back at once (the shell saves them as its job
// ends), keeps nothing (a hook), and ends within a second or two, with no
// key typed. The shell's later commands run with echo.
TEST_F(ListingTest, AnOrphanedHookEndsAndTheShellKeepsItsModes) {
  if (getenv("GIT_MSG_LAUNCHER") != nullptr) {
    GTEST_SKIP() << "git runs the hook itself here, not through a launcher";
  }
  if (system("command -v timeout >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no timeout(1)";
  }
  std::unique_ptr<Screen> shell = HookShell();
  ASSERT_NE(shell, nullptr);
  Screen& screen = *shell;
  screen.Type("stty -g > ../before; timeout --foreground 2 git commit\r");
  ASSERT_TRUE(screen.WaitFor(kTypeMark)) << screen.Drawn();
  screen.Type("1\rcore\r");
  ASSERT_TRUE(screen.WaitFor(kSubjectMark)) << screen.Drawn();
  // No key: timeout ends git; the hook must go by itself.
  // (A process started by that name, told from /proc: git starts it by a
  // path relative to the work tree.)
  auto hook_runs = [] {
    const std::string name = "hooks/prepare-commit-msg";
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return false;
    bool found = false;
    while (struct dirent* entry = readdir(proc)) {
      if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
      std::string argv =
          ReadFile(std::string("/proc/") + entry->d_name + "/cmdline");
      std::string first = argv.substr(0, argv.find('\0'));
      if (first.size() >= name.size() &&
          first.compare(first.size() - name.size(), name.size(), name) == 0) {
        found = true;
      }
    }
    closedir(proc);
    return found;
  };
  ASSERT_TRUE(hook_runs()) << "the hook is not asking";
  ASSERT_TRUE(screen.WaitUntil([&] { return !hook_runs(); }, 10))
      << "the orphaned hook still runs\n"
      << screen.Drawn();
  screen.Type("stty -g > ../after; echo done\r");
  ASSERT_TRUE(screen.WaitFor("done")) << screen.Drawn();
  std::string before = ReadFile(root_ + "/before");
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(ReadFile(root_ + "/after"), before);
  EXPECT_EQ(Sh("git log -1 --format=%s 2>/dev/null || true"), "");
}

// The hook's warning of a body line git deletes: the second Enter goes on,
// and the screen then shows the body as git commits it, without the line.
TEST_F(ListingTest, ABodyLineGitDeletesIsNoLongerShownOnceTaken) {
  if (getenv("GIT_MSG_LAUNCHER") != nullptr) {
    GTEST_SKIP() << "git runs the hook itself here, not through a launcher";
  }
  std::unique_ptr<Screen> shell = HookShell();
  ASSERT_NE(shell, nullptr);
  Screen& screen = *shell;
  screen.Type("git commit -q\r");
  ASSERT_TRUE(screen.WaitFor(kTypeMark)) << screen.Drawn();
  screen.Type("2\rui\rfix it\r");
  ASSERT_TRUE(screen.WaitFor(kBodyMark)) << screen.Drawn();
  screen.Type("kept line\x1b[200~\n#43 相关问题\x1b[201~\r");
  ASSERT_TRUE(screen.WaitFor("git 会删除以")) << screen.Drawn();
  EXPECT_NE(screen.Drawn().find("#43 相关问题"), std::string::npos);
  screen.Type("\r");
  ASSERT_TRUE(screen.WaitFor(kBreakingMark)) << screen.Drawn();
  ASSERT_TRUE(screen.Settle());
  // The body as it stands on the screen, after the last warning.
  std::string drawn = screen.Drawn();
  size_t warned = drawn.rfind("git 会删除以");
  ASSERT_NE(warned, std::string::npos) << drawn;
  std::string below = drawn.substr(warned);
  EXPECT_NE(below.find("kept line"), std::string::npos) << drawn;
  EXPECT_EQ(below.find("#43 相关问题"), std::string::npos) << drawn;
  screen.Type("\r\r");
  ASSERT_TRUE(screen.WaitUntil(
      [&] {
        return Sh("git log -1 --format=%s 2>/dev/null || true") ==
               "fix(ui): fix it\n";
      },
      10))
      << screen.Drawn();
  EXPECT_EQ(Sh("git log -1 --format=%B"), "fix(ui): fix it\n\nkept line\n\n");
}

TEST_F(ListingTest, AFailingEditorLeavesTheLineAndSaysSo) {
  env_["GIT_EDITOR"] = "false";
  Sh("date +%N >> a.txt && git add a.txt");
  Screen screen(root_, EnvStrings(), repo_, 80, 40);
  ASSERT_TRUE(screen.ok());
  ASSERT_TRUE(screen.WaitFor(kTypeMark));
  screen.Type("1\rcore\rsubject\rFirst paragraph");
  ASSERT_TRUE(screen.Settle());
  screen.Press("C-x C-e");
  ASSERT_TRUE(screen.WaitFor("git-msg: 编辑器出错, 答案没有改"));
  ASSERT_TRUE(screen.Settle());
  std::vector<std::string> rows = screen.Rows();
  EXPECT_EQ(RowsHolding(rows, kBodyMark), 1) << screen.Drawn();
  EXPECT_EQ(LastRows(screen.Drawn(), 2),
            (std::vector<std::string>{
                "git-msg: 编辑器出错, 答案没有改",
                "对本次提交进行完整描述(选填): First paragraph"}))
      << screen.Drawn();
  screen.Type(" more\r\r\r");
  EXPECT_EQ(screen.Wait(), 0) << screen.Drawn();
  EXPECT_EQ(Sh("git log -1 --format=%b"), "First paragraph more\n\n");
}

// A family of emoji joined by ZWJs is one character: as wide as tmux draws
// it (two columns), and Left goes over it whole.
TEST_F(ListingTest, AnEmojiFamilyIsOneCharacterAsWideAsDrawn) {
  Sh("date +%N >> a.txt && git add a.txt");
  const std::string family =
      "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
      "\xF0\x9F\x91\xA7";
  Screen screen(root_, EnvStrings(), repo_, 80);
  ASSERT_TRUE(screen.ok());
  ASSERT_TRUE(screen.WaitFor(kTypeMark));
  screen.Type("1\rcore\r");
  ASSERT_TRUE(screen.WaitFor(kSubjectMark));
  screen.Type(family + "x");
  ASSERT_TRUE(screen.WaitFor("x"));
  ASSERT_TRUE(screen.Settle());
  EXPECT_EQ(screen.CursorX(), Width(kSubjectPrompt) + 3) << screen.Drawn();
  screen.Press("Left");
  screen.Press("Left");
  screen.Type("y");
  ASSERT_TRUE(screen.Settle());
  EXPECT_EQ(screen.CursorX(), Width(kSubjectPrompt) + 1) << screen.Drawn();
  screen.Type("\r\r\r\r");
  EXPECT_EQ(screen.Wait(), 0) << screen.Drawn();
  EXPECT_EQ(Sh("git log -1 --format=%s"), "feat(core): y" + family + "x\n");
}

// A storm of resizes (a window dragged about; tmux tells the program of
// the last size of each quarter second, and rewraps at once): painted at
// the last size, the rows above the prompt untouched. (tmux's rewrapping
// through many sizes can leave the rows drawn before where no model of it
// puts them: then part of them may stay above the prompt drawn anew.)
TEST_F(ListingTest, AStormOfResizesIsPaintedAtTheLastSize) {
  Sh("date +%N >> a.txt && git add a.txt");
  const std::string subject =
      "这是一个很长的标题这是一个很长的标题这是一个很长的标题用来测试看看";
  Screen screen(root_, EnvStrings(), repo_, 80, 30);
  ASSERT_TRUE(screen.ok());
  ASSERT_TRUE(screen.WaitFor(kTypeMark));
  screen.Type("1\rcore\r");
  ASSERT_TRUE(screen.WaitFor(kSubjectMark));
  screen.Type(subject);
  ASSERT_TRUE(screen.WaitFor("看看"));
  ASSERT_TRUE(screen.Settle());
  for (int i = 1; i <= 60; ++i) {
    screen.Resize(30 + (i * 37) % 70, 30);
    usleep(40000);  // as a dragged window's steps come
  }
  const int kLast = 60;
  screen.Resize(kLast, 30);
  std::vector<std::string> expected = Rendered(kSubjectPrompt + subject, kLast);
  // The editor paints once the resizes have stopped, which on a loaded
  // machine can be later than the rows' stillness shows: its rows first,
  // then no change for a while.
  ASSERT_TRUE(screen.WaitUntil([&] {
    return LastRows(screen.Drawn(), expected.size()) == expected;
  })) << screen.Drawn();
  ASSERT_TRUE(screen.Settle(10, Screen::kResizeQuietMs));
  std::string drawn = screen.Drawn();
  EXPECT_EQ(LastRows(drawn, expected.size()), expected) << drawn;
  std::vector<std::string> rows = screen.Rows();
  auto count = [&rows](const char* text) {
    return std::count_if(rows.begin(), rows.end(),
                         [text](const std::string& r) {
                           return r.find(text) != std::string::npos;
                         });
  };
  EXPECT_GE(count(kSubjectMark), 1) << drawn;
  EXPECT_EQ(count("影响范围(必填): core"), 1) << drawn;
  EXPECT_EQ(count("提交类型(必填): 1"), 1) << drawn;
  EXPECT_EQ(count("[8] chore:"), 1) << drawn;
  screen.Type("\r\r\r\r");
  EXPECT_EQ(screen.Wait(), 0) << screen.Drawn();
  EXPECT_EQ(Sh("git log -1 --format=%s"), "feat(core): " + subject + "\n");
}

// Ctrl-C in an answer that wraps: the shell's prompt comes on the row after
// the whole answer.
TEST_F(ListingTest, CtrlCLeavesAWrappedAnswerWhole) {
  env_["PS1"] = "shell> ";
  Screen screen(Screen::Shell(), root_, EnvStrings(), repo_, 40);
  ASSERT_TRUE(screen.ok());
  ASSERT_TRUE(screen.WaitFor("shell>"));
  std::string command;
  for (const std::string& word : GitMsgCommand()) {
    command += ShellWord(word) + " ";
  }
  screen.Type("clear; " + command + "\r");
  ASSERT_TRUE(screen.WaitFor(kTypeMark)) << screen.Drawn();
  screen.Type("1\rx\r修复窗口在小屏幕上的布局错位问题以及更多");
  ASSERT_TRUE(screen.WaitFor("以及更多")) << screen.Drawn();
  screen.Press("Home");
  ASSERT_TRUE(screen.Settle());
  screen.Press("C-c");
  ASSERT_TRUE(screen.WaitFor("shell>")) << screen.Drawn();
  ASSERT_TRUE(screen.Settle());
  std::vector<std::string> expected = Rendered(
      std::string(kSubjectPrompt) + "修复窗口在小屏幕上的布局错位问题以及更多",
      40);
  // The cursor was left on the row after the answer; bash adds a line feed
  // of its own after a job ended by Ctrl-C.
  expected.push_back("");
  expected.push_back("shell>");
  EXPECT_EQ(LastRows(screen.Drawn(), expected.size()), expected)
      << screen.Drawn();
}

// An answer taller than the window: the rows that have scrolled away cannot
// be drawn again, the rows in the window always show the answer.
TEST_F(ListingTest, AnAnswerTallerThanTheWindowKeepsTheVisibleRowsRight) {
  Sh("date +%N >> a.txt && git add a.txt");
  const int kColumns = 40, kRows = 20;
  Screen screen(root_, EnvStrings(), repo_, kColumns, kRows);
  ASSERT_TRUE(screen.ok());
  ASSERT_TRUE(screen.WaitFor(kTypeMark));
  screen.Type("1\rx\r");
  ASSERT_TRUE(screen.WaitFor(kSubjectMark));
  std::string answer;
  for (int i = 0; i < 100; ++i) {
    answer += "word" + std::to_string(i % 10) + "-abc";
  }
  ASSERT_EQ(answer.size(), 900u);
  screen.Type(answer);
  ASSERT_TRUE(screen.Settle());
  for (const char* edit : {"Home", "End"}) {
    SCOPED_TRACE(edit);
    screen.Press(edit);
    screen.Type("X");
    answer = std::string(edit) == "Home" ? "X" + answer : answer + "X";
    ASSERT_TRUE(screen.Settle());
    std::vector<std::string> expected =
        Rendered(std::string(kSubjectPrompt) + answer, kColumns);
    ASSERT_GT(expected.size(), static_cast<size_t>(kRows));
    expected.erase(expected.begin(), expected.end() - kRows);
    EXPECT_EQ(LastRows(screen.Drawn(), expected.size()), expected)
        << screen.Drawn();
  }
  screen.Type("\r\r\r\r");
  EXPECT_EQ(screen.Wait(), 0) << screen.Drawn();
  EXPECT_EQ(Sh("git log -1 --format=%s"), "feat(x): " + answer + "\n");
}

}  // namespace
}  // namespace gitmsg_test
