// Keys typed at a terminal: the bytes it sends, turned into the keys the line
// editor acts on. Every key that acts is written once, in kBindings; any
// other control character, escape sequence or Alt key is dropped whole, so
// no key does anything that is not documented.
#ifndef GIT_MSG_EDITOR_KEYS_H_
#define GIT_MSG_EDITOR_KEYS_H_

#include <string>
#include <string_view>
#include <vector>

namespace gitmsg {

enum class KeyCode {
  kCharacter,     // a character typed: `character`
  kPaste,         // a bracketed paste: `text`, the bytes as sent
  kCursorReport,  // the terminal's answer to "where is the cursor"
  kTerminalId,    // its answer to "who are you": `text`, ">41;390;0" (DA2)
                  // or "?62;22" (DA1)
  kEnter,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kWordLeft,
  kWordRight,
  kBackspace,
  kDelete,
  kDeleteOrEnd,    // Ctrl-D: delete under the cursor; on an empty line, end
  kRubout,         // Ctrl-W: delete back to white space
  kKillToStart,    // Ctrl-U
  kKillToEnd,      // Ctrl-K
  kKillWordLeft,   // Alt-Backspace: the word before the cursor
  kKillWordRight,  // Alt-D: the word after it
  kYank,           // Ctrl-Y: puts back what the last kill removed
  kUndo,           // Ctrl-_ and Ctrl-/
  kRedraw,         // Ctrl-L
  kUp,
  kDown,
  kComplete,      // Tab
  kExternalEdit,  // Ctrl-X Ctrl-E
  kInterrupt,     // Ctrl-C
  kQuit,          // Ctrl-backslash
  kSuspend,       // Ctrl-Z
};

struct Key {
  explicit Key(KeyCode key_code) : code(key_code) {}

  KeyCode code;
  char32_t character = 0;  // kCharacter: never a control or invisible one
  std::string text;        // kPaste; kTerminalId
  bool cut = false;        // kPaste: it had no end, and was cut short
  int row = 0;             // kCursorReport: 1-based, as the terminal says
  int column = 0;
};

struct KeyBinding {
  std::string_view sequence;  // the bytes, as the terminal sends them
  KeyCode code;
};

// One key to a line. Ctrl-C, Ctrl-\ and Ctrl-Z are keys: the editor reads them
// itself (the terminal's signal characters are off while it edits).
// clang-format off
inline constexpr KeyBinding kBindings[] = {
    {"\x01",      KeyCode::kHome},         // Ctrl-A
    {"\x02",      KeyCode::kLeft},         // Ctrl-B
    {"\x03",      KeyCode::kInterrupt},    // Ctrl-C
    {"\x04",      KeyCode::kDeleteOrEnd},  // Ctrl-D
    {"\x05",      KeyCode::kEnd},          // Ctrl-E
    {"\x06",      KeyCode::kRight},        // Ctrl-F
    {"\x08",      KeyCode::kBackspace},    // Ctrl-H
    {"\t",        KeyCode::kComplete},     // Tab
    {"\n",        KeyCode::kEnter},
    {"\x0b",      KeyCode::kKillToEnd},    // Ctrl-K
    {"\x0c",      KeyCode::kRedraw},       // Ctrl-L
    {"\r",        KeyCode::kEnter},
    {"\x0e",      KeyCode::kDown},         // Ctrl-N
    {"\x10",      KeyCode::kUp},           // Ctrl-P
    {"\x15",      KeyCode::kKillToStart},  // Ctrl-U
    {"\x17",      KeyCode::kRubout},       // Ctrl-W
    {"\x19",      KeyCode::kYank},         // Ctrl-Y
    {"\x1f",      KeyCode::kUndo},         // Ctrl-_, Ctrl-/
    {"\x18\x05",  KeyCode::kExternalEdit}, // Ctrl-X Ctrl-E
    {"\x1a",      KeyCode::kSuspend},      // Ctrl-Z
    {"\x1c",      KeyCode::kQuit},         // Ctrl-backslash
    {"\x7f",      KeyCode::kBackspace},
    {"\033b",     KeyCode::kWordLeft},     // Alt-B
    {"\033f",     KeyCode::kWordRight},    // Alt-F
    {"\033d",     KeyCode::kKillWordRight},// Alt-D
    {"\033\x7f",  KeyCode::kKillWordLeft}, // Alt-Backspace
    {"\033\x08",  KeyCode::kKillWordLeft}, // Alt-Backspace sent as Ctrl-H
    {"\033[A",    KeyCode::kUp},
    {"\033[B",    KeyCode::kDown},
    {"\033[C",    KeyCode::kRight},
    {"\033[D",    KeyCode::kLeft},
    {"\033OA",    KeyCode::kUp},
    {"\033OB",    KeyCode::kDown},
    {"\033OC",    KeyCode::kRight},
    {"\033OD",    KeyCode::kLeft},
    {"\033[H",    KeyCode::kHome},
    {"\033[F",    KeyCode::kEnd},
    {"\033OH",    KeyCode::kHome},
    {"\033OF",    KeyCode::kEnd},
    {"\033[1~",   KeyCode::kHome},
    {"\033[4~",   KeyCode::kEnd},
    {"\033[7~",   KeyCode::kHome},
    {"\033[8~",   KeyCode::kEnd},
    {"\033[3~",   KeyCode::kDelete},
    {"\033[1;5C", KeyCode::kWordRight},    // Ctrl-Right
    {"\033[1;5D", KeyCode::kWordLeft},     // Ctrl-Left
    {"\033[5C",   KeyCode::kWordRight},
    {"\033[5D",   KeyCode::kWordLeft},
    {"\033[1;3C", KeyCode::kWordRight},    // Alt-Right
    {"\033[1;3D", KeyCode::kWordLeft},     // Alt-Left
};
// clang-format on

// The binding of exactly `sequence`, or nullptr.
const KeyBinding* FindBinding(std::string_view sequence);

// A control sequence is read to its final byte, however long it is; only
// its first kMaxEscapeLength bytes are kept, and a longer one is dropped
// whole. (xterm's answer to "who are you" alone takes 35.)
inline constexpr size_t kMaxEscapeLength = 256;

// Turns the bytes a terminal sends into keys. A key split across several
// Feed calls is one key. Bytes that are not UTF-8 are dropped, and only
// they: a byte that cannot continue a character starts the next one.
// Control and invisible characters (common/unicode.h) never become a
// kCharacter. A lone ESC waits for what follows it and never inserts text;
// ESC and another byte is that key with Alt, dropped unless bound. Ctrl-X
// followed by anything but Ctrl-E is dropped with the key that follows.
// "ESC [ 200 ~" starts a paste, which runs to "ESC [ 201 ~" and becomes one
// kPaste; "ESC [ row ; column R" is a kCursorReport and "ESC [ > numbers
// c" and "ESC [ ? numbers c" are a kTerminalId, also where they come inside
// a paste (they are then no part of it). A terminal never pastes the C0
// controls Ctrl-C, Ctrl-\ and Ctrl-Z: inside a paste they are the person's
// keys, and act at once. A paste that reaches
// kMaxPasteBytes without its end is cut there (a kPaste with `cut`), and
// what follows is dropped until the input pauses (Pause). Sequences of the
// forms terminals send for keys are dropped whole when unbound: CSI with
// parameters (ESC [ 1 ; 5 P), SS3 with a modifier (ESC O 2 P), the Linux
// console's F1-F5 (ESC [ [ A) and rxvt's shifted keys (ESC [ 3 $).
class KeyDecoder {
 public:
  static constexpr size_t kMaxPasteBytes = 2 * 1024 * 1024;

