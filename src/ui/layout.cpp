/*
 * Turns one row of a window's table into settings on a live control, found by name among the
 * form's components.
 */
#include "ui/layout.h"

#include "base/errors.h"

namespace vdx::layout {

void ApplyControl(TComponent& form, const ControlDesc& d) {
  auto* c = dynamic_cast<TControl*>(form.FindComponent(d.name));
  // The cast also gives null for a component that is not a control, so either mistake in a table
  // raises here.
  if (c == nullptr) throw Error("window description names no control " + Text(d.name));
  TWinControl* parent =
      d.parent.empty() ? dynamic_cast<TWinControl*>(&form) : dynamic_cast<TWinControl*>(form.FindComponent(d.parent));
  c->Color = d.color;
  c->Font = d.font;
  c->Tag = d.tag;
  c->SetEnabled(d.enabled);
  c->TabStop = d.tabStop;
  c->TabOrder = d.tabOrder;
  c->SetCaption(Text(d.caption));
  c->SetBounds(d.bounds.left, d.bounds.top, d.bounds.width, d.bounds.height);
  c->SetParent(parent);
  c->SetAlign(d.align);
}

}  // namespace vdx::layout
