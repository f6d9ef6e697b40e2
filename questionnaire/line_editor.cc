// The line editor on BSD editline. Editline draws and edits; this file feeds
// it characters (UTF-8 decoded here, unknown escape sequences dropped), binds
// the keys of keys.h, completes with Tab, and keeps the terminal's modes
// safe: signals go through system/signals.h.
#include "questionnaire/line_editor.h"

#include <errno.h>
#include <fcntl.h>
#include <histedit.h>
#include <langinfo.h>
#include <locale.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/trim.h"
#include "common/unicode.h"
#include "questionnaire/escape_filter.h"
#include "questionnaire/keys.h"
#include "questionnaire/paste.h"
#include "questionnaire/rewrap.h"
#include "system/signals.h"

namespace gitmsg {
namespace {

// The terminal and the modes it was found in: what is put back after the
// last answer and before a signal ends or stops the program.
struct FoundModes {
  int fd;
  struct termios modes;
  int out_fd;  // where the editor draws
  // Bracketed paste is on: the terminal marks a paste's start and end.
  volatile sig_atomic_t bracketed = 0;
};

constexpr char kBracketedPasteOn[] = "\033[?2004h";
constexpr char kBracketedPasteOff[] = "\033[?2004l";
constexpr char kPasteStart[] = "\033[200~";
constexpr char kPasteEnd[] = "\033[201~";
constexpr unsigned char kCtrlX = 0x18;
constexpr unsigned char kCtrlE = 0x05;
// What the editor sends itself to take a pasted answer at once: to the
// line's end, delete it all (the answer is shown whole under the prompt),
// Enter.
constexpr char kAcceptPaste[] = "\x05\x15\r";
// What the editor sends itself to fill the line in (FillLine). A person
// cannot send it: Ctrl-X from the terminal is only ever followed by Ctrl-E.
constexpr char kFillKey[] = "\x18\x06";

// Runs in a signal handler.
void RestoreModes(int, const void* data) {
  const FoundModes* found = static_cast<const FoundModes*>(data);
  if (found->bracketed) {
    (void)!write(found->out_fd, kBracketedPasteOff,
                 sizeof kBracketedPasteOff - 1);
  }
  tcsetattr(found->fd, TCSANOW, &found->modes);
}

// The terminal the editor holds, for the stop handler; set only while that
// handler is in place.
const FoundModes* volatile g_terminal = nullptr;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_continued = 0;

// Ctrl-Z: the terminal goes back to its found modes while the program is
// stopped, and to the editor's on `fg`.
extern "C" void RestoreModesAndStop(int sig) {
  int saved_errno = errno;
  const FoundModes* found = g_terminal;
  struct termios editing;
  bool have_editing = found != nullptr && tcgetattr(found->fd, &editing) == 0;
  bool bracketed = found != nullptr && found->bracketed;
  if (found != nullptr) RestoreModes(sig, found);
  StopUntilContinued(sig);
  if (have_editing) tcsetattr(found->fd, TCSANOW, &editing);
  if (bracketed) {
    (void)!write(found->out_fd, kBracketedPasteOn,
                 sizeof kBracketedPasteOn - 1);
  }
  g_continued = 1;
  errno = saved_errno;
}

extern "C" void NoteResize(int) { g_resized = 1; }

// For its lifetime, while the editor holds the terminal in its own modes:
// an ending signal puts the found modes back before the program dies, and
// Ctrl-Z puts them back while the program is stopped (handler above).
class HoldingTheTerminal {
 public:
  explicit HoldingTheTerminal(const FoundModes* found)
      : cleanup_(RestoreModes, found), stop_(SIGTSTP, RestoreModesAndStop, 0) {
    g_terminal = found;
  }
  ~HoldingTheTerminal() { g_terminal = nullptr; }
  HoldingTheTerminal(const HoldingTheTerminal&) = delete;
  HoldingTheTerminal& operator=(const HoldingTheTerminal&) = delete;

