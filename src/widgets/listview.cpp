#include "widgets/listview.h"

#include <algorithm>

namespace vdx {

void TListView::SetViewStyle(TViewStyle s) {
  style_ = s;
  Invalidate();
}

void TListView::ClearItems() {
  items_.clear();
  Invalidate();
}

void TListView::AddItem(Text caption) {
  auto pos = items_.end();
  if (SortByCaption)
    pos = std::upper_bound(items_.begin(), items_.end(), caption,
                           [](const Text& c, const TListItem& it) { return CompareStringLocale(c, it.Caption) < 0; });
  items_.insert(pos, TListItem{std::move(caption)});
  Invalidate();
}

TFont TListView::ItemDrawFont(int i) {
  canvas_.Font = Font;
  canvas_.Font.Bold = false;
  canvas_.Font.Color = clWindowText;
  bool defaultDraw = true;
  if (OnCustomDrawItem) {
    const TListItem* item = (i >= 0 && i < ItemCount()) ? &items_[static_cast<size_t>(i)] : nullptr;
    OnCustomDrawItem(*this, item, defaultDraw);
  }
  return canvas_.Font;
}

}  // namespace vdx
