// Peers of the child controls: panel, splitter, label, grid, bitmap button, list view.
#include <windows.h>
#include <commctrl.h>

#include "widgets/actions.h"
#include "widgets/win32/form_peers.h"
#include "widgets/win32/gdi_handles.h"
#include "widgets/win32/module.h"

namespace vdx::win32 {

namespace {
// A control without a parent falls back to its own colour.
COLORREF ParentColor(const TControl& c) { return ToColorRef(c.Parent() != nullptr ? c.Parent()->Color : c.Color); }

// Paints into a memory bitmap and copies it at once: no flicker on frequent repaints.
template <typename F>
void PaintBuffered(HWND hwnd, F&& paint) {
  // The order of these locals matters, as they are destroyed in reverse: the bitmap is deselected
  // before it is deleted, the memory context goes next, and EndPaint comes last.
  const PaintDc dc(hwnd);
  RECT rc;
  GetClientRect(hwnd, &rc);
  const MemoryDc mem(CreateCompatibleDC(dc.get()));
  // Made from the window's context, since a bitmap compatible with a fresh memory context would be
  // monochrome. An empty client area still gets a bitmap of 1 by 1.
  const GdiObject bmp(CreateCompatibleBitmap(dc.get(), rc.right > 0 ? rc.right : 1, rc.bottom > 0 ? rc.bottom : 1));
  const SelectedObject selected(mem.get(), bmp.get());
  paint(mem.get());
  BitBlt(dc.get(), 0, 0, rc.right, rc.bottom, mem.get(), 0, 0, SRCCOPY);
}

// Each character of a row is one pixel, looked up as a key in the image's palette. A space, or a
// character without a palette entry, leaves the background as it is.
void DrawImage(HDC dc, const TImageList::Image& img, int x, int y, bool disabled) {
  for (size_t row = 0; row < img.Rows.size(); ++row)
    for (size_t col = 0; col < img.Rows[row].size(); ++col) {
      const char ch = img.Rows[row][col];
      if (ch == ' ') continue;
      for (const auto& [key, color] : img.Palette)
        if (key == ch) {
          COLORREF c = ToColorRef(color);
          if (disabled) {
            // Disabled images turn grey by the plain average of the channels: pure red (255, 0, 0)
            // becomes (85, 85, 85).
            const int g = (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
            c = RGB(g, g, g);
          }
          SetPixelV(dc, x + static_cast<int>(col), y + static_cast<int>(row), c);
        }
    }
}
}  // namespace

PlainPeer::PlainPeer(TControl& c, const char* cursor) : WindowPeer(c) {
  const char* cls = EnsureWindowClass(cursor == IDC_SIZENS ? "Splitter" : "Panel", &WindowPeer::Proc, 0, nullptr,
                                      LoadCursor(nullptr, cursor));
  // WS_CLIPCHILDREN keeps this window's own painting out of the areas its child windows cover.
  CreateChild(cls, WS_CLIPCHILDREN, 0);
}

LabelPeer::LabelPeer(TLabel& label) : WindowPeer(label), label_(label) {
  const char* cls = EnsureWindowClass("Label", &WindowPeer::Proc, 0, nullptr, nullptr);
  CreateChild(cls, 0, 0);
}

// Sized to its text in the real font as soon as the label holds this peer.
void LabelPeer::Attached() { label_.AdjustSize(); }

// Measures with the same FontFor font that the window system draws with. The height is the font's
// line height, not the text's, so an empty caption still gives a label one line high. The font is
// deselected before the context is released, because it was selected after the context was
// acquired.
std::optional<TRect> LabelPeer::TextExtent(std::string_view text, const TFont& font) const {
  const WindowDc dc(hwnd_);
  const SelectedObject selected(dc.get(), FontFor(font));
  SIZE size{};
  GetTextExtentPoint32A(dc.get(), text.data(), static_cast<int>(text.size()), &size);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc.get(), &tm);
  return TRect{0, 0, size.cx, tm.tmHeight};
}

bool LabelPeer::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg == WM_ERASEBKGND) {
    // Claims the background as erased: WM_PAINT fills the whole client area anyway, and a separate
    // erase would flicker.
    result = 1;
    return true;
  }
  if (msg == WM_PAINT) {
    PaintBuffered(hwnd_, [&](HDC dc) {
      // The label has no background of its own; filling with the parent's colour makes it look
      // transparent.
      FillBackground(dc, ParentColor(label_));
      DcCanvas canvas(dc);
      canvas.Font = label_.Font;
      canvas.WriteText(0, 0, label_.Caption());
    });
    result = 0;
    return true;
  }
  return WindowPeer::HandleMessage(msg, wp, lp, result);
}