 private:
  SignalCleanup cleanup_;
  SignalHandled stop_;
};

// Picks a UTF-8 LC_CTYPE. Returns false, with LC_CTYPE back at "C", when
// there is none.
bool UseUtf8Characters() {
  auto is_utf8 = [] {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 ||
                                  std::strcmp(codeset, "utf8") == 0);
  };
  if (setlocale(LC_CTYPE, "C.UTF-8") != nullptr && is_utf8()) return true;
  if (setlocale(LC_CTYPE, "") != nullptr && is_utf8()) return true;
  if (setlocale(LC_CTYPE, "en_US.UTF-8") != nullptr && is_utf8()) return true;
  setlocale(LC_CTYPE, "C");
  return false;
}

class LineEditor : public AnswerSource {
 public:
  LineEditor(InputReader* reader, const struct termios& modes, int out_fd,
             FILE* in, FILE* out)
      : reader_(reader),
        found_{reader->fd(), modes, out_fd},
        in_(in),
        out_(out) {}
  ~LineEditor() override {
    Finished();
    if (el_ != nullptr) el_end(el_);
    if (history_ != nullptr) history_end(history_);
    tcsetattr(found_.fd, TCSANOW, &found_.modes);
    if (in_ != nullptr) std::fclose(in_);
    if (out_ != nullptr) std::fclose(out_);
  }
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  bool Init() {
    if (in_ == nullptr || out_ == nullptr) return false;
    el_ = el_init("git-msg", in_, out_, stderr);
    if (el_ == nullptr) return false;
    el_set(el_, EL_CLIENTDATA, this);
    el_set(el_, EL_EDITOR, "emacs");
    // No insert-character capability: editline backs up by one column after
    // inserting before a two-column character, and so misdraws the line.
    // Without it, editline rewrites the rest of the line instead.
    for (const char* capability : {"ic", "IC", "im", "ei", "ip"}) {
      el_set(el_, EL_SETTC, capability, "", nullptr);
    }
    el_set(el_, EL_SIGNAL, 0);  // handled here, see HoldingTheTerminal
    el_set(el_, EL_PROMPT, &LineEditor::Prompt);
    el_set(el_, EL_GETCFN, &LineEditor::ReadChar);
    // The wide form keeps the two strings as given; the narrow one copies
    // them and never frees the copies.
    el_wset(el_, EL_ADDFN, L"git-msg-complete", L"Complete the answer",
            &LineEditor::Complete);
    el_wset(el_, EL_ADDFN, L"git-msg-rubout",
            L"Delete back to the previous blank", &LineEditor::Rubout);
    el_wset(el_, EL_ADDFN, L"git-msg-fill", L"Fill the line in",
            &LineEditor::FillLine);
    el_set(el_, EL_BIND, kFillKey, "git-msg-fill", nullptr);

    for (const Key& key : kKeys) {
      if (key.function == nullptr) continue;
      std::string sequence(key.sequence);
      el_set(el_, EL_BIND, sequence.c_str(), key.function, nullptr);
    }
    history_ = history_init();
    if (history_ == nullptr) return false;
    // The modes editline edits in, to hold the terminal in between answers
    // too.
    el_set(el_, EL_PREP_TERM, 1);
    bool have_modes = tcgetattr(found_.fd, &editing_) == 0;
    el_set(el_, EL_PREP_TERM, 0);
    return have_modes;
  }

  // Puts the terminal in the editor's modes, and keeps it there until
  // Finished: then no key typed or pasted between two prompts, or before the
  // first, is echoed by the terminal or cut at its line length.
  void Hold() {
    if (!holding_) holding_.emplace(&found_);
    tcsetattr(found_.fd, TCSANOW, &editing_);
  }

  void Finished() override {
    if (!holding_) return;
    tcsetattr(found_.fd, TCSANOW, &found_.modes);
    holding_.reset();
  }

  bool ended() const override { return ended_; }

  void UseExternalEditor(ExternalEdit edit) override {
    edit_ = std::move(edit);
  }

  void WhenWaiting(std::function<void()> task) override {
    when_waiting_ = std::move(task);
  }

