#pragma once
// Bitmap buttons with caption, colour, hot tracking, an image-list picture and a grouped down
// state: of the buttons of one group under one parent exactly one is down.
#include <functional>

#include "widgets/control.h"

namespace vdx {

class TImageList;

class TRzBitBtn : public TControl {
 public:
  using TControl::TControl;
  bool HotTrack = false;
  int ImageIndex = -1;
  TImageList* Images = nullptr;
  int GroupIndex = 0;
  bool ShowDownPattern = true;
  bool ShowFocusRect = true;

  bool Down() const { return down_; }
  // Puts the button down (raising the group's other buttons) or up; raises no click.
  void SetDown(bool down);
  // A click: a grouped button goes down first, then the click handler runs.
  void Click();

  std::function<void(TRzBitBtn& sender)> OnClick;

 private:
  bool down_ = false;
};

}  // namespace vdx