GridPeer::GridPeer(TStringGrid& grid) : WindowPeer(grid), grid_(grid) {
  const char* cls = EnsureWindowClass("Grid", &WindowPeer::Proc, 0, nullptr, nullptr);
  CreateChild(cls, 0, 0);
}

void GridPeer::Paint(HDC dc) {
  // The grid's colour outside the cells; one-pixel lines after each column and row of cells.
  FillBackground(dc, ToColorRef(grid_.Color));
  // The last cell's rectangle bounds the lines, so they end with the cells and do not run on
  // through the empty part of the window.
  const TRect last = grid_.CellRect(grid_.ColCount() - 1, grid_.RowCount() - 1);
  GdiObject line(CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW)));
  for (int c = 0; c < grid_.ColCount(); ++c) {
    const TRect r = grid_.CellRect(c, 0);
    // With a column ending at 64 and a line width of 1, the bar covers x = 64 only, as FillRect
    // leaves out the right edge.
    RECT v{r.Right, 0, r.Right + grid_.GridLineWidth, last.Bottom + grid_.GridLineWidth};
    ::FillRect(dc, &v, static_cast<HBRUSH>(line.get()));
  }
  for (int row = 0; row < grid_.RowCount(); ++row) {
    const TRect r = grid_.CellRect(0, row);
    RECT h{0, r.Bottom, last.Right + grid_.GridLineWidth, r.Bottom + grid_.GridLineWidth};
    ::FillRect(dc, &h, static_cast<HBRUSH>(line.get()));
  }
  // The cells are drawn after the lines, so whatever DrawCell paints beyond its cell lies on top
  // of them.
  DcCanvas canvas(dc);
  for (int r = 0; r < grid_.RowCount(); ++r)
    for (int c = 0; c < grid_.ColCount(); ++c) grid_.DrawCell(canvas, c, r);
}

bool GridPeer::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg == WM_ERASEBKGND) {
    result = 1;
    return true;
  }
  if (msg == WM_PAINT) {
    PaintBuffered(hwnd_, [&](HDC dc) { Paint(dc); });
    result = 0;
    return true;
  }
  return WindowPeer::HandleMessage(msg, wp, lp, result);
}

ButtonPeer::ButtonPeer(TRzBitBtn& button) : WindowPeer(button), button_(button) {
  const char* cls = EnsureWindowClass("BitBtn", &WindowPeer::Proc, 0, nullptr, nullptr);
  // TabStop is read here only; changing it later does not alter the window's style.
  CreateChild(cls, button.TabStop ? WS_TABSTOP : 0u, 0);
}

