#pragma once
// A list view in list or icon style, items sorted by the locale's comparison, with custom item
// drawing: before an item is drawn its canvas font is the list's own, and the handler may change
// it.
#include <functional>
#include <vector>

#include "widgets/control.h"

namespace vdx {

struct TListItem {
  Text Caption;
};

enum class TViewStyle { List, Icon };

class TListView : public TWinControl {
 public:
  using TWinControl::TWinControl;

  bool SortByCaption = true;
  bool DoubleBuffered = false;
  bool FlatScrollBars = false;
  bool BorderNone = true;

  TViewStyle ViewStyle() const { return style_; }
  void SetViewStyle(TViewStyle s);

  void ClearItems();
  void AddItem(Text caption);
  // Adds many items at once, in the order AddItem one by one would give them, in time
  // O(n log n) for n items in all: one sort instead of a sorted insertion each.
  void AddItems(std::vector<Text> captions);
  int ItemCount() const { return static_cast<int>(items_.size()); }
  const TListItem& Item(int i) const { return items_.at(static_cast<size_t>(i)); }

  // Runs the custom-draw handler for item i on a canvas in the list's font and returns the font
  // the item is drawn with. The Win32 peer calls it for each item it paints.
  TFont ItemDrawFont(int i);
  TCanvas& Canvas() { return canvas_; }

  std::function<void(TListView& sender, const TListItem* item, bool& defaultDraw)> OnCustomDrawItem;

 private:
  std::vector<TListItem> items_;
  TViewStyle style_ = TViewStyle::List;
  TCanvas canvas_;
};

}  // namespace vdx
