#pragma once
// The 16 x 16 pictures of the statistics window's buttons, drawn for this plug-in.
#include "widgets/actions.h"

namespace vdx {

// A pocket calculator (Recalc).
TImageList::Image CalculatorImage();
// A stack of green sheets (UR Oblast).
TImageList::Image GreenSheetsImage();

}  // namespace vdx
