#pragma once
// Window descriptions as data: each component's properties and its event bindings, applied to
// the form's components by name when the form is built.
#include <string_view>

#include "widgets/control.h"

namespace vdx::layout {

struct Bounds {
  int left, top, width, height;
};

struct ControlDesc {
  std::string_view name;
  std::string_view parent;  // empty: the form itself
  TAlign align;
  Bounds bounds;
  std::string_view caption;
  TColor color;
  TFont font;
  int tag;
  bool enabled;
  bool tabStop;
  int tabOrder;
};

// Applies the common properties of a description to the form's component of that name.
void ApplyControl(TComponent& form, const ControlDesc& d);

inline const TFont kSansSerif11{"MS Sans Serif", -11, clWindowText, false};

}  // namespace vdx::layout
