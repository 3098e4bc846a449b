/*
 * Keeps the down state of grouped buttons: putting one down first raises its siblings with the
 * same group index, and SetDown ignores a button whose group index is 0.
 */
#include "widgets/buttons.h"

namespace vdx {

void TRzBitBtn::SetDown(bool down) {
  if (GroupIndex == 0) return;
  if (down && !down_ && Parent() != nullptr) {
    for (TControl* c : Parent()->Controls()) {
      auto* b = dynamic_cast<TRzBitBtn*>(c);
      if (b != nullptr && b != this && b->GroupIndex == GroupIndex && b->down_) {
        b->down_ = false;
        b->Invalidate();
      }
    }
  }
  if (down_ == down) return;
  down_ = down;
  Invalidate();
}

void TRzBitBtn::Click() {
  if (GroupIndex != 0) SetDown(true);
  if (OnClick) OnClick(*this);
}

}  // namespace vdx
