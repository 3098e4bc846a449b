#pragma once
#include "base/text.h"

namespace vdx {

// One worked QSO of the register. Never changes once made.
struct TQSO {
  Text CallSign;
  Text Band;
  Text Mode;
  TQSO(Text callSign, Text band, Text mode)
      : CallSign(std::move(callSign)), Band(std::move(band)), Mode(std::move(mode)) {}
  bool operator==(const TQSO&) const = default;
};

}  // namespace vdx
