/*
 * Feeds raw terminal bytes to a KeyDecoder and checks which keys come out and in what order.
 * Describe flattens the decoded keys into one string and Code spells a key that has no contents
 * the same way, so a table row can hold its whole expectation. The decoder appends to the caller's
 * vector and keeps unfinished input from one Feed to the next, so tests take a new decoder where
 * earlier bytes must not matter. The later tests probe that kept state: input cut between reads, a
 * paste without its end, and the pause that gives up on it.
 */
#include "editor/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gitmsg {
namespace {

// The keys as one text: a character as itself, any other key by name.
std::string Describe(const std::vector<Key>& keys) {
  std::string out;
  for (const Key& key : keys) {
    switch (key.code) {
      case KeyCode::kCharacter: {
        // A code point from 0x80 up is no single ASCII byte, so it is spelt as a number.
        // std::to_string writes decimal in spite of the U+ in front: U+4E2D comes out as
        // <U+20013>, and the zero-width joiner U+200D as <U+8205>.
        if (key.character < 0x80) {
          out += static_cast<char>(key.character);
        } else {
          out += "<U+" + std::to_string(key.character) + ">";
        }
        break;
      }
      case KeyCode::kPaste:
        out += "<paste:" + key.text + ">";
        break;
      case KeyCode::kCursorReport:
        out += "<at " + std::to_string(key.row) + "," +
               std::to_string(key.column) + ">";
        break;
      default:
        // The number is the enumerator's value, which moves when KeyCode is reordered;
        // expectations build it with Code rather than write it out.
        out += "<" + std::to_string(static_cast<int>(key.code)) + ">";
        break;
    }
  }
  return out;
}

// Must give the same text as the default branch of Describe. It does not suit kCharacter, kPaste
// or kCursorReport, which Describe writes with their contents.
std::string Code(KeyCode code) {
  return "<" + std::to_string(static_cast<int>(code)) + ">";
}

// Keys are expected in the order the decoder finishes them, not the order they begin. A paste
// becomes a key at its end marker, so a cursor report, a terminal's answer or a Ctrl-C met inside
// it comes out first: "ab", Ctrl-C, "cd" in a paste gives the interrupt and then <paste:abcd>.
TEST(KeyDecoderTest, BytesBecomeKeys) {
  struct {
    const char* name;
    // Some literals are split after a hex escape because the escape takes in every hex digit that
    // follows: "\x18" and "ab" written as one literal would be a single escape. A NUL byte would
    // end the string early when it is built from a literal.
    std::string bytes;
    std::string keys;
  } const kCases[] = {
      {"ASCII", "ab", "ab"},
      {"Chinese", "\xE4\xB8\xAD", "<U+20013>"},
      {"an arrow", "\033[D", Code(KeyCode::kLeft)},
      {"SS3 arrow", "\033OA", Code(KeyCode::kUp)},
      {"Ctrl-Left", "\033[1;5D", Code(KeyCode::kWordLeft)},
      {"Delete", "\033[3~", Code(KeyCode::kDelete)},
      {"an unknown sequence is dropped whole", "\033[15~x", "x"},
      {"an unknown Alt key is dropped", "\033xy", "y"},
      {"Alt-B", "\033b", Code(KeyCode::kWordLeft)},
      {"ESC ESC then an arrow", "\033\033[C", Code(KeyCode::kRight)},
      {"a lone ESC inserts nothing", "\033", ""},
      {"unbound control characters are dropped", "\x07\x1e\x1dz", "z"},
      {"Alt-D", "\033d", Code(KeyCode::kKillWordRight)},
      {"Alt-Backspace", "\033\x7f\033\x08",
       Code(KeyCode::kKillWordLeft) + Code(KeyCode::kKillWordLeft)},
      {"Ctrl-Y", "\x19", Code(KeyCode::kYank)},
      {"who the terminal is (DA2, DA1)", "\033[>41;390;0c\033[?62;22cx",
       Code(KeyCode::kTerminalId) + Code(KeyCode::kTerminalId) + "x"},
      {"Ctrl-_ and Ctrl-/", "\x1f", Code(KeyCode::kUndo)},
      {"Ctrl-C, Ctrl-\\ and Ctrl-Z are keys", "\x03\x1c\x1a",
       Code(KeyCode::kInterrupt) + Code(KeyCode::kQuit) +
           Code(KeyCode::kSuspend)},
      {"Ctrl-X Ctrl-E", "\x18\x05", Code(KeyCode::kExternalEdit)},
      {"Ctrl-X and the key after it are dropped",
       "\x18"
       "ab",
       "b"},
      {"Ctrl-X and a sequence after it are dropped", "\x18\033[Da", "a"},
      {"invalid UTF-8 drops only its own bytes",
       "\xE4\xB8"
       "a\xFF"
       "b",
       "ab"},
      {"a C1 control is dropped",
       "\xC2\x9B"
       "a",
       "a"},
      {"invisible characters are dropped",
       "\xD8\x9C\xC2\xAD\xE3\x85\xA4\xF3\xA0\x80\xA0\xE2\x80\x8B"
       "a",
       "a"},
      {"joiners are kept", "\xE2\x80\x8D", "<U+8205>"},
      {"a paste", "\033[200~a\r\nb\033[201~", "<paste:a\r\nb>"},
      {"a paste keeps control bytes for the cleaner",
       "\033[200~\033[Dx\033[201~", "<paste:\033[Dx>"},
      {"a cursor report", "\033[12;34R", "<at 12,34>"},
      {"a bad cursor report is dropped", "\033[12;R", ""},
      {"Enter as CR and LF", "\r\n",
       Code(KeyCode::kEnter) + Code(KeyCode::kEnter)},
      {"a cursor report inside a paste is no part of it",
       "\033[200~first half \033[20;7Rsecond half\033[201~",
       "<at 20,7><paste:first half second half>"},
      // Unbound keys of the forms Debian's terminfo lists, dropped whole.
      {"the Linux console's F1", "\033[[Ax", "x"},
      {"the Linux console's F5", "\033[[Ex", "x"},
      {"xterm's F1", "\033OPx", "x"},
      {"xterm's Shift-F1 in SS3 form", "\033O2Px", "x"},
      {"xterm's Shift-F1", "\033[1;2Px", "x"},
      {"vt220's F6", "\033[17~x", "x"},
      {"rxvt's Shift-Delete", "\033[3$x", "x"},
      {"rxvt's Ctrl-Delete", "\033[3^x", "x"},
      {"rxvt's Ctrl-Shift-Delete", "\033[3@x", "x"},
      {"rxvt's Shift-Up", "\033[ax", "x"},
      {"rxvt's Ctrl-Up", "\033Oax", "x"},
      {"Shift-Tab", "\033[Zx", "x"},
      {"kitty's keypad Begin", "\033[Ex", "x"},
      // The terminal's answers, whatever their length, are never text.
      {"xterm 390's answers to who it is (DA2, a 35-byte DA1)",
       "\033[>41;390;0c\033[?64;1;2;6;9;15;16;17;18;21;22;28cx",
       Code(KeyCode::kTerminalId) + Code(KeyCode::kTerminalId) + "x"},
      {"a cursor report padded past 32 bytes",
       "\033[0000000000000000000000000000012;0034Rx", "<at 12,34>x"},
      {"a sequence longer than any kept is dropped whole",
       "\033[" + std::string(5000, '1') + "mx", "x"},
      {"who the terminal is, inside a paste, is no part of it",
       "\033[200~PASTE\033[>41;390;0c\033[?62;22cMORE\033[201~",
       Code(KeyCode::kTerminalId) + Code(KeyCode::kTerminalId) +
           "<paste:PASTEMORE>"},
      {"xterm's long DA1 inside a paste is no part of it",
       "\033[200~a\033[?64;1;2;6;9;15;16;17;18;21;22;28cb\033[201~",
       Code(KeyCode::kTerminalId) + "<paste:ab>"},
      {"a paste that only looks like an answer keeps its text",
       "\033[200~abc ?62;22c\033[201~", "<paste:abc ?62;22c>"},
      // A terminal never pastes these: they are the person's keys, at once.
      {"Ctrl-C inside a paste acts at once",
       "\033[200~ab\x03"
       "cd\033[201~",
       Code(KeyCode::kInterrupt) + "<paste:abcd>"},
      {"Ctrl-\\ and Ctrl-Z inside a paste act at once",
       "\033[200~a\x1c\x1a\033[201~",
       Code(KeyCode::kQuit) + Code(KeyCode::kSuspend) + "<paste:a>"},
  };
  for (const auto& c : kCases) {
    // New for each case, since some cases end in the middle of a key: the lone ESC would otherwise
    // join the first byte of the next case.
    KeyDecoder decoder;
    std::vector<Key> keys;
    // One Feed and no Pause, so a case shows what the decoder gives from the bytes alone.
    decoder.Feed(c.bytes, &keys);
    EXPECT_EQ(Describe(keys), c.keys) << c.name;
  }
}

TEST(KeyDecoderTest, AKeySplitAcrossReadsIsOneKey) {
  const std::string bytes =
      "\033[1;5C\xE4\xB8\xAD\033[200~p\033[201~\033[3;4R\x18\x05";
  KeyDecoder whole;
  std::vector<Key> expected;
  // The decoder's own result for the uncut bytes is the standard here; what each sequence means is
  // pinned by the table above.
  whole.Feed(bytes, &expected);
  // The bytes are 30 long, so cut runs from 1 to 29 and both parts hold at least one byte. The
  // cuts fall inside escape sequences, inside the three-byte character, inside both paste markers
  // and between Ctrl-X and Ctrl-E.
  for (size_t cut = 1; cut < bytes.size(); ++cut) {
    KeyDecoder decoder;
    std::vector<Key> keys;
    decoder.Feed(bytes.substr(0, cut), &keys);
    decoder.Feed(bytes.substr(cut), &keys);
    EXPECT_EQ(Describe(keys), Describe(expected)) << cut;
    // The bytes end on a complete key, so nothing may still be held back once the second part is
    // in.
    EXPECT_FALSE(decoder.partial());
  }
}

// A paste whose end never comes: a pause cuts it where it is, and keys are
// keys again; one that outgrows the bound is cut there, and the bytes that
// stream on are dropped until a pause.
TEST(KeyDecoderTest, APasteWithoutItsEndIsCut) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  // The carriage return and the control byte belong to the paste here: neither acts as a key, and
  // no key comes out until the paste ends or is cut.
  decoder.Feed("\033[200~no end\r\x07", &keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(decoder.in_paste());
  decoder.Pause(&keys);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].text, "no end\r\x07");
  EXPECT_TRUE(keys[0].cut);
  EXPECT_FALSE(decoder.in_paste());
  // The vector still holds the cut paste, so the Enter lands at index 1. The same byte was text a
  // moment ago; Pause is what made it a key again.
  decoder.Feed("\r", &keys);
  EXPECT_EQ(Describe({keys[1]}), Code(KeyCode::kEnter));

  KeyDecoder big;
  std::vector<Key> got;
  big.Feed("\033[200~", &got);
  const std::string chunk(1024 * 1024, 'R');
  // With <= the loop runs once more when fed equals the bound, so the total always ends above
  // kMaxPasteBytes, whether or not the bound is a multiple of the chunk.
  for (size_t fed = 0; fed <= KeyDecoder::kMaxPasteBytes; fed += chunk.size()) {
    big.Feed(chunk, &got);
  }
  ASSERT_EQ(got.size(), 1u);
  // The cut comes without a Pause, and the text holds exactly the bound: what went over it is
  // lost, not handed on as a second paste or as typed characters.
  EXPECT_EQ(got[0].text.size(), KeyDecoder::kMaxPasteBytes);
  EXPECT_TRUE(got[0].cut);
  // Even the end marker and the Enter right behind it give no key: while the rest is being
  // dropped, the marker does not bring back normal decoding.
  big.Feed(chunk + "\033[201~\r", &got);  // still streaming: dropped
  EXPECT_EQ(got.size(), 1u);
  big.Feed("\x03", &got);  // Ctrl-C acts while the rest is dropped
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].code, KeyCode::kInterrupt);
  // Takes the interrupt off again, so that the Enter below is once more expected at index 1. Pause
  // must add no key of its own here, or the size would be 3.
  got.pop_back();
  big.Pause(&got);
  big.Feed("\r", &got);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].code, KeyCode::kEnter);
}

// Runs over the binding table itself, so a new row is tested without a change here. Its sequence
// has to decode to exactly one key with no Pause after it.
TEST(KeyDecoderTest, EveryBindingDecodesToItsKey) {
  for (const KeyBinding& binding : kBindings) {
    KeyDecoder decoder;
    std::vector<Key> keys;
    decoder.Feed(binding.sequence, &keys);
    // ASSERT rather than EXPECT, because keys[0] is read next and must exist.
    ASSERT_EQ(keys.size(), 1u) << Describe(keys);
    EXPECT_EQ(keys[0].code, binding.code);
  }
}

}  // namespace
}  // namespace gitmsg
