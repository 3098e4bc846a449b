/*
 * Holds a grid's texts row by row in one vector and draws single cells on request. SetSize,
 * SetCell and SetSelection invalidate the grid after a change. Reading outside the grid gives an
 * empty text, and writing there does nothing.
 */
#include "widgets/grids.h"
#include "widgets/module_statics.h"

namespace vdx {

namespace {
// Grids still open when the module goes are destroyed by the application object's destructor:
// constructed before that object, see module_statics.h.
const Text& EmptyCell() {
  // Cell returns a reference, so this text has to outlive the call.
  static const Text empty;
  return empty;
}
}  // namespace

void detail::ConstructEmptyCellText() { EmptyCell(); }

TStringGrid::TStringGrid(TComponent* owner, Text name) : TWinControl(owner, std::move(name)) {
  cells_.resize(static_cast<size_t>(cols_ * rows_));
}

void TStringGrid::SetSize(int cols, int rows) {
  std::vector<Text> next(static_cast<size_t>(cols * rows));
  // Cells in both the old and the new size keep their position: going from 5 to 6 columns moves
  // column 1, row 2 from index 11 to 13.
  for (int c = 0; c < cols && c < cols_; ++c)
    for (int r = 0; r < rows && r < rows_; ++r)
      next[static_cast<size_t>(r * cols + c)] = std::move(cells_[static_cast<size_t>(r * cols_ + c)]);
  cols_ = cols;
  rows_ = rows;
  cells_ = std::move(next);
  Invalidate();
}

const Text& TStringGrid::Cell(int col, int row) const {
  if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return EmptyCell();
  return cells_[static_cast<size_t>(row * cols_ + col)];
}

void TStringGrid::SetCell(int col, int row, Text text) {
  if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return;
  Text& cell = cells_[static_cast<size_t>(row * cols_ + col)];
  if (cell == text) return;
  cell = std::move(text);
  Invalidate();
}

void TStringGrid::SetSelection(int col, int row) {
  SelCol = col;
  SelRow = row;
  Invalidate();
}

TRect TStringGrid::CellRect(int col, int row) const {
  const int left = col * (DefaultColWidth + GridLineWidth);
  const int top = row * (DefaultRowHeight + GridLineWidth);
  // The grid line lies outside the cell: with the default sizes, column 1, row 2 gives 65, 50,
  // 129, 74.
  return {left, top, left + DefaultColWidth, top + DefaultRowHeight};
}

void TStringGrid::DrawCell(TCanvas& canvas, int col, int row) {
  const TRect rect = CellRect(col, row);
  const bool selected = col == SelCol && row == SelRow;
  canvas.Brush.Color = selected ? clHighlight : Color;
  canvas.Font = Font;
  if (selected) canvas.Font.Color = clHighlightText;
  if (DefaultDrawing) {
    canvas.FillRect(rect);
    canvas.WriteText(rect.Left + 2, rect.Top + 2, Cell(col, row));
  }
  // The handler finds brush and font already set for the cell, even when default drawing is off.
  if (OnDrawCell) OnDrawCell(*this, col, row, rect, canvas);
}

}  // namespace vdx
