/*
 * Drives Answer in two ways and compares the outcome as a string with "|" at the cursor. At builds
 * an answer from such a string for tests that call the methods directly, while Typed sends raw
 * terminal bytes through KeyDecoder and ApplyKey, so those rows cover the key bindings as well.
 * Show turns the result back into the marked form. The later tests check Undo against a state
 * reached without the edit, and how a yank treats line breaks.
 */
#include "editor/answer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/unicode.h"

namespace gitmsg {
namespace {

// An answer from `text`, "|" marking the cursor.
Answer At(const std::string& text) {
  // `text` must hold a bar: without one, find returns npos, bar + 1 wraps to 0, and the whole text
  // would go in twice.
  size_t bar = text.find('|');
  Answer answer;
  answer.Insert(DecodeUtf8Text(text.substr(0, bar)));
  std::u32string after = DecodeUtf8Text(text.substr(bar + 1));
  answer.Insert(after);
  // Left moves by character but the loop counts code points. For "|e\xCC\x81x" it runs three times
  // over two characters, and the last call finds the cursor at 0 already. A character of several
  // code points may therefore follow the bar only when the bar comes first.
  for (size_t i = 0; i < after.size(); ++i) answer.Left();
  return answer;
}

// The cursor counts code points, while the output is bytes, so the part before the cursor is
// encoded to find where to split: in "中|文" the cursor is 1 and the split is at byte 3.
std::string Show(const Answer& answer) {
  std::string text = answer.Utf8();
  std::string before = EncodeUtf8(answer.text().substr(0, answer.cursor()));
  return before + "|" + text.substr(before.size());
}

TEST(AnswerTest, EditsOfTheKeys) {
  using Edit = std::function<bool(Answer&)>;
  // Each method is wrapped in the same function type, so that a table row can name its edit.
  const Edit left = [](Answer& a) { return a.Left(); };
  const Edit right = [](Answer& a) { return a.Right(); };
  const Edit home = [](Answer& a) { return a.Home(); };
  const Edit end = [](Answer& a) { return a.End(); };
  const Edit word_left = [](Answer& a) { return a.WordLeft(); };
  const Edit word_right = [](Answer& a) { return a.WordRight(); };
  const Edit backspace = [](Answer& a) { return a.Backspace(); };
  const Edit del = [](Answer& a) { return a.Delete(); };
  const Edit rubout = [](Answer& a) { return a.Rubout(); };
  const Edit kill_start = [](Answer& a) { return a.KillToStart(); };
  const Edit kill_end = [](Answer& a) { return a.KillToEnd(); };
  struct {
    const char* name;
    std::string before;
    Edit edit;
    std::string after;
    // What the method returns, checked apart from the text: Left at the start must report false as
    // well as leave "|ab" alone.
    bool changed;
  } const kCases[] = {
      {"left over a wide character", "中文|", left, "中|文", true},
      {"left at the start", "|ab", left, "|ab", false},
      {"left over an accent and its letter", "e\xCC\x81|", left, "|e\xCC\x81",
       true},
      {"right over an accent and its letter", "|e\xCC\x81x", right,
       "e\xCC\x81|x", true},
      {"home", "ab|c", home, "|abc", true},
      {"end", "a|bc", end, "abc|", true},
      {"word left", "foo bar|", word_left, "foo |bar", true},
      {"word left over punctuation", "foo, bar|", word_left, "foo, |bar", true},
      {"word right", "|foo bar", word_right, "foo| bar", true},
      {"backspace a wide character", "中文|x", backspace, "中|x", true},
      {"backspace an accented letter whole", "ae\xCC\x81|", backspace, "a|",
       true},
      {"backspace at the start", "|ab", backspace, "|ab", false},
      {"delete under the cursor", "a|bc", del, "a|c", true},
      {"delete at the end", "ab|", del, "ab|", false},
      {"Ctrl-W back to white space", "foo bar-baz  |x", rubout, "foo |x", true},
      {"Ctrl-W over an ideographic space", "修复\xE3\x80\x80问题|", rubout,
       "修复\xE3\x80\x80|", true},
      {"Ctrl-U", "ab|cd", kill_start, "|cd", true},
      {"Ctrl-K", "ab|cd", kill_end, "ab|", true},
      {"Ctrl-U in a multi-line answer", "a\nb|c", kill_start, "|c", true},
  };
  // In the row with the ideographic space, Rubout goes from 5 back to 3 and stops, since U+3000 is
  // white space though not ASCII; the space itself stays.
  for (const auto& c : kCases) {
    // A new answer for each row, so no killed text or undo history carries over.
    Answer answer = At(c.before);
    EXPECT_EQ(c.edit(answer), c.changed) << c.name;
    EXPECT_EQ(Show(answer), c.after) << c.name;
  }
}

TEST(AnswerTest, TypingGoesInAtTheCursor) {
  Answer answer = At("修复|崩溃");
  // The cursor goes from 2 to 4, staying before the text that followed it.
  answer.Insert(U"启动");
  EXPECT_EQ(Show(answer), "修复启动|崩溃");
  // Set replaces the text on both sides of the cursor, not just what was typed.
  answer.Set(U"new");
  EXPECT_EQ(Show(answer), "new|");
}

// The answer, shown with its cursor, after `bytes` went through the
// decoder and the one mapping from keys to edits.
std::string Typed(const std::string& bytes) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  decoder.Feed(bytes, &keys);
  Answer answer;
  // The result is ignored: a key that is no edit gives nullopt and leaves the answer as it was,
  // which the row of unbound keys relies on.
  for (const Key& key : keys) ApplyKey(key, &answer);
  return Show(answer);
}

// Bytes as a terminal sends them, through the decoder and the one mapping
// from keys to edits: the answer and its cursor ("|"), as the line editor
// has them before Enter.
TEST(AnswerTest, BytesBecomeTheAnswerAndItsCursor) {
  struct {
    const char* name;
    // Some literals are split because a hex escape takes in every hex digit after it: "\x01" "a"
    // is Ctrl-A and a letter, but "\x01a" would be the single byte 0x1A. The same goes for ESC
    // before b, d or f.
    std::string bytes;
    std::string answer;
  } const kCases[] = {
      {"typing", "abc", "abc|"},
      {"Backspace deletes one character", "abc\x7f", "ab|"},
      {"Backspace and Left over Chinese", "解析器\x7f\x1b[DX", "解X|析"},
      {"Ctrl-H is Backspace", "ab\x08", "a|"},
      {"Home and End, CSI", "bc\x1b[Ha\x1b[Fd", "abcd|"},
      {"Home and End, SS3", "bc\x1bOHa\x1bOFd", "abcd|"},
      {"Home and End, VT", "bc\x1b[1~a\x1b[4~d", "abcd|"},
      {"Ctrl-A and Ctrl-E",
       "bc\x01"
       "a\x05"
       "d",
       "abcd|"},
      {"Ctrl-B and Ctrl-F",
       "ac\x02"
       "b\x06"
       "d",
       "abcd|"},
      {"arrows", "ac\x1b[D\x1b[Db\x1b[C\x1b[Cd", "bacd|"},
      {"Delete", "xabc\x1b[H\x1b[3~", "|abc"},
      {"Ctrl-D in a line deletes", "xabc\x01\x04", "|abc"},
      {"Ctrl-Left", "one two\x1b[1;5Dx", "one x|two"},
      {"Ctrl-Right", "one two\x01\x1b[1;5Cx", "onex| two"},
      {"Alt-Left", "one two\x1b[1;3Dx", "one x|two"},
      {"Alt-B",
       "one two\x1b"
       "bx",
       "one x|two"},
      {"Alt-F",
       "one two\x01\x1b"
       "fx",
       "onex| two"},
      {"Ctrl-W", "one two\x17three", "one three|"},
      {"Ctrl-W deletes back to white space", "foo-bar baz-qux  \x17",
       "foo-bar |"},
      {"Ctrl-U", "one two\x1b[D\x1b[D\x1b[D\x15", "|two"},
      {"Ctrl-K", "one two\x01\x1b[C\x1b[C\x1b[C\x0b", "one|"},
      {"a mark moves and goes with its character", "e\xcc\x81x\x1b[D\x7f",
       "|x"},
      {"unbound keys do nothing", "a\x1b[15~b\x1b[1;2Pc\x1b[Z\x12\x14\x19",
       "abc|"},
      {"no control character enters", "qq\x16\tzz", "qqzz|"},
      // Whole user-perceived characters: the cursor never stands inside
      // one, and one key deletes it whole.
      {"Left over a family of three",
       "a\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
       "\xF0\x9F\x91\xA7\x1b[D",
       "a|\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
       "\xF0\x9F\x91\xA7"},
      {"Backspace deletes a family of three",
       "a\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
       "\xF0\x9F\x91\xA7\x7f",
       "a|"},
      {"Delete deletes a thumb with its skin tone",
       "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"
       "b\x01\x1b[3~",
       "|b"},
      {"a flag is two indicators, and the next flag starts anew",
       "\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5"
       "\x1b[D\x7f",
       "|\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5"},
      {"a variation selector goes with its character",
       "\xE2\x9D\xA4\xEF\xB8\x8F\x7f", "|"},
      // The emacs keys a bash user reaches for.
      {"Alt-Backspace deletes the word before the cursor",
       "foo-bar baz\x1b\x7f", "foo-bar |"},
      {"Alt-Backspace stops at punctuation", "foo-bar\x1b\x7f", "foo-|"},
      {"Alt-Backspace sent as ESC Ctrl-H", "one two\x1b\x08", "one |"},
      {"Alt-D deletes the word after the cursor",
       "one two\x01\x1b"
       "d",
       "| two"},
      {"Ctrl-Y puts back what Ctrl-W removed", "one two\x17\x01\x19",
       "two|one "},
      {"Ctrl-Y puts back what Ctrl-U removed", "ab\x15x\x19", "xab|"},
      {"Ctrl-Y puts back what Ctrl-K removed", "ab\x01\x0b\x19\x19", "abab|"},
      {"Ctrl-Y puts back what Alt-D removed",
       "one two\x01\x1b"
       "d\x05\x19",
       " twoone|"},
      {"Ctrl-Y puts back the last kill only", "a b\x17\x17\x19", "a |"},
      {"Ctrl-Y with nothing killed", "ab\x7f\x19", "a|"},
      {"Ctrl-_ undoes the last edit", "ab\x1b[Dx\x1f", "a|b"},
      {"typing in a row is undone at once", "one two\x1f", "|"},
      {"undo again and again", "ab\x7f\x7f\x1f\x1f", "ab|"},
      {"undo with nothing to undo", "\x1f", "|"},
  };
  // Two rows traced: in "a b" the first Ctrl-W kills "b" and the second "a ", which replaces it,
  // so Ctrl-Y brings back "a ". In "ab" with two Backspaces and two undos, each undo returns one
  // letter; the typing is an older edit and stays.
  for (const auto& c : kCases) {
    EXPECT_EQ(Typed(c.bytes), c.answer) << c.name;
  }
}

// Ctrl-_ after each kind of edit: the answer and the cursor are as they
// were before that edit.
TEST(AnswerTest, UndoRestoresTheAnswerAndTheCursor) {
  struct {
    const char* name;
    std::string before;  // bytes typed first
    // Must amount to one undo step, as a single Ctrl-_ follows. "xyz" does: after Left the cursor
    // is at 1, not at 2 where the typing of "ab" ended, so a new edit starts and all three letters
    // join it.
    std::string edit;    // the edit's keys
  } const kCases[] = {
      {"typing", "ab\x1b[D", "xyz"},
      {"Backspace", "abc\x1b[D", "\x7f"},
      {"Delete", "abc\x01", "\x1b[3~"},
      {"Ctrl-D in a line", "abc\x01", "\x04"},
      {"Ctrl-W", "one two\x1b[D", "\x17"},
      {"Alt-Backspace", "one two\x1b[D", "\x1b\x7f"},
      {"Alt-D", "one two\x01",
       "\x1b"
       "d"},
      {"Ctrl-U", "one two\x1b[D", "\x15"},
      {"Ctrl-K", "one two\x1b[D\x1b[D", "\x0b"},
      {"Ctrl-Y", "one two\x17\x01", "\x19"},
      {"Backspace over a family",
       "a\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"
       "b\x1b[D",
       "\x7f"},
  };
  for (const auto& c : kCases) {
    std::string before = Typed(c.before);
    // Without a visible change the next check would prove nothing about this edit, as Ctrl-_ would
    // act on an earlier one.
    ASSERT_NE(Typed(c.before + c.edit), before) << c.name << ": no edit";
    // Typed replays everything from an empty answer, and its string includes the bar, so a cursor
    // restored to the wrong place fails too.
    EXPECT_EQ(Typed(c.before + c.edit + "\x1f"), before) << c.name;
  }
  // A history entry or a fill put in whole is one edit too.
  Answer answer = At("ab|c");
  // At has already made two insertions; a single Undo must take back Set alone and return the
  // cursor to 2.
  answer.Set(U"recalled");
  EXPECT_TRUE(answer.Undo());
  EXPECT_EQ(Show(answer), "ab|c");
}

// Undo goes back to the line the prompt started with, and no further.
TEST(AnswerTest, UndoStopsAtTheFilledLine) {
  Answer answer;
  answer.Start(U"filled");
  // Start leaves no edit behind, so the filled text cannot be undone away.
  EXPECT_FALSE(answer.Undo());
  EXPECT_EQ(Show(answer), "filled|");
  answer.Type(U'x');
  // A second edit, not a part of the typing: the first Undo below gives "filledx|", the second
  // "filled|", and the third finds nothing.
  answer.Backspace();
  EXPECT_TRUE(answer.Undo());
  EXPECT_TRUE(answer.Undo());
  EXPECT_FALSE(answer.Undo());
  EXPECT_EQ(Show(answer), "filled|");
}

// A yank is never an Enter: at a one-line prompt the lines it brings are
// joined by a space; where the answer may span lines they stay lines.
TEST(AnswerTest, AYankAtAOneLinePromptJoinsItsLines) {
  for (bool multi_line : {false, true}) {
    Answer answer;
    // Set directly, with no kill before it, as text carried over from an earlier prompt would be.
    // It holds a line feed and a tab, since both become spaces at a one-line prompt.
    answer.set_killed(U"line one\nline\ttwo");
    answer.set_multi_line(multi_line);
    // Text before the cursor shows that the yank adds to the line and does not replace it.
    answer.Insert(U"#1 ");
    EXPECT_TRUE(answer.Yank());
    EXPECT_EQ(answer.Utf8(),
              multi_line ? "#1 line one\nline\ttwo" : "#1 line one line two");
  }
}

}  // namespace
}  // namespace gitmsg
