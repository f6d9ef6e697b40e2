#include "questionnaire/rewrap.h"

namespace gitmsg {
namespace {

// A run of rows the terminal keeps as one line: the widths of its cells,
// and the cursor's place among them when the cursor is on this line.
struct Line {
  std::vector<int> widths;
  long cursor = -1;
};

// `cells` laid out as editline draws them: the rows, which of them run on
// into the next, and the cell the cursor is on (its row, and its place in
// the row; at the row's end when no cell is there).
struct Drawn {
  std::vector<std::vector<int>> rows{{}};
  std::vector<bool> runs_on{false};
  size_t cursor_row = 0;
  size_t cursor_index = 0;
};

Drawn Draw(const std::vector<Cell>& cells, size_t cursor, int columns) {
  Drawn d;
  int column = 0;
  // How many cells of the row being drawn were written: a redraw leaves
  // the blanks at its end out.
  size_t written = 0;
  bool cursor_placed = false;
  auto next_row = [&](bool runs_on) {
    bool cursor_on_row = cursor_placed && d.cursor_row + 1 == d.rows.size();
    if (!runs_on && !cursor_on_row) d.rows.back().resize(written);
    written = 0;
    d.runs_on.back() = runs_on;
    d.rows.emplace_back();
    d.runs_on.push_back(false);
    column = 0;
  };
  auto cursor_here = [&d, &cursor_placed](size_t index) {
    d.cursor_row = d.rows.size() - 1;
    d.cursor_index = index;
    cursor_placed = true;
  };
  // Whether the row ending now was written up to its last column.
  bool last_written = false;
  for (size_t i = 0;; ++i) {
    bool end = i == cells.size();
    if (end || cells[i].width == kLineBreak) {
      if (column >= columns && last_written) {
        // editline wraps a full row by writing a blank on the next
        next_row(true);
        d.rows.back().push_back(1);
        column = 1;
        written = 1;
        if (i == cursor) cursor_here(0);
      } else if (column >= columns) {
        next_row(false);
        if (i == cursor) cursor_here(0);
      } else if (i == cursor) {
        cursor_here(d.rows.back().size());
      }
      if (end) break;
      next_row(false);
      continue;
    }
    const Cell& cell = cells[i];
    if (column + cell.width > columns) {
      if (cell.typed) {  // padded out to the last column
        d.rows.back().insert(d.rows.back().end(),
                             static_cast<size_t>(columns - column), 1);
        column = columns;
        last_written = true;
        written = d.rows.back().size();
      }
      next_row(column == columns && last_written);
    }
    if (i == cursor) cursor_here(d.rows.back().size());
    d.rows.back().push_back(cell.width);
    column += cell.width;
    last_written = cell.typed || !cell.blank;
    if (last_written) written = d.rows.back().size();
  }
  return d;
}

// The rows from the first of `lines` to the cursor, on the last, when each
// line is broken `columns` wide.
int RowsToCursorIn(const std::vector<Line>& lines, int columns) {
  int total = 0;
  for (const Line& line : lines) {
    int row = 0, column = 0;
    for (size_t i = 0; i < line.widths.size(); ++i) {
      if (column + line.widths[i] > columns) {
        ++row;
        column = 0;
      }
      if (static_cast<long>(i) == line.cursor) return total + row;
      column += line.widths[i];
    }
    // A cursor after the last cell stays on the last row, even a full one.
    if (line.cursor >= 0) return total + row;
    total += row + 1;
  }
  return total;
}

int Rows(const std::vector<Cell>& cells, size_t cursor, int old_columns,
         int new_columns, bool apart) {
  if (old_columns <= 0 || new_columns <= 0) return 0;
  Drawn d = Draw(cells, cursor, old_columns);
  std::vector<Line> lines(1);
  for (size_t r = 0; r < d.rows.size(); ++r) {
    Line& line = lines.back();
    if (r == d.cursor_row) {
      line.cursor = static_cast<long>(line.widths.size() + d.cursor_index);
    }
    line.widths.insert(line.widths.end(), d.rows[r].begin(), d.rows[r].end());
    if (r == d.cursor_row) break;
    if (apart || !d.runs_on[r]) lines.emplace_back();
  }
  return RowsToCursorIn(lines, new_columns);
}

}  // namespace

int RowsToCursor(const std::vector<Cell>& cells, size_t cursor, int old_columns,
                 int new_columns) {
  return Rows(cells, cursor, old_columns, new_columns, /*apart=*/false);
}

int RowsToCursorRowsApart(const std::vector<Cell>& cells, size_t cursor,
                          int old_columns, int new_columns) {
  return Rows(cells, cursor, old_columns, new_columns, /*apart=*/true);
}

}  // namespace gitmsg
