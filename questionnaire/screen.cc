#include "questionnaire/screen.h"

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

bool Screen::Explains(const Cell& cursor, const AfterResize& after,
                      const Terminal::Size& size) {
  return cursor.row < size.rows && cursor.column < size.columns &&
         (cursor.column == after.rewrap_column ||
          cursor.column == after.keep_column);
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