  bool ReadAnswer(std::string_view prompt, const Suggestions& suggestions,
                  std::ostream& out, std::string* line) override {
    line->clear();
    if (ended_) return false;
    out.flush();
    prompt_.assign(prompt);
    // Only what is safe to draw is offered: nothing that could control the
    // terminal, nothing invisible, nothing that is not UTF-8.
    completions_.clear();
    HistEvent event;
    history(history_, &event, H_CLEAR);
    Offer(suggestions.history, suggestions.completions);
    later_ = suggestions.later;
    el_set(el_, EL_HIST, history, history_);

    multi_line_ = suggestions.multi_line;
    typed_from_ = 0;
    edited_ = false;
    drawn_columns_ = Columns();
    fill_ = suggestions.fill;
    fresh_fill_ = false;
    pasted_answer_.reset();
    int count = 0;
    const char* text;
    Hold();
    {
      // A resize is noted; the handler interrupts the wait, and the editor
      // redraws.
      SignalHandled resize(SIGWINCH, NoteResize, 0);
      reader_->set_on_interrupt(&LineEditor::Interrupted, this);
      // Marked on before it is, and off after it is: a signal in between
      // turns it off once more, which does no harm.
      found_.bracketed = 1;
      Draw(kBracketedPasteOn);
      text = el_gets(el_, &count);
      Hold();  // at once: editline gave the terminal its found modes back
      Draw(kBracketedPasteOff);
      found_.bracketed = 0;
      reader_->set_on_interrupt(nullptr, nullptr);
    }
    if (pasted_answer_) {
      // Shown under its prompt as it will be committed.
      *line = std::move(*pasted_answer_);
      pasted_answer_.reset();
      std::string shown(TrimSpace(*line));
      Draw(shown + "\n");
      return true;
    }
    if (text == nullptr || count <= 0) {
      ended_ = true;  // Ctrl-D on an empty line, or the terminal went away
      return false;
    }
    line->assign(text, static_cast<size_t>(count));
    if (!line->empty() && line->back() == '\n') line->pop_back();
    return true;
  }

 private:
  static LineEditor* From(EditLine* el) {
    void* data = nullptr;
    el_get(el, EL_CLIENTDATA, &data);
    return static_cast<LineEditor*>(data);
  }

  static char* Prompt(EditLine* el) { return From(el)->prompt_.data(); }

  // Runs when a signal interrupted the wait for a key.
  static void Interrupted(void* data) {
    LineEditor* self = static_cast<LineEditor*>(data);
    bool redraw = false;
    if (g_resized) {
      g_resized = 0;
      el_resize(self->el_);
      // The terminal has rewrapped the prompt and the line at the new width,
      // the cursor still after the same character; editline redraws from
      // where it takes the prompt's start to be, the cursor. So the cursor
      // goes there first, and what was drawn is cleared. Once editline has
      // edited the line in place, it may have ended any row with a line
      // feed, and the rows kept apart give the most there can be.
      int columns = self->Columns();
      size_t cursor = 0;
      std::vector<Cell> cells = self->Cells(&cursor);
      int rows =
          self->edited_
              ? RowsToCursorRowsApart(cells, cursor, self->drawn_columns_,
                                      columns)
              : RowsToCursor(cells, cursor, self->drawn_columns_, columns);
      self->Redrawn(columns);
      std::string to_start =
          rows > 0 ? "\033[" + std::to_string(rows) + "A" : std::string();
      self->Draw(to_start + "\r\033[J");
      redraw = true;
    }
    if (g_continued) {
      // Back from Ctrl-Z: drawn anew on the rows the shell left.
      g_continued = 0;
      self->Redrawn(self->Columns());
      redraw = true;
    }
    if (redraw) el_set(self->el_, EL_REFRESH);
  }

  // The cells of the prompt and the line (rewrap.h), and in *cursor the
  // index of the one the cursor is before.
  std::vector<Cell> Cells(size_t* cursor) const {
    std::vector<Cell> cells;
    int column = 0;
    auto add = [&cells, &column](wchar_t c, bool typed) {
      if (c == L'\n') {
        cells.push_back({kLineBreak, typed});
        column = 0;
        return;
      }
      // editline draws a tab as blanks up to the next multiple of 8
      if (c == L'\t') {
        int width = 8 - column % 8;
        cells.insert(cells.end(), static_cast<size_t>(width),
                     Cell{1, typed, true});
        column += width;
        return;
      }
      cells.push_back({std::max(0, wcwidth(c)), typed, c == L' '});
      column += cells.back().width;
    };
    std::wstring prompt(prompt_.size(), L'\0');
    size_t n = std::mbstowcs(prompt.data(), prompt_.c_str(), prompt.size());
    if (n != static_cast<size_t>(-1)) {
      for (size_t i = 0; i < n; ++i) add(prompt[i], false);
    }
    const LineInfoW* info = el_wline(el_);
    for (const wchar_t* at = info->buffer; at < info->lastchar; ++at) {
      if (at == info->cursor) *cursor = cells.size();
      add(*at, at - info->buffer >= typed_from_);
    }
    if (info->cursor == info->lastchar) *cursor = cells.size();
    return cells;
  }

