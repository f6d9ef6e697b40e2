#include "editor/layout.h"

#include <algorithm>

#include "common/unicode.h"

namespace gitmsg {
namespace {

constexpr int kTabStop = 8;
constexpr char32_t kZeroWidthJoiner = 0x200D;

// Places characters on rows `columns` wide.
class Placer {
 public:
  Placer(int columns, bool joins) : columns_(columns), joins_(joins) {
    layout_.rows.emplace_back();
  }

  int row() const { return static_cast<int>(layout_.rows.size()) - 1; }
  int column() const { return layout_.rows.back().width; }

  // Where the next character of `width` columns goes: on a row of its own
  // when it does not fit in what is left of this one.
  void MakeRoom(int width) {
    if (column() + width > columns_) NewRow();
  }

  // Marks the characters put from now on.
  void Mark() { marking_ = true; }

  // Ends the row, and the marking on it.
  void EndRow() {
    if (marked_row_) layout_.rows.back().text += kMarkOff;
    marked_row_ = false;
  }

  // The columns a cursor before `c` needs on its row: those of the
  // character (none for a mark, which joins the character before it), or
  // one before a line feed, so that a cursor after a line that filled its
  // row stands at the start of the next, as after the last character.
  int Needs(char32_t c, bool starts_line) const {
    if (c == '\n' || c == '\t') return 1;
    if (Continues(c, starts_line)) return 0;
    int width = CharWidth(c);
    return width == 0 ? 1 : width;
  }

  // True iff `c`, put next, belongs to the character put before it (a
  // grapheme cluster: its marks, emoji joined by ZWJ, a flag's second half).
  bool Continues(char32_t c, bool starts_line) const {
    if (!joins_ && before_ == kZeroWidthJoiner) return false;
    return !starts_line && put_any_ &&
           ContinuesCluster(before_, c, indicators_ % 2 == 1);
  }

  void Put(char32_t c, bool starts_line) {
    bool continues = Continues(c, starts_line);
    indicators_ = IsRegionalIndicator(c) ? indicators_ + 1 : 0;
    before_ = c;
    put_any_ = true;
    if (c == '\n') {
      NewRow();
      return;
    }
    if (c == '\t') {
      MakeRoom(1);
      int blanks =
          std::min(kTabStop - column() % kTabStop, columns_ - column());
      for (int i = 0; i < blanks; ++i) Put(' ', false);
      return;
    }
    int width = CharWidth(c);
    if (continues || (width == 0 && !starts_line)) {
      // It goes with the character before it, on its row, and takes no
      // room of its own (the cluster is as wide as its first character):
      // nothing has started a row since.
      AppendUtf8(c, &layout_.rows.back().text);
      return;
    }
    if (width == 0) {
      // Nothing to join: shown on a blank of its own.
      MakeRoom(1);
      Row& row = layout_.rows.back();
      StartMark(&row);
      row.text += ' ';
      AppendUtf8(c, &row.text);
      row.width += 1;
      row.cells.push_back(1);
      return;
    }
    MakeRoom(width);
    Row& row = layout_.rows.back();
    StartMark(&row);
    AppendUtf8(c, &row.text);
    row.width += width;
    row.cells.push_back(static_cast<unsigned char>(width));
  }

  Layout& layout() { return layout_; }

 private:
  void NewRow() {
    EndRow();
    layout_.rows.emplace_back();
  }

  // Turns marking on in `row` before the first character it marks.
  void StartMark(Row* row) {
    if (!marking_ || marked_row_) return;
    row->text += kMarkOn;
    marked_row_ = true;
  }

