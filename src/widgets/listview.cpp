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

namespace {
bool CaptionBefore(const TListItem& a, const TListItem& b) { return CompareLocaleWithCase(a.Caption, b.Caption) < 0; }
}  // namespace

void TListView::AddItem(Text caption) {
  TListItem item{std::move(caption)};
  auto pos = items_.end();
  if (SortByCaption) pos = std::upper_bound(items_.begin(), items_.end(), item, CaptionBefore);
  items_.insert(pos, std::move(item));
  Invalidate();
}

void TListView::AddItems(std::vector<Text> captions) {
  const auto old = static_cast<std::ptrdiff_t>(items_.size());
  items_.reserve(items_.size() + captions.size());
  for (Text& c : captions) items_.push_back(TListItem{std::move(c)});
  // A stable sort keeps equal captions in the order they came, after the items already there:
  // where a sorted insertion of each would have put them.
  if (SortByCaption) {
    std::stable_sort(items_.begin() + old, items_.end(), CaptionBefore);
    std::inplace_merge(items_.begin(), items_.begin() + old, items_.end(), CaptionBefore);
  }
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