  // The prompt and the line were drawn whole, `columns` wide: what is typed
  // at the end from now on is drawn as it comes.
  void Redrawn(int columns) {
    const LineInfoW* info = el_wline(el_);
    typed_from_ = info->lastchar - info->buffer;
    edited_ = false;
    drawn_columns_ = columns;
  }

  // The terminal's width now.
  int Columns() const {
    int columns = 80;
    el_get(el_, EL_GETTC, "co", &columns);
    return columns;
  }

  // Returns the next byte of input: from an escape sequence still being
  // handed over, or from the reader. Control characters and escape
  // sequences that are no key of keys.h are dropped. Returns false at end of
  // input.
  bool NextByte(unsigned char* byte) {
    if (when_waiting_) {
      std::function<void()> task = std::move(when_waiting_);
      when_waiting_ = nullptr;
      task();
    }
    if (fill_) StartFill();
    in_sequence_ = pending_at_ < pending_.size();
    if (in_sequence_) {
      *byte = static_cast<unsigned char>(pending_[pending_at_++]);
      return true;
    }
    for (;;) {
      if (!RawByte(byte)) return false;
      if (*byte == kCtrlX) {
        // Ctrl-X Ctrl-E, where the answer may span lines: the answer in the
        // person's editor, taken at once. Ctrl-X before anything else is
        // dropped with what follows it.
        unsigned char next;
        if (!RawByte(&next)) return false;
        if (next == kCtrlE && multi_line_ && edit_ && EditExternally()) {
          pending_ = kAcceptPaste;
          pending_at_ = 1;
          *byte = static_cast<unsigned char>(kAcceptPaste[0]);
          return true;
        }
        continue;
      }
      if (*byte != 0x1B) {
        if ((*byte < 0x20 || *byte == 0x7F) && !IsControlKey(*byte)) continue;
        BeforeOffersWanted(std::string_view(reinterpret_cast<char*>(byte), 1));
        return true;
      }
      std::string sequence(1, '\033');
      Escape verdict;
      while ((verdict = ClassifyEscape(sequence)) == Escape::kIncomplete) {
        unsigned char c;
        // A sequence cut off by the end of input is dropped with it.
        if (!RawByte(&c)) return false;
        sequence += static_cast<char>(c);
      }
      if (sequence == kPasteStart) {
        if (TakePaste()) {
          pending_ = kAcceptPaste;
          pending_at_ = 1;
          *byte = static_cast<unsigned char>(kAcceptPaste[0]);
          return true;
        }
        continue;
      }
      if (verdict == Escape::kUnknown) continue;  // dropped whole
      BeforeOffersWanted(sequence);
      pending_ = std::move(sequence);
      pending_at_ = 1;
      return true;
    }
  }

  // Adds `recalled` (newest first) to what Up and Down walk, and `completed`
  // to what Tab completes.
  void Offer(const std::vector<std::string>& recalled,
             const std::vector<std::string>& completed) {
    for (const std::string& s : completed) {
      if (IsShowable(s)) completions_.push_back(s);
    }
    std::sort(completions_.begin(), completions_.end());
    HistEvent event;
    history(history_, &event, H_GETSIZE);
    history(history_, &event, H_SETSIZE,
            event.num + static_cast<int>(recalled.size()) + 1);
    for (auto it = recalled.rbegin(); it != recalled.rend(); ++it) {
      if (IsShowable(*it)) history(history_, &event, H_ENTER, it->c_str());
    }
  }

  // Before a key that walks or completes the offers: takes those still
  // being read.
  void BeforeOffersWanted(std::string_view key) {
    if (!later_) return;
    const Key* found = FindKey(key);
    if (found == nullptr || !found->uses_offers) return;
    LaterOffers later = std::move(later_);
    later_ = nullptr;
    std::vector<std::string> offers = later();
    Offer(offers, offers);
  }

  // True iff a key is waiting to be read.
  bool KeyWaiting() const {
    return pending_at_ < pending_.size() || replay_at_ < replay_.size() ||
           reader_->HasInput();
  }

