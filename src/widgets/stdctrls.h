#pragma once
// Panel, label and splitter.
#include "widgets/control.h"

namespace vdx {

class TPanel : public TWinControl {
 public:
  using TWinControl::TWinControl;
  bool BevelOuter = true;  // false: no outer bevel
};

class TLabel : public TControl {
 public:
  TLabel(TComponent* owner, Text name);
  bool AutoSize = true;  // sized to its text
  void SetCaption(Text c) override;
  // Sizes the label to its text in its font (headless metrics, or the peer's real ones).
  void AdjustSize();
};

class TSplitter : public TControl {
 public:
  using TControl::TControl;
  bool VerticalResizeCursor = true;
};

}  // namespace vdx