void ButtonPeer::Paint(HDC dc) {
  RECT rc;
  GetClientRect(hwnd_, &rc);
  // Two states look sunken: the button's own Down, and pressed_ while the mouse button is held.
  // Only the first gets the down pattern below.
  const bool down = button_.Down() || pressed_;
  COLORREF face = ToColorRef(button_.Color);
  // Hot tracking moves each channel halfway to white: 192 becomes (192 + 255) / 2 = 223. A sunken
  // button is not lightened.
  if (hot_ && button_.HotTrack && !down)
    face = RGB((GetRValue(face) + 255) / 2, (GetGValue(face) + 255) / 2, (GetBValue(face) + 255) / 2);
  FillBackground(dc, face);
  // Every second pixel is set, and odd rows start one pixel later, which makes a checkerboard. The
  // two outer pixels on each side stay free for the edge.
  if (button_.Down() && button_.ShowDownPattern) {
    // The down pattern: a light dither over the face.
    for (int y = rc.top + 2; y < rc.bottom - 2; ++y)
      for (int x = rc.left + 2 + (y & 1); x < rc.right - 2; x += 2) SetPixelV(dc, x, y, RGB(255, 255, 255));
  }
  DrawEdge(dc, &rc, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  int textLeft = rc.left;
  int textRight = rc.right;
  // An index outside the image list means a button without an image, and the caption then has the
  // full width.
  if (button_.Images != nullptr && button_.ImageIndex >= 0 &&
      button_.ImageIndex < static_cast<int>(button_.Images->Images.size())) {
    const int x = rc.left + 6 + (down ? 1 : 0);
    // Centred vertically: a 16 pixel image in a 30 pixel button starts at 7, or at 8 when down,
    // because the content shifts by one pixel with the press.
    const int y = (rc.bottom - button_.Images->Height) / 2 + (down ? 1 : 0);
    DrawImage(dc, button_.Images->Images[static_cast<size_t>(button_.ImageIndex)], x, y, !button_.Enabled());
    // The caption is centred in the space right of the image, not in the whole button. At width
    // 100 with a 16 pixel image, the image starts at 6 and the text is centred between 22 and 100.
    textLeft = x + button_.Images->Width;
  }
  {
    // The block ends the selection of the font before the focus rectangle is drawn.
    const SelectedObject selected(dc, FontFor(button_.Font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, button_.Enabled() ? ToColorRef(button_.Font.Color) : GetSysColor(COLOR_GRAYTEXT));
    RECT tr{textLeft + (down ? 1 : 0), rc.top + (down ? 1 : 0), textRight + (down ? 1 : 0), rc.bottom + (down ? 1 : 0)};
    DrawTextA(dc, button_.Caption().c_str(), static_cast<int>(button_.Caption().size()), &tr,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  if (button_.ShowFocusRect && GetFocus() == hwnd_) {
    RECT fr{rc.left + 3, rc.top + 3, rc.right - 3, rc.bottom - 3};
    DrawFocusRect(dc, &fr);
  }
}

bool ButtonPeer::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_ERASEBKGND: result = 1; return true;
    case WM_PAINT:
      PaintBuffered(hwnd_, [&](HDC dc) { Paint(dc); });
      result = 0;
      return true;
    case WM_MOUSEMOVE:
      // Leave tracking lasts for one WM_MOUSELEAVE only, so it is requested on the first move
      // after each entry; hot_ keeps further moves from requesting it and repainting again.
      if (!hot_) {
        hot_ = true;
        TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, hwnd_, 0};
        TrackMouseEvent(&tme);
        InvalidateRect(hwnd_, nullptr, FALSE);
      }
      return false;
    case WM_MOUSELEAVE:
      hot_ = false;
      InvalidateRect(hwnd_, nullptr, FALSE);
      return false;
    case WM_LBUTTONDOWN:
      pressed_ = true;
      // With the capture, the release arrives here even when the pointer has left the button;
      // otherwise pressed_ could stay set.
      SetCapture(hwnd_);
      InvalidateRect(hwnd_, nullptr, FALSE);
      result = 0;
      return true;
    case WM_LBUTTONUP: {
      const bool wasPressed = pressed_;
      pressed_ = false;
      if (GetCapture() == hwnd_) ReleaseCapture();
      InvalidateRect(hwnd_, nullptr, FALSE);
      // The coordinates are signed: under capture the pointer can be left of or above the window.
      // Five pixels to the left arrives as 65531 and must be read as -5.
      POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      RECT rc;
      GetClientRect(hwnd_, &rc);
      // A click needs both press and release on the button, so dragging off cancels it. It comes
      // after pressed_ and the capture are cleared, so a handler that opens another window leaves
      // no held state behind.
      if (wasPressed && PtInRect(&rc, pt)) button_.Click();
      result = 0;
      return true;
    }
    case WM_KEYUP:
      // Clicking on the key's release gives one click per key press, however long the key repeats.
      if (wp == VK_SPACE || wp == VK_RETURN) button_.Click();
      return false;
    case WM_SETFOCUS:
    // The focus rectangle depends on GetFocus at paint time, so both changes need a repaint.
    case WM_KILLFOCUS: InvalidateRect(hwnd_, nullptr, FALSE); return false;
    default: return WindowPeer::HandleMessage(msg, wp, lp, result);
  }
}

ListViewPeer::ListViewPeer(TListView& list) : WindowPeer(list), list_(list) {
  // A static local, so the common controls' list view class is registered once, before the first
  // list view window is created.
  static const bool initialised = [] {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
    return InitCommonControlsEx(&icc) != FALSE;
  }();
  static_cast<void>(initialised);
  // LVS_OWNERDATA makes the control store no items: it knows only their number and asks for each
  // caption through LVN_GETDISPINFO. The items therefore live in the TListView alone.
  const DWORD style = LVS_LIST | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHAREIMAGELISTS |
                      (list.BorderNone ? 0u : WS_BORDER) | (list.TabStop ? WS_TABSTOP : 0u);
  CreateChild(WC_LISTVIEWA, style, 0);
  if (hwnd_ == nullptr) return;
  // The window belongs to a system class, so the peer's procedure is put in after creation and the
  // control's own one is kept in baseProc_.
  baseProc_ =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowPeer::Proc)));
  // Recorded here because the extended style is set just below; SyncItems then sees no difference.
  shownDoubleBuffered_ = list.DoubleBuffered;
  DWORD ex = (list.DoubleBuffered ? LVS_EX_DOUBLEBUFFER : 0u) | (list.FlatScrollBars ? LVS_EX_FLATSB : 0u);
  ListView_SetExtendedListViewStyle(hwnd_, ex);
  SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(list.Font)), FALSE);
  SyncItems();
}