  // Before the first key of an answer: when no key is waiting, gets the
  // text to fill the line with (which may wait for git), and, if still no
  // key is waiting and the text is one the editor would let in, has editline
  // put it in the line.
  void StartFill() {
    Fill fill = std::move(fill_);
    fill_ = nullptr;
    if (KeyWaiting()) return;
    std::string text = fill();
    if (text.empty() || KeyWaiting() || !CanFill(text)) return;
    fill_text_ = std::move(text);
    pending_ = kFillKey;
    pending_at_ = 0;
  }

  // True iff `text` holds only what could be typed into this answer: no
  // control character (a line break and a tab only where the answer may
  // span lines), nothing invisible, nothing that is not UTF-8.
  bool CanFill(const std::string& text) const {
    if (!multi_line_) return IsShowable(text);
    std::string_view rest = text;
    for (;;) {
      size_t end = rest.find('\n');
      std::string line(rest.substr(0, end));
      std::replace(line.begin(), line.end(), '\t', ' ');
      if (!IsShowable(line)) return false;
      if (end == std::string_view::npos) return true;
      rest.remove_prefix(end + 1);
    }
  }

  // The editline function behind kFillKey.
  static unsigned char FillLine(EditLine* el, int) {
    LineEditor* self = From(el);
    if (self->fill_text_.empty()) return CC_NORM;
    el_insertstr(el, self->fill_text_.c_str());
    self->Redrawn(self->Columns());  // drawn whole once this returns
    self->fill_text_.clear();
    self->fresh_fill_ = true;
    return CC_REFRESH;
  }

  // Called with each character before editline acts on it: while the line
  // holds the filled text untouched, a character that inserts text replaces
  // it, and any other key (a movement, an edit) keeps it to be edited.
  void BeforeKey(wchar_t c) {
    // Only characters typed at the end of the line are drawn as they come.
    const LineInfoW* line = el_wline(el_);
    if (in_sequence_ || c < 0x20 || c == 0x7F ||
        line->cursor != line->lastchar) {
      edited_ = true;
    }
    if (!fresh_fill_) return;
    fresh_fill_ = false;
    if (in_sequence_ || c < 0x20 || c == 0x7F) return;
    el_cursor(el_, static_cast<int>(line->lastchar - line->cursor));
    el_wdeletestr(el_, static_cast<int>(line->lastchar - line->buffer));
  }

  // Runs the external editor on the line typed so far, with the terminal as
  // it was found. Returns true, with the answer in pasted_answer_, when the
  // editor saved one.
  bool EditExternally() {
    const LineInfo* info = el_line(el_);
    std::string typed(info->buffer,
                      static_cast<size_t>(info->lastchar - info->buffer));
    Draw(std::string(kBracketedPasteOff) + "\n");
    found_.bracketed = 0;
    tcsetattr(found_.fd, TCSANOW, &found_.modes);
    std::optional<std::string> saved = edit_(typed);
    Hold();
    found_.bracketed = 1;
    Draw(kBracketedPasteOn);
    if (!saved) {
      el_set(el_, EL_REFRESH);
      return false;
    }
    pasted_answer_ = CleanPaste(*saved);
    return true;
  }

  // The next byte from the terminal: first what a paste left to be taken as
  // typed, then the reader's. Returns false at end of input.
  bool RawByte(unsigned char* byte) {
    if (replay_at_ < replay_.size()) {
      *byte = static_cast<unsigned char>(replay_[replay_at_++]);
      return true;
    }
    return reader_->ReadByte(byte);
  }

  // Reads a bracketed paste up to its end mark. Where the answer may span
  // lines and the paste holds a line break, the paste, with what was typed
  // before it on the line, is the answer, taken at once: returns true.
  // Otherwise the paste is taken as typed (so pasted lines answer one
  // question each): returns false.
  bool TakePaste() {
    std::string pasted;
    const std::string_view end = kPasteEnd;
    unsigned char c;
    while (pasted.size() < end.size() ||
           std::string_view(pasted).substr(pasted.size() - end.size()) != end) {
      if (!RawByte(&c)) break;
      pasted += static_cast<char>(c);
    }
    if (pasted.size() >= end.size() &&
        std::string_view(pasted).substr(pasted.size() - end.size()) == end) {
      pasted.resize(pasted.size() - end.size());
    }
    if (multi_line_ && pasted.find_first_of("\r\n") != std::string::npos) {
      // A paste replaces a filled text, as a typed key does.
      const LineInfo* info = el_line(el_);
      std::string answer;
      if (!fresh_fill_) {
        answer.assign(info->buffer,
                      static_cast<size_t>(info->lastchar - info->buffer));
      }
      pasted_answer_ = answer + CleanPaste(pasted);
      return true;
    }
    replay_ = std::string(replay_, replay_at_) + pasted;
    replay_at_ = 0;
    return false;
  }

