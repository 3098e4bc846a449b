#pragma once
// A grid of text cells with owner drawing.
#include <functional>
#include <vector>

#include "widgets/control.h"

namespace vdx {

class TStringGrid : public TWinControl {
 public:
  TStringGrid(TComponent* owner, Text name);

  int ColCount() const { return cols_; }
  int RowCount() const { return rows_; }
  void SetSize(int cols, int rows);
  int DefaultColWidth = 64;
  int DefaultRowHeight = 24;
  int GridLineWidth = 1;
  int FixedCols = 1;
  int FixedRows = 1;
  bool DefaultDrawing = true;

  const Text& Cell(int col, int row) const;
  void SetCell(int col, int row, Text text);

  // Selection: the cell drawn in the highlight colours (col or row -1: none).
  int SelCol = -1;
  int SelRow = -1;
  void SetSelection(int col, int row);

  TRect CellRect(int col, int row) const;

  // Draws one cell: the default drawing (brush in the grid's colour, text at the cell's left
  // top), then the draw-cell handler on top. The Win32 peer calls it for every visible cell.
  void DrawCell(TCanvas& canvas, int col, int row);

  std::function<void(TStringGrid& sender, int col, int row, const TRect& rect, TCanvas& canvas)> OnDrawCell;

 private:
  int cols_ = 5, rows_ = 5;
  std::vector<Text> cells_;
};

}  // namespace vdx