  int columns_;
  bool joins_;  // a ZWJ joins emoji into one character's columns
  Layout layout_;
  bool put_any_ = false;  // before_ holds the last character put
  char32_t before_ = 0;
  int indicators_ = 0;  // regional indicators ending what was put
  bool marking_ = false;
  bool marked_row_ = false;  // the last row has turned marking on
};

// Lays out a row's cells `columns` wide, a line of its own; calls
// `at(index, row, column)` for each cell and once more for the end.
template <typename At>
void Reflow(const Row& row, int columns, At at) {
  int r = 0, c = 0;
  for (size_t i = 0; i < row.cells.size(); ++i) {
    int width = std::min<int>(row.cells[i], columns);
    if (c + width > columns) {
      ++r;
      c = 0;
    }
    at(i, r, c);
    c += width;
  }
  at(row.cells.size(), r, c);
}

}  // namespace

bool HasJoinedSequence(std::u32string_view text, std::u32string* sequence) {
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] != kZeroWidthJoiner || CharWidth(text[i + 1]) == 0 ||
        !ContinuesCluster(kZeroWidthJoiner, text[i + 1], false) ||
        CharWidth(text[i - 1]) == 0) {
      continue;
    }
    if (sequence != nullptr) {
      size_t start = i - 1, end = i + 2;
      while (start > 0 &&
             ContinuesCluster(text[start - 1], text[start], false)) {
        --start;
      }
      while (end < text.size() &&
             ContinuesCluster(text[end - 1], text[end], false)) {
        ++end;
      }
      *sequence = std::u32string(text.substr(start, end - start));
    }
    return true;
  }
  return false;
}

Layout LayOut(std::u32string_view prompt, std::u32string_view answer,
              size_t cursor, int columns, size_t marked_from, bool joins) {
  columns = std::max(columns, kMinColumns);
  Placer placer(columns, joins);
  for (char32_t c : prompt) placer.Put(c, false);
  bool line_start = true;  // the next character starts a line of the answer
  bool placed = false;
  auto place_cursor = [&] {
    Layout& layout = placer.layout();
    layout.cursor_row = placer.row();
    layout.cursor_column = placer.column();
    placed = true;
  };
  for (size_t i = 0; i < answer.size(); ++i) {
    char32_t c = answer[i];
    if (i == marked_from) placer.Mark();
    if (i == cursor) {
      // The cursor stands where the character goes.
      placer.MakeRoom(placer.Needs(c, line_start));
      place_cursor();
    }
    placer.Put(c, line_start);
    line_start = c == '\n';
  }
  if (!placed) {
    placer.MakeRoom(1);  // after a full row: the start of the next
    place_cursor();
  }
  placer.EndRow();
  Layout layout = std::move(placer.layout());
  layout.columns = columns;
  return layout;
}

size_t PastColumns(std::u32string_view answer, int columns) {
  if (columns <= 0) return 0;
  int used = 0;
  int indicators = 0;
  for (size_t i = 0; i < answer.size(); ++i) {
    char32_t c = answer[i];
    bool continues =
        i > 0 && ContinuesCluster(answer[i - 1], c, indicators % 2 == 1);
    indicators = IsRegionalIndicator(c) ? indicators + 1 : 0;
    if (continues) continue;
    used += CharWidth(c);
    if (used > columns) return i;
  }
  return answer.size();
}

Cell Rewrapped(const Row& row, int column, int columns) {
  columns = std::max(columns, 1);
  Cell cell{0, 0};
  int from = 0;  // the column cells[i] started at, as drawn
  bool found = false;
  Reflow(row, columns, [&](size_t i, int r, int c) {
    if (found) return;
    if (from >= column || i == row.cells.size()) {
      cell = {r, c};
      found = true;
      return;
    }
    from += row.cells[i];
  });
  // A cursor after a full row's last cell stays on that row, and says it
  // is in the last column.
  if (cell.column >= columns) cell.column = columns - 1;
  return cell;
}

int RewrappedRows(const Row& row, int columns) {
  int rows = 1;
  Reflow(row, std::max(columns, 1),
         [&rows](size_t, int r, int) { rows = r + 1; });
  return rows;
}

std::string ListInColumns(const std::vector<std::string>& entries,
                          int columns) {
  std::vector<int> widths;
  int widest = 0;
  for (const std::string& e : entries) {
    widths.push_back(DisplayWidth(e));
    widest = std::max(widest, widths.back());
  }
  int per_row = std::max(1, (columns + 2) / (widest + 2));
  size_t rows = (entries.size() + static_cast<size_t>(per_row) - 1) /
                static_cast<size_t>(per_row);
  std::string list;
  for (size_t row = 0; row < rows; ++row) {
    for (size_t i = row; i < entries.size(); i += rows) {
      list += entries[i];
      if (i + rows < entries.size()) {
        list.append(static_cast<size_t>(widest + 2 - widths[i]), ' ');
      }
    }
    list += "\r\n";
  }
  return list;
}

}  // namespace gitmsg