  // Writes `text` where the editor draws.
  void Draw(const std::string& text) {
    std::fputs(text.c_str(), out_);
    std::fflush(out_);
  }

  // Editline's character source: UTF-8 from the terminal, whatever the
  // terminal's own line settings say. Bytes that are not UTF-8 are dropped,
  // and only they: a byte that cannot continue a character starts the next
  // one. Characters that must not enter an answer (C1 controls, invisible
  // format characters) are dropped too.
  static int ReadChar(EditLine* el, wchar_t* wc) {
    LineEditor* self = From(el);
    std::string sequence;  // a character's bytes so far
    for (;;) {
      unsigned char byte;
      if (!self->NextByte(&byte)) return 0;
      if (sequence.empty() && byte < 0x80) {
        *wc = static_cast<wchar_t>(byte);
        self->BeforeKey(*wc);
        return 1;
      }
      sequence += static_cast<char>(byte);
      size_t need = Utf8Length(static_cast<unsigned char>(sequence[0]));
      if (need == 0) {  // not the start of a character
        sequence.clear();
        continue;
      }
      if (sequence.size() >= 2 && !ValidStart(sequence, need)) {
        // The byte cannot continue this character: the bytes before it are
        // dropped, and it is looked at anew.
        sequence.clear();
        if (byte < 0x80) {
          *wc = static_cast<wchar_t>(byte);
          self->BeforeKey(*wc);
          return 1;
        }
        sequence += static_cast<char>(byte);
        if (Utf8Length(byte) == 0) sequence.clear();
        continue;
      }
      if (sequence.size() < need) continue;
      char32_t c = DecodeUtf8(sequence, need);
      sequence.clear();
      if (IsControl(c) || IsHiddenFormat(c)) continue;
      *wc = static_cast<wchar_t>(c);
      self->BeforeKey(*wc);
      return 1;
    }
  }

  // The length of the UTF-8 character that `lead` starts, or 0 when it
  // starts none.
  static size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
  }

  // True iff `sequence` (two bytes or more, at most `need`) can begin a
  // valid character of `need` bytes.
  static bool ValidStart(const std::string& sequence, size_t need) {
    std::string whole = sequence;
    whole.append(need - sequence.size(), '\x80');
    return Utf8SequenceLength(whole) == need;
  }

  // Ctrl-W: deletes back to the previous white space, as bash does.
  static unsigned char Rubout(EditLine* el, int) {
    const LineInfoW* info = el_wline(el);
    const wchar_t* at = info->cursor;
    while (at > info->buffer && (at[-1] == L' ' || at[-1] == L'\t')) --at;
    while (at > info->buffer && at[-1] != L' ' && at[-1] != L'\t') --at;
    int count = static_cast<int>(info->cursor - at);
    if (count == 0) return CC_NORM;
    el_wdeletestr(el, count);
    return CC_REFRESH;
  }

  // Tab: completes the text before the cursor to the longest prefix, of
  // whole characters, that all matching suggestions share, and lists them
  // when that adds nothing.
  static unsigned char Complete(EditLine* el, int) {
    LineEditor* self = From(el);
    const LineInfo* info = el_line(el);
    std::string typed(info->buffer,
                      static_cast<size_t>(info->cursor - info->buffer));
    std::vector<const std::string*> matches;
    for (const std::string& s : self->completions_) {
      if (s.compare(0, typed.size(), typed) == 0) matches.push_back(&s);
    }
    if (matches.empty()) return CC_REFRESH_BEEP;
    std::string common = *matches[0];
    for (const std::string* m : matches) {
      size_t n = 0;
      while (n < common.size() && n < m->size() && common[n] == (*m)[n]) ++n;
      common.resize(n);
    }
    common.resize(CompleteUtf8Prefix(common));
    if (common.size() > typed.size()) {
      el_insertstr(el, common.c_str() + typed.size());
      return CC_REFRESH;
    }
    if (matches.size() == 1) return CC_NORM;
    self->List(matches);
    return CC_REDISPLAY;
  }

