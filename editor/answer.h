// The answer being edited: its text and the cursor, and the edits the keys
// make, with what the last kill removed (for Ctrl-Y) and the edits to undo.
// Pure: no terminal, no drawing. The cursor moves over whole characters, a
// character's combining marks with it.
#ifndef GIT_MSG_EDITOR_ANSWER_H_
#define GIT_MSG_EDITOR_ANSWER_H_

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/keys.h"

namespace gitmsg {

class Answer {
 public:
  // At a terminal an answer holds at most this much text, in UTF-8 (the
  // bound of a paste): an edit that would pass it is refused. The edits to
  // undo hold at most kMaxHistoryCharacters of removed text, the oldest
  // dropped first, so that memory stays bounded however long one edits.
  static constexpr size_t kMaxBytes = KeyDecoder::kMaxPasteBytes;
  static constexpr size_t kMaxHistoryCharacters = 4 * 1024 * 1024;

  // The text, as code points; the cursor is before text()[cursor()], or at
  // the end. Invariant: cursor() <= text().size(), and it never stands
  // between a character and its marks.
  const std::u32string& text() const { return text_; }
  size_t cursor() const { return cursor_; }

  // The text in UTF-8.
  std::string Utf8() const;

  // The UTF-8 bytes the text takes, and the bytes still to be had.
  size_t bytes() const { return bytes_; }
  size_t room() const { return kMaxBytes - bytes_; }

  // Puts `text` at the cursor, which ends up after it. Returns false, and
  // changes nothing, when the answer would pass kMaxBytes.
  bool Insert(std::u32string_view text);
  // Puts a typed character at the cursor: characters typed one after
  // another, each right after the last, are undone together. Refused as
  // Insert is.
  bool Type(char32_t c);
  // Replaces everything with `text`, the cursor at its end. Refused as
  // Insert is.
  bool Set(std::u32string_view text);
  // The line the prompt starts with (a filled answer): `text`, the cursor
  // at its end, and nothing to undo before it.
  void Start(std::u32string_view text);

  // Whether the answer may span lines. In one that may not, a yank puts in
  // the lines it brings joined by a space (and a tab as a space): a yank is
  // never an Enter.
  void set_multi_line(bool multi_line) { multi_line_ = multi_line; }

  // Each returns true iff the text or the cursor changed.
  bool Left();
  bool Right();
  bool Home();
  bool End();
  bool WordLeft();   // to the start of this or the previous word
  bool WordRight();  // to the end of this or the next word
  bool Backspace();  // deletes the character before the cursor
  bool Delete();     // deletes the character under the cursor
  // The kills: each keeps what it removed, for Yank.
  bool Rubout();         // deletes back to the previous white space
  bool KillWordLeft();   // deletes to the start of this or the previous word
  bool KillWordRight();  // deletes to the end of this or the next word
  bool KillToStart();
  bool KillToEnd();
  // Puts back, at the cursor, what the last kill removed (see
  // set_multi_line); false when there is nothing, or it would not fit.
  bool Yank();
  // Takes back the last edit not yet taken back: the text and the cursor
  // are as they were before it.
  bool Undo();

  // What the last kill removed; the answer of the next prompt starts with
  // it, as a line editor's kill buffer outlives a line.
  const std::u32string& killed() const { return killed_; }
  void set_killed(std::u32string killed) { killed_ = std::move(killed); }

 private:
  // True iff a character starts at `at` (or `at` is the end): not inside
  // a character's marks.
  bool Boundary(size_t at) const;
  size_t Previous(size_t at) const;  // the boundary before `at`
  size_t Next(size_t at) const;      // the boundary after `at`
  bool Erase(size_t from, size_t to);
  bool Kill(size_t from, size_t to);

  // An edit, as undone: `inserted` code points at `at` replaced `removed`,
  // the cursor at `cursor` before.
  struct Edit {
    size_t at;
    std::u32string removed;
    size_t inserted;
    size_t cursor;
    bool typed;  // one or more characters typed
  };

  // Keeps `edit` to undo, within kMaxHistoryCharacters.
  void Remember(Edit edit);

  std::u32string text_;
  size_t cursor_ = 0;
  size_t bytes_ = 0;  // UTF-8 bytes of text_
  std::u32string killed_;
  std::deque<Edit> edits_;
  size_t history_ = 0;  // removed characters the edits hold
  bool multi_line_ = false;
};

// The one mapping from a key to its edit of the answer: a typed character,
// the moves and the deletions (Ctrl-D as Delete: the caller sees to an
// empty line first). Returns whether the answer changed, or nullopt for a
// key that is no edit (Enter, Tab, Up, Ctrl-C, a paste, ...), which the
// caller acts on.
std::optional<bool> ApplyKey(const Key& key, Answer* answer);

// Returns true iff `c` is part of a word, for the word keys: neither white
// space nor ASCII punctuation other than '_'.
bool IsWordCharacter(char32_t c);

}  // namespace gitmsg

#endif  // GIT_MSG_EDITOR_ANSWER_H_
