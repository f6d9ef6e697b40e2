/*
 * Keeps the edited text as code points and changes it by ranges of them, counting its UTF-8 size
 * in bytes_ along the way. Insert, Type, Set and Erase record how to reverse what they did, and
 * Undo applies the newest record first, since its offsets fit only the text as that edit left it.
 * The moves step with Previous and Next, which ask Boundary where a character starts; the
 * deletions take their ranges from the same steps and end in Erase. ApplyKey picks the call for a
 * decoded key.
 */
#include "editor/answer.h"

#include "common/unicode.h"

namespace gitmsg {

bool IsWordCharacter(char32_t c) {
  if (IsWhiteSpace(c)) return false;
  if (c < 0x80 && c != '_' && !(c >= '0' && c <= '9') &&
      !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z')) {
    return false;
  }
  // Other non-ASCII characters all count, so a run of Chinese characters is one word to the word
  // keys.
  return true;
}

std::string Answer::Utf8() const { return EncodeUtf8(text_); }

void Answer::Remember(Edit edit) {
  history_ += edit.removed.size();
  edits_.push_back(std::move(edit));
  // The edit just added can go too: if its removed text alone passes the bound, nothing is left to
  // undo.
  while (history_ > kMaxHistoryCharacters && !edits_.empty()) {
    history_ -= edits_.front().removed.size();
    edits_.pop_front();
  }
}

bool Answer::Boundary(size_t at) const {
  if (at == 0 || at >= text_.size()) return true;
  // Whole user-perceived characters: a mark with its character, a family
  // of emoji joined by ZWJs, a flag's two regional indicators. (A mark
  // after a line break has nothing to join.)
  size_t indicators = 0;
  // In a row of four indicators, position 1 has one before it (odd, inside a flag) and position 2
  // has two (even, a new flag starts).
  while (indicators < at && IsRegionalIndicator(text_[at - 1 - indicators])) {
    ++indicators;
  }
  return !ContinuesCluster(text_[at - 1], text_[at], indicators % 2 == 1);
}

size_t Answer::Previous(size_t at) const {
  if (at == 0) return 0;
  // Steps before it tests, so that it leaves the boundary it stands on; Boundary(0) is true, which
  // ends the loop.
  do {
    --at;
  } while (!Boundary(at));
  return at;
}

size_t Answer::Next(size_t at) const {
  if (at >= text_.size()) return text_.size();
  do {
    ++at;
  } while (!Boundary(at));
  return at;
}

bool Answer::Insert(std::u32string_view text) {
  if (text.empty()) return true;
  size_t size = Utf8Size(text);
  if (size > room()) return false;
  bytes_ += size;
  Remember({cursor_, {}, text.size(), cursor_, false});
  text_.insert(cursor_, text);
  // The new text may join what follows it: a man and a joiner put in before a woman make one
  // character, and the cursor then moves on past the woman.
  cursor_ += text.size();
  while (!Boundary(cursor_)) ++cursor_;  // marks typed after a character
  return true;
}

bool Answer::Type(char32_t c) {
  Edit* last = edits_.empty() ? nullptr : &edits_.back();
  // Only the position counts, not the keys in between: after "ab", Left and Right, a "c" still
  // joins the same edit. A yank is not `typed`, so typing after it starts a new one.
  if (last == nullptr || !last->typed || !last->removed.empty() ||
      last->at + last->inserted != cursor_) {
    if (!Insert(std::u32string_view(&c, 1))) return false;
    // An insertion removes nothing and cannot push history_ past its bound, so back() is the edit
    // Insert just recorded.
    edits_.back().typed = true;
    return true;
  }
  size_t size = Utf8Size(c);
  if (size > room()) return false;
  bytes_ += size;
  text_.insert(cursor_, 1, c);
  ++last->inserted;
  ++cursor_;
  while (!Boundary(cursor_)) ++cursor_;
  return true;
}

bool Answer::Set(std::u32string_view text) {
  size_t size = Utf8Size(text);
  // Measured against the whole limit, not room(), because the old text makes way.
  if (size > kMaxBytes) return false;
  Remember({0, text_, text.size(), cursor_, false});
  text_.assign(text);
  bytes_ = size;
  cursor_ = text_.size();
  return true;
}

void Answer::Start(std::u32string_view text) {
  text_.assign(text);
  bytes_ = Utf8Size(text_);
  cursor_ = text_.size();
  edits_.clear();
  history_ = 0;
}

bool Answer::Undo() {
  if (edits_.empty()) return false;
  Edit edit = std::move(edits_.back());
  edits_.pop_back();
  history_ -= edit.removed.size();
  // The inserted text must be measured before replace() overwrites it.
  bytes_ -= Utf8Size(std::u32string_view(text_).substr(edit.at, edit.inserted));
  bytes_ += Utf8Size(edit.removed);
  text_.replace(edit.at, edit.inserted, edit.removed);
  cursor_ = edit.cursor;
  return true;
}

bool Answer::Left() {
  size_t at = Previous(cursor_);
  if (at == cursor_) return false;
  cursor_ = at;
  return true;
}

bool Answer::Right() {
  size_t at = Next(cursor_);
  if (at == cursor_) return false;
  cursor_ = at;
  return true;
}

bool Answer::Home() {
  if (cursor_ == 0) return false;
  cursor_ = 0;
  return true;
}

bool Answer::End() {
  if (cursor_ == text_.size()) return false;
  cursor_ = text_.size();
  return true;
}

bool Answer::WordLeft() {
  // Previous gives the first code point of a character, so an accented letter is judged by its
  // letter, not its mark.
  size_t at = cursor_;
  while (at > 0 && !IsWordCharacter(text_[Previous(at)])) at = Previous(at);
  while (at > 0 && IsWordCharacter(text_[Previous(at)])) at = Previous(at);
  if (at == cursor_) return false;
  cursor_ = at;
  return true;
}

bool Answer::WordRight() {
  size_t at = cursor_;
  while (at < text_.size() && !IsWordCharacter(text_[at])) at = Next(at);
  while (at < text_.size() && IsWordCharacter(text_[at])) at = Next(at);
  if (at == cursor_) return false;
  cursor_ = at;
  return true;
}

bool Answer::Erase(size_t from, size_t to) {
  if (from >= to) return false;
  std::u32string removed = text_.substr(from, to - from);
  // Counted before Remember, which takes the string over.
  bytes_ -= Utf8Size(removed);
  Remember({from, std::move(removed), 0, cursor_, false});
  text_.erase(from, to - from);
  cursor_ = from;
  return true;
}

bool Answer::Kill(size_t from, size_t to) {
  if (from >= to) return false;
  // Reached only for a range that is not empty, so a kill that finds nothing keeps the earlier
  // killed text.
  killed_ = text_.substr(from, to - from);
  return Erase(from, to);
}

bool Answer::Backspace() { return Erase(Previous(cursor_), cursor_); }

bool Answer::Delete() {
  size_t at = cursor_;
  bool erased = Erase(cursor_, Next(cursor_));
  cursor_ = at;
  return erased;
}

bool Answer::Rubout() {
  // For "foo bar-baz  |x" the first loop goes from 13 to 11, the second to 4, and the kill takes 4
  // to 13.
  size_t at = cursor_;
  while (at > 0 && IsWhiteSpace(text_[Previous(at)])) at = Previous(at);
  while (at > 0 && !IsWhiteSpace(text_[Previous(at)])) at = Previous(at);
  return Kill(at, cursor_);
}

bool Answer::KillWordLeft() {
  size_t at = cursor_;
  if (!WordLeft()) return false;
  size_t from = cursor_;
  // WordLeft only served to find the start; the cursor goes back so that the recorded edit, and so
  // Undo, has the place it stood before the kill.
  cursor_ = at;
  return Kill(from, at);
}

bool Answer::KillWordRight() {
  size_t at = cursor_;
  if (!WordRight()) return false;
  size_t to = cursor_;
  cursor_ = at;
  return Kill(at, to);
}

bool Answer::KillToStart() { return Kill(0, cursor_); }

bool Answer::KillToEnd() { return Kill(cursor_, text_.size()); }

bool Answer::Yank() {
  if (killed_.empty()) return false;
  if (multi_line_) return Insert(killed_);
  // A copy, so that killed_ keeps its line breaks for a later yank.
  std::u32string joined = killed_;
  for (char32_t& c : joined) {
    if (c == U'\n' || c == U'\t') c = U' ';
  }
  return Insert(joined);
}

std::optional<bool> ApplyKey(const Key& key, Answer* answer) {
  switch (key.code) {
    case KeyCode::kCharacter:
      return answer->Type(key.character);
    case KeyCode::kLeft:
      return answer->Left();
    case KeyCode::kRight:
      return answer->Right();
    case KeyCode::kHome:
      return answer->Home();
    case KeyCode::kEnd:
      return answer->End();
    case KeyCode::kWordLeft:
      return answer->WordLeft();
    case KeyCode::kWordRight:
      return answer->WordRight();
    case KeyCode::kBackspace:
      return answer->Backspace();
    case KeyCode::kDelete:
    case KeyCode::kDeleteOrEnd:
      return answer->Delete();
    case KeyCode::kRubout:
      return answer->Rubout();
    case KeyCode::kKillToStart:
      return answer->KillToStart();
    case KeyCode::kKillToEnd:
      return answer->KillToEnd();
    case KeyCode::kKillWordLeft:
      return answer->KillWordLeft();
    case KeyCode::kKillWordRight:
      return answer->KillWordRight();
    case KeyCode::kYank:
      return answer->Yank();
    case KeyCode::kUndo:
      return answer->Undo();
    default:
      // Unlike false, which means an edit key that changed nothing.
      return std::nullopt;
  }
}

}  // namespace gitmsg