  // Lists `matches` (sorted) under the line in columns, as bash does: down
  // each column, two blanks at least between columns, so that an entry
  // holding a blank still reads as one.
  void List(const std::vector<const std::string*>& matches) {
    std::vector<int> widths;
    int widest = 0;
    for (const std::string* m : matches) {
      widths.push_back(DisplayWidth(*m));
      widest = std::max(widest, widths.back());
    }
    int per_row = std::max(1, (Columns() + 2) / (widest + 2));
    size_t rows = (matches.size() + static_cast<size_t>(per_row) - 1) /
                  static_cast<size_t>(per_row);
    std::string list = "\n";
    for (size_t row = 0; row < rows; ++row) {
      for (size_t i = row; i < matches.size(); i += rows) {
        list += *matches[i];
        if (i + rows < matches.size()) {
          list.append(static_cast<size_t>(widest + 2 - widths[i]), ' ');
        }
      }
      list += "\n";
    }
    Draw(list);
  }

  // Columns `text` (showable UTF-8) takes on the terminal.
  static int DisplayWidth(const std::string& text) {
    std::wstring wide(text.size(), L'\0');
    size_t n = std::mbstowcs(wide.data(), text.c_str(), wide.size());
    if (n == static_cast<size_t>(-1)) return static_cast<int>(text.size());
    int width = 0;
    for (size_t i = 0; i < n; ++i) width += std::max(0, wcwidth(wide[i]));
    return width;
  }

  InputReader* reader_;
  FoundModes found_;
  struct termios editing_;                     // the modes editline edits in
  std::optional<HoldingTheTerminal> holding_;  // while they are in force
  FILE* in_;   // owned; editline takes the terminal's modes through it
  FILE* out_;  // owned; where editline draws
  EditLine* el_ = nullptr;
  History* history_ = nullptr;
  std::string prompt_;
  std::vector<std::string> completions_;  // offered at this prompt, sorted
  bool ended_ = false;  // input ended: every later answer is absent
  std::function<void()> when_waiting_;
  std::string pending_;  // an escape sequence being handed over
  size_t pending_at_ = 0;
  std::string replay_;  // a paste taken as typed, still to be read
  size_t replay_at_ = 0;
  bool multi_line_ = false;  // the answer being read may span lines
  ExternalEdit edit_;        // Ctrl-X Ctrl-E, when given
  std::optional<std::string> pasted_answer_;  // taken whole from a paste
  LaterOffers later_;                         // offers not yet taken
  Fill fill_;                 // the fill of this answer, until it is started
  std::string fill_text_;     // the text FillLine puts in
  bool fresh_fill_ = false;   // the line holds the filled text, untouched
  bool in_sequence_ = false;  // the last byte continued a key's sequence
  // How the prompt and the line are drawn: whole, drawn_columns_ wide, then
  // what was typed at the end from typed_from_ on, unless edited_ since.
  long typed_from_ = 0;
  bool edited_ = false;
  int drawn_columns_ = 80;
};

// A stream of its own over a copy of `fd`, or nullptr.
FILE* OpenStream(int fd, const char* mode) {
  int copy = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (copy < 0) return nullptr;
  FILE* stream = fdopen(copy, mode);
  if (stream == nullptr) close(copy);
  return stream;
}

}  // namespace

std::unique_ptr<AnswerSource> OpenLineEditor(InputReader* reader, int out_fd) {
  int in_fd = reader->fd();
  if (isatty(in_fd) != 1 || isatty(out_fd) != 1) return nullptr;
  const char* term = getenv("TERM");
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) {
    return nullptr;
  }
  struct termios modes;
  if (tcgetattr(in_fd, &modes) != 0) return nullptr;
  if (!UseUtf8Characters()) return nullptr;
  auto editor = std::make_unique<LineEditor>(
      reader, modes, out_fd, OpenStream(in_fd, "r"), OpenStream(out_fd, "w"));
  if (!editor->Init()) return nullptr;
  editor->Hold();  // before anything is shown
  return editor;
}

}  // namespace gitmsg
