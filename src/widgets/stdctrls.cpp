/*
 * Sizes a label to its caption, by the peer's measure when it gives one, otherwise by the headless
 * canvas.
 */
#include "widgets/stdctrls.h"

namespace vdx {

TLabel::TLabel(TComponent* owner, Text name) : TControl(owner, std::move(name)) {}

void TLabel::SetCaption(Text c) {
  TControl::SetCaption(std::move(c));
  if (AutoSize) AdjustSize();
}

void TLabel::AdjustSize() {
  if (const ControlPeer* p = Peer())
    if (const auto r = p->TextExtent(Caption(), Font)) {
      SetBounds(Left(), Top(), r->Width(), r->Height());
      return;
    }
  TCanvas c;
  c.Font = Font;
  // A Height of -11 gives a label 14 high.
  const int h = Font.Height < 0 ? -Font.Height : Font.Height;
  SetBounds(Left(), Top(), c.TextWidth(Caption()), h + 3);
}

}  // namespace vdx