// Pushes to the control only what differs from the last values shown. Captions are not compared:
// replacing items by the same number of others sends nothing here, and the new texts are fetched
// when the control asks for them.
void ListViewPeer::SyncItems() {
  if (hwnd_ == nullptr) return;
  if (list_.ViewStyle() != shownStyle_) {
    shownStyle_ = list_.ViewStyle();
    const DWORD want = shownStyle_ == TViewStyle::Icon ? LVS_ICON : LVS_LIST;
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_STYLE));
    // Replaces the view type bits only and keeps the border, tab stop and owner data bits.
    SetWindowLongPtrA(hwnd_, GWL_STYLE, static_cast<LONG_PTR>((style & ~LVS_TYPEMASK) | want));
  }
  if (list_.DoubleBuffered != shownDoubleBuffered_) {
    shownDoubleBuffered_ = list_.DoubleBuffered;
    // The masked form changes this one bit, so the flat scroll bar style set at construction
    // stays.
    ListView_SetExtendedListViewStyleEx(hwnd_, LVS_EX_DOUBLEBUFFER, shownDoubleBuffered_ ? LVS_EX_DOUBLEBUFFER : 0);
  }
  if (list_.ItemCount() != shownCount_) {
    shownCount_ = list_.ItemCount();
    // LVSICF_NOSCROLL keeps the scroll position when the count changes.
    ListView_SetItemCountEx(hwnd_, shownCount_, LVSICF_NOSCROLL);
  }
}

void ListViewPeer::StateChanged() {
  // The count must be up to date before the repaint, or the control would work with the old number
  // of items.
  SyncItems();
  WindowPeer::StateChanged();
}

bool ListViewPeer::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg == WM_ERASEBKGND) return false;  // the list view paints its own background
  // For this message lp points to the header of a list view notification.
  if (msg != WM_NOTIFY + 0x2000) return WindowPeer::HandleMessage(msg, wp, lp, result);
  auto* hdr = reinterpret_cast<NMHDR*>(lp);
  if (hdr->code == LVN_GETDISPINFOA) {
    auto* di = reinterpret_cast<NMLVDISPINFOA*>(lp);
    // The control may ask for other fields than the text, and an index outside the list is left
    // unanswered.
    if ((di->item.mask & LVIF_TEXT) != 0 && di->item.iItem >= 0 && di->item.iItem < list_.ItemCount()) {
      textBuffer_ = list_.Item(di->item.iItem).Caption;
      // Copies at most cchTextMax - 1 characters and a terminator: a buffer of 260 takes 259
      // characters of a longer caption.
      lstrcpynA(di->item.pszText, textBuffer_.c_str(), di->item.cchTextMax);
    }
    result = 0;
    return true;
  }
  if (hdr->code == NM_CUSTOMDRAW) {
    auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(lp);
    if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
      // Without this answer the control would not send the item stage handled next.
      result = CDRF_NOTIFYITEMDRAW;
      return true;
    }
    if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
      // Runs the component's custom draw handler, so font and text colour are decided afresh each
      // time an item is painted.
      const TFont font = list_.ItemDrawFont(static_cast<int>(cd->nmcd.dwItemSpec));
      SelectObject(cd->nmcd.hdc, FontFor(font));
      cd->clrText = ToColorRef(font.Color);
      // Tells the control that the context now holds another font, so that it draws the item with
      // it.
      result = CDRF_NEWFONT;
      return true;
    }
    result = CDRF_DODEFAULT;
    return true;
  }
  return false;
}

}  // namespace vdx::win32

namespace vdx {

// The first matching type decides. A control that matches none of them, such as a panel, gets a
// plain window with the arrow cursor.
std::unique_ptr<ControlPeer> CreatePeer(TControl& control) {
  using namespace win32;
  if (auto* f = dynamic_cast<TForm*>(&control)) return std::make_unique<FormPeer>(*f);
  if (auto* g = dynamic_cast<TStringGrid*>(&control)) return std::make_unique<GridPeer>(*g);
  if (auto* l = dynamic_cast<TListView*>(&control)) return std::make_unique<ListViewPeer>(*l);
  if (auto* b = dynamic_cast<TRzBitBtn*>(&control)) return std::make_unique<ButtonPeer>(*b);
  if (auto* l = dynamic_cast<TLabel*>(&control)) return std::make_unique<LabelPeer>(*l);
  if (auto* s = dynamic_cast<TSplitter*>(&control))
    return std::make_unique<PlainPeer>(control, s->VerticalResizeCursor ? IDC_SIZENS : IDC_SIZEWE);
  return std::make_unique<PlainPeer>(control, IDC_ARROW);
}

}  // namespace vdx
