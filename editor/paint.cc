#include "editor/paint.h"

#include <algorithm>

namespace gitmsg {
namespace {

void Csi(int count, char command, std::string* out) {
  if (count <= 0) return;
  *out += "\033[";
  if (count != 1) *out += std::to_string(count);
  *out += command;
}

}  // namespace

int FirstReachable(const Shown& shown, int height) {
  return std::max(0, shown.reached - (std::max(height, 1) - 1));
}

std::string MoveTo(int row, int column, Shown* shown) {
  std::string out;
  if (row < shown->cursor_row) {
    Csi(shown->cursor_row - row, 'A', &out);
  } else if (row > shown->cursor_row) {
    int existing = std::min(row, shown->reached);
    Csi(existing - shown->cursor_row, 'B', &out);
    if (row > existing) {
      // New rows: a line feed scrolls the window when at its foot.
      for (int r = existing; r < row; ++r) out += "\r\n";
      shown->reached = row;
      shown->cursor_column = 0;
    }
  }
  if (column != shown->cursor_column || column == 0) {
    // From the first column: a cursor left after a row's last cell waits
    // to wrap, and only a carriage return says where it is for sure.
    out += '\r';
    Csi(column, 'C', &out);
  }
  shown->cursor_row = row;
  shown->cursor_column = column;
  return out;
}

std::string Paint(const Layout& now, int height, Shown* shown) {
  const std::vector<Row>& old_rows = shown->layout.rows;
  size_t first = 0;
  bool same_width = shown->layout.columns == now.columns;
  while (same_width && first < old_rows.size() && first < now.rows.size() &&
         old_rows[first] == now.rows[first]) {
    ++first;
  }
  int top = FirstReachable(*shown, height);
  first = std::max(first, static_cast<size_t>(top));
  std::string out;
  size_t last = now.rows.size();  // rows [first, last) are drawn
  for (size_t r = first; r < last; ++r) {
    out += MoveTo(static_cast<int>(r), 0, shown);
    const Row& row = now.rows[r];
    out += row.text;
    bool full = row.width >= now.columns;
    // An erase at a full row's end would take its last character.
    if (!full) out += r + 1 == last ? "\033[J" : "\033[K";
    shown->cursor_column = row.width;
  }
  // Rows the old layout had below the new one's end are blanked.
  int end = static_cast<int>(last);
  bool cleared = first < last && now.rows.back().width < now.columns;
  if (!cleared && static_cast<int>(old_rows.size()) > end &&
      shown->reached >= end) {
    out += MoveTo(end, 0, shown);
    out += "\033[J";
  }
  shown->layout = now;
  int row = std::max(now.cursor_row, top);
  out += MoveTo(row, now.cursor_column, shown);
  return out;
}

namespace {

// The row after the whole layout.
int RowAfter(const Layout& layout) {
  int rows = static_cast<int>(layout.rows.size());
  // An empty last row (the cursor's, after a full row) is the row after.
  if (rows > 1 && layout.rows.back().width == 0 &&
      layout.cursor_row == rows - 1) {
    return rows - 1;
  }
  return rows;
}

}  // namespace

std::string PastTheEnd(Shown* shown) {
  return MoveTo(RowAfter(shown->layout), 0, shown);
}

std::string WayOut(const Shown& shown) {
  Shown moved;  // where the cursor is and what exists; no rows to copy
  moved.reached = shown.reached;
  moved.cursor_row = shown.cursor_row;
  moved.cursor_column = shown.cursor_column;
  return MoveTo(RowAfter(shown.layout), 0, &moved);
}

AfterResize WhereAfterResize(const Shown& shown, int columns) {
  AfterResize after{0, 0, shown.cursor_row, 0};
  after.keep_column = std::min(shown.cursor_column, std::max(columns, 1) - 1);
  const std::vector<Row>& rows = shown.layout.rows;
  int cursor_row =
      std::min<int>(shown.cursor_row, static_cast<int>(rows.size()));
  for (int r = 0; r < cursor_row; ++r) {
    after.rewrap_rows += RewrappedRows(rows[static_cast<size_t>(r)], columns);
  }
  if (cursor_row < static_cast<int>(rows.size())) {
    Cell cell = Rewrapped(rows[static_cast<size_t>(cursor_row)],
                          shown.cursor_column, columns);
    after.rewrap_rows += cell.row;
    after.rewrap_column = cell.column;
  }
  return after;
}

std::string Forget(Shown* shown) {
  *shown = Shown();
  return "\r";
}

std::string ClearWindow(Shown* shown) {
  *shown = Shown();
  return "\033[H\033[2J";
}

std::string EraseBelow() { return "\033[J"; }

std::string EraseRow() { return "\r\033[K"; }

std::string StartBelow(Shown* shown) {
  *shown = Shown();
  return "\r\n\033[J";
}

std::string EraseFromRowsUp(int up, Shown* shown) {
  *shown = Shown();
  std::string bytes = "\r";
  if (up > 0) bytes += "\033[" + std::to_string(up) + "A";
  return bytes + "\033[J";
}

}  // namespace gitmsg
