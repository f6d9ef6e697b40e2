#include "editor/screen.h"

#include <algorithm>

namespace gitmsg {

void Screen::TakeSize() {
  Terminal::Size size = terminal_->WindowSize();
  columns_ = size.columns;
  height_ = size.rows;
}

void Screen::Update(const Layout& desired) {
  invalid_ = false;
  terminal_->Write(Paint(desired, height_, &shown_));
  terminal_->SetWayOut(WayOut(shown_));
}

void Screen::Forget() {
  terminal_->Write(gitmsg::Forget(&shown_));
  Invalidate();
}

void Screen::Clear() {
  terminal_->Write(ClearWindow(&shown_));
  Forget();
}

void Screen::MoveBelow() { terminal_->Write(PastTheEnd(&shown_)); }

void Screen::WriteBelow(const std::string& rows) {
  terminal_->Write(PastTheEnd(&shown_) + rows);
  Forget();
}

void Screen::EraseForOthers() {
  std::string away = MoveTo(FirstReachable(shown_, height_), 0, &shown_);
  terminal_->Write(away + EraseBelow());
}

void Screen::Probe(const std::string& text) {
  terminal_->Write(PastTheEnd(&shown_) + text);
}

void Screen::EndProbe() { terminal_->Write(EraseRow()); }

bool Screen::Explains(const Cell& cursor, const AfterResize& after,
                      const Terminal::Size& size) {
  return cursor.row < size.rows && cursor.column < size.columns &&
         (cursor.column == after.rewrap_column ||
          cursor.column == after.keep_column);
}

bool Screen::Undecided(const AfterResize& after, const Cell& cursor) const {
  return rewrap_ == Rewrap::kUnknown && cursor.column == after.rewrap_column &&
         cursor.column == after.keep_column &&
         after.rewrap_rows != after.keep_rows;
}

std::optional<bool> Screen::KeepsRows(const std::string& id) {
  // The first number names the kind of terminal it answers as.
  if (id.empty() || id[0] != '>') return std::nullopt;
  std::string kind = id.substr(1, id.find(';') - 1);
  if (kind == "41") return true;                  // xterm (as a VT420)
  if (kind == "84") return false;                 // tmux ('T')
  if (kind == "65" || kind == "1") return false;  // VTE, kitty
  return std::nullopt;
}

void Screen::Resized(const Terminal::Size& size, const AfterResize& after,
                     const std::optional<Cell>& cursor) {
  columns_ = size.columns;
  height_ = size.rows;
  if (!cursor) {
    terminal_->Write(StartBelow(&shown_));
    Forget();
    return;
  }
  bool rewrap_fits = cursor->column == after.rewrap_column;
  bool keep_fits = cursor->column == after.keep_column;
  // Where the cursor is tells the two apart when its column differs; when
  // it does not, the terminal does as it did before, and the one first met
  // is taken to rewrap, as most do.
  Rewrap kind = rewrap_;
  if (rewrap_fits != keep_fits) {
    kind = rewrap_fits ? Rewrap::kRewraps : Rewrap::kKeeps;
    rewrap_ = kind;
  }
  int up = kind == Rewrap::kKeeps ? after.keep_rows : after.rewrap_rows;
  up = std::min(up, cursor->row);  // rows above the window are out of reach
  // In neither cell: what is on the terminal is not what was painted (the
  // terminal drew it at a size it had not told yet), so where the prompt
  // starts is unknown. Nothing above the cursor's row is erased.
  if (!rewrap_fits && !keep_fits) up = 0;
  terminal_->Write(EraseFromRowsUp(up, &shown_));
  Invalidate();
}

}  // namespace gitmsg
