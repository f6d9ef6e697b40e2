#include "editor/keys.h"

#include <algorithm>
#include <utility>

#include "common/unicode.h"

namespace gitmsg {
namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kCtrlX = 0x18;
constexpr std::string_view kPasteStart = "\033[200~";
constexpr std::string_view kPasteEnd = "\033[201~";

// The length of the UTF-8 character that `lead` starts, or 0 when it starts
// none.
size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// True iff `bytes` (two or more, at most `need`) can begin a valid
// character of `need` bytes.
bool ValidStart(const std::string& bytes, size_t need) {
  std::string whole = bytes;
  whole.append(need - bytes.size(), '\x80');
  return Utf8SequenceLength(whole) == need;
}

// Reads "ESC [ digits ; digits R" into *row and *column.
bool ParseCursorReport(std::string_view sequence, int* row, int* column) {
  if (sequence.size() < 6 || sequence.substr(0, 2) != "\033[" ||
      sequence.back() != 'R') {
    return false;
  }
  int numbers[2] = {0, 0};
  int at = 0;
  bool digits = false;
  for (char c : sequence.substr(2, sequence.size() - 3)) {
    if (c >= '0' && c <= '9') {
      if (numbers[at] > 100000) return false;
      numbers[at] = numbers[at] * 10 + (c - '0');
      digits = true;
    } else if (c == ';' && at == 0 && digits) {
      at = 1;
      digits = false;
    } else {
      return false;
    }
  }
  if (at != 1 || !digits) return false;
  *row = numbers[0];
  *column = numbers[1];
  return true;
}

}  // namespace

const KeyBinding* FindBinding(std::string_view sequence) {
  for (const KeyBinding& binding : kBindings) {
    if (binding.sequence == sequence) return &binding;
  }
  return nullptr;
}

void KeyDecoder::Feed(std::string_view bytes, std::vector<Key>* keys) {
  for (char c : bytes) Byte(static_cast<unsigned char>(c), keys);
}

void KeyDecoder::Emit(Key key, std::vector<Key>* keys) {
  if (drop_next_) {
    drop_next_ = false;
    return;
  }
  keys->push_back(std::move(key));
}

void KeyDecoder::Byte(unsigned char byte, std::vector<Key>* keys) {
  // Ctrl-C, Ctrl-\ and Ctrl-Z: a terminal pastes none of them.
  if ((state_ == State::kPaste || state_ == State::kDropping) &&
      (byte == 0x03 || byte == 0x1C || byte == 0x1A)) {
    char c = static_cast<char>(byte);
    keys->push_back(Key{FindBinding(std::string_view(&c, 1))->code});
    return;
  }
  switch (state_) {
    case State::kPaste:
      if (byte == kEsc) paste_escape_ = pasted_.size();
      pasted_ += static_cast<char>(byte);
      if (pasted_.size() >= kPasteEnd.size() &&
          std::string_view(pasted_).substr(pasted_.size() - kPasteEnd.size()) ==
              kPasteEnd) {
        pasted_.resize(pasted_.size() - kPasteEnd.size());
        state_ = State::kGround;
        EmitPaste(/*cut=*/false, keys);
        return;
      }
      if (byte == 'R' || byte == 'c') TakeAnswerFromPaste(keys);
      if (pasted_.size() >= kMaxPasteBytes) {
        // No end in sight: what came goes in, the rest is dropped until
        // the input pauses.
        state_ = State::kDropping;
        EmitPaste(/*cut=*/true, keys);
      }
      return;
    case State::kDropping:
      return;
    case State::kEscape:
      EscapeByte(byte, keys);
      return;
    case State::kCtrlX:
      state_ = State::kGround;
      if (byte == 0x05) {
        Emit(Key{KeyCode::kExternalEdit}, keys);
        return;
      }
      drop_next_ = true;  // Ctrl-X and the key after it
      Ground(byte, keys);
      return;
    case State::kGround:
      Ground(byte, keys);
      return;
  }
}

void KeyDecoder::EmitPaste(bool cut, std::vector<Key>* keys) {
  Key key{KeyCode::kPaste};
  key.text = std::move(pasted_);
  key.cut = cut;
  pasted_.clear();
  Emit(std::move(key), keys);
}

bool KeyDecoder::ParseAnswer(std::string_view sequence, Key* key) {
  if (ParseCursorReport(sequence, &key->row, &key->column)) {
    key->code = KeyCode::kCursorReport;
    return true;
  }
  // "ESC [ > numbers c" and "ESC [ ? numbers c": who the terminal is.
  if (sequence.size() > 3 && sequence.substr(0, 2) == "\033[" &&
      (sequence[2] == '>' || sequence[2] == '?') && sequence.back() == 'c' &&
      sequence.find_first_not_of("0123456789;", 3) == sequence.size() - 1) {
    key->code = KeyCode::kTerminalId;
    key->text = std::string(sequence.substr(2, sequence.size() - 3));
    return true;
  }
  return false;
}

