/*
 * Shows components in system windows and turns window messages into calls on them. Component
 * changes arrive through StateChanged and BoundsChanged, system messages through HandleMessage,
 * which returns true when it has set the result itself. The component references do not own, so a
 * component must outlive its peer.
 */
#pragma once
// The Win32 peers of the components.
#include "widgets/buttons.h"
#include "widgets/form.h"
#include "widgets/grids.h"
#include "widgets/listview.h"
#include "widgets/stdctrls.h"
#include "widgets/win32/window_peer.h"

namespace vdx::win32 {

class FormPeer : public WindowPeer {
 public:
  explicit FormPeer(TForm& form);
  void Attached() override;
  std::optional<TRect> FrameInsets() const override;
  void BoundsChanged() override;
  bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  void TakeSystemBounds();
  TForm& form_;
  // Fixed at construction: the frame's measure and the window's creation must use the same pair,
  // or the outer size would not fit the client area.
  DWORD style_, exStyle_;
  bool moving_ = false;  // inside the system's move or size loop
};

// Panel and splitter: a plain window in the control's colour.
class PlainPeer : public WindowPeer {
 public:
  PlainPeer(TControl& c, const char* cursor);
};

class LabelPeer : public WindowPeer {
 public:
  explicit LabelPeer(TLabel& label);
  void Attached() override;
  std::optional<TRect> TextExtent(std::string_view text, const TFont& font) const override;
  bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  TLabel& label_;
};

class GridPeer : public WindowPeer {
 public:
  explicit GridPeer(TStringGrid& grid);
  bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  void Paint(HDC dc);
  TStringGrid& grid_;
};

class ButtonPeer : public WindowPeer {
 public:
  explicit ButtonPeer(TRzBitBtn& button);
  bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  void Paint(HDC dc);
  TRzBitBtn& button_;
  // Set by the first mouse move over the button, cleared by WM_MOUSELEAVE.
  bool hot_ = false;
  bool pressed_ = false;
};

class ListViewPeer : public WindowPeer {
 public:
  explicit ListViewPeer(TListView& list);
  void StateChanged() override;
  bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  void SyncItems();
  TListView& list_;
  // No real count is -1, so the first SyncItems sends even a count of 0.
  int shownCount_ = -1;
  TViewStyle shownStyle_ = TViewStyle::List;
  bool shownDoubleBuffered_ = false;
  Text textBuffer_;
};

}  // namespace vdx::win32