  // Appends to *keys the keys that `bytes` complete.
  void Feed(std::string_view bytes, std::vector<Key>* keys);

  // The input paused (nothing came for a while): a paste without its end
  // is cut where it is (a kPaste with `cut`, appended to *keys), and bytes
  // are keys again.
  void Pause(std::vector<Key>* keys);

  // True iff bytes of a key, or of a paste, wait for more.
  bool partial() const { return state_ != State::kGround || !utf8_.empty(); }
  // True iff a paste is open, or cut and still streaming.
  bool in_paste() const {
    return state_ == State::kPaste || state_ == State::kDropping;
  }

 private:
  enum class State { kGround, kEscape, kCtrlX, kPaste, kDropping };
  void Byte(unsigned char byte, std::vector<Key>* keys);
  void Ground(unsigned char byte, std::vector<Key>* keys);
  void EscapeByte(unsigned char byte, std::vector<Key>* keys);
  void Emit(Key key, std::vector<Key>* keys);
  void EmitPaste(bool cut, std::vector<Key>* keys);
  // A terminal's answer that just ended the paste's bytes is taken out of
  // them.
  void TakeAnswerFromPaste(std::vector<Key>* keys);
  // The terminal's answer `sequence` is: a kCursorReport or a kTerminalId
  // in *key; false for any other sequence.
  static bool ParseAnswer(std::string_view sequence, Key* key);

  State state_ = State::kGround;
  std::string sequence_;   // kEscape: the bytes from ESC on, kept
  bool overlong_ = false;  // kEscape: bytes past kMaxEscapeLength came
  std::string utf8_;       // a character's bytes so far
  std::string pasted_;     // kPaste: the bytes so far
  size_t paste_escape_ = std::string::npos;  // where its last ESC is
  bool drop_next_ = false;  // the key after a Ctrl-X is dropped
};

}  // namespace gitmsg

#endif  // GIT_MSG_EDITOR_KEYS_H_