void KeyDecoder::TakeAnswerFromPaste(std::vector<Key>* keys) {
  // An answer is short: it starts at the paste's last ESC, not long ago.
  size_t start = paste_escape_;
  if (start == std::string::npos || pasted_.size() - start > kMaxEscapeLength) {
    return;
  }
  Key key{KeyCode::kCursorReport};
  if (!ParseAnswer(std::string_view(pasted_).substr(start), &key)) return;
  pasted_.resize(start);
  paste_escape_ = std::string::npos;
  keys->push_back(std::move(key));  // never a typed key: never dropped
}

void KeyDecoder::Pause(std::vector<Key>* keys) {
  if (state_ == State::kPaste) EmitPaste(/*cut=*/true, keys);
  if (state_ == State::kPaste || state_ == State::kDropping) {
    state_ = State::kGround;
  }
}

void KeyDecoder::Ground(unsigned char byte, std::vector<Key>* keys) {
  if (!utf8_.empty()) {
    utf8_ += static_cast<char>(byte);
    size_t need = Utf8Length(static_cast<unsigned char>(utf8_[0]));
    if (!ValidStart(utf8_, need)) {
      // The byte cannot continue this character: the bytes before it are
      // dropped, and it is looked at anew.
      utf8_.clear();
      Ground(byte, keys);
      return;
    }
    if (utf8_.size() < need) return;
    char32_t c = DecodeUtf8(utf8_, need);
    utf8_.clear();
    if (IsInvisible(c)) {
      drop_next_ = false;
      return;
    }
    Key key{KeyCode::kCharacter};
    key.character = c;
    Emit(std::move(key), keys);
    return;
  }
  if (byte >= 0x80) {
    if (Utf8Length(byte) != 0) utf8_ = static_cast<char>(byte);
    return;
  }
  if (byte == kEsc) {
    state_ = State::kEscape;
    sequence_.assign(1, static_cast<char>(kEsc));
    overlong_ = false;
    return;
  }
  if (byte == kCtrlX) {
    if (drop_next_) {
      drop_next_ = false;
      return;
    }
    state_ = State::kCtrlX;
    return;
  }
  if (byte < 0x20 || byte == 0x7F) {
    char c = static_cast<char>(byte);
    const KeyBinding* binding = FindBinding(std::string_view(&c, 1));
    if (binding == nullptr) {
      drop_next_ = false;
      return;
    }
    Emit(Key{binding->code}, keys);
    return;
  }
  Key key{KeyCode::kCharacter};
  key.character = byte;
  Emit(std::move(key), keys);
}

void KeyDecoder::EscapeByte(unsigned char byte, std::vector<Key>* keys) {
  if (sequence_.size() == 1 && byte == kEsc) return;  // ESC ESC: one ESC
  if (sequence_.size() < kMaxEscapeLength) {
    sequence_ += static_cast<char>(byte);
  } else {
    // Read on to its end, kept no longer: the sequence is dropped whole.
    overlong_ = true;
    sequence_.back() = static_cast<char>(byte);
  }
  bool complete;
  if (sequence_[1] == '[') {
    if (sequence_ == "\033[[") {
      complete = false;  // the Linux console's F1-F5: ESC [ [ A ... E
    } else if (sequence_.size() == 4 && sequence_[2] == '[') {
      complete = true;
    } else if (byte == '$' && sequence_.size() > 3 &&
               sequence_[sequence_.size() - 2] >= '0' &&
               sequence_[sequence_.size() - 2] <= '9') {
      complete = true;  // rxvt's shifted keys: ESC [ 3 $
    } else {
      // Parameter and intermediate bytes, then one final byte.
      complete = sequence_.size() > 2 && (byte < 0x20 || byte > 0x3F);
    }
  } else if (sequence_[1] == 'O') {
    // SS3, with modifier digits before the final byte (ESC O 2 P).
    complete = sequence_.size() > 2 && (byte < 0x30 || byte > 0x3F);
  } else {
    complete = true;  // a key with Alt
  }
  if (!complete) return;
  state_ = State::kGround;
  std::string sequence = std::move(sequence_);
  sequence_.clear();
  if (overlong_) {
    overlong_ = false;
    drop_next_ = false;
    return;
  }
  if (sequence == kPasteStart) {
    state_ = State::kPaste;
    pasted_.clear();
    paste_escape_ = std::string::npos;
    return;
  }
  Key key{KeyCode::kCursorReport};
  if (ParseAnswer(sequence, &key)) {
    keys->push_back(std::move(key));  // never a typed key: never dropped
    return;
  }
  const KeyBinding* binding = FindBinding(sequence);
  if (binding == nullptr) {
    drop_next_ = false;
    return;
  }
  Emit(Key{binding->code}, keys);
}

}  // namespace gitmsg
