/*
 * Keeps the two current-window pointers private to this unit and exposes them as read-only
 * references, which follow each change made through the setters. Neither pointer owns its window.
 */
#include "ui/window_refs.h"

namespace vdx {

namespace {
TfmMainForm* mainForm = nullptr;
TfmDomList* domList = nullptr;
}  // namespace

TfmMainForm* const& fmMainForm = mainForm;
TfmDomList* const& fmDomList = domList;

void SetMainForm(TfmMainForm* form) { mainForm = form; }
void SetDomList(TfmDomList* form) { domList = form; }

void ForgetMainForm(const TfmMainForm* form) {
  if (mainForm == form) mainForm = nullptr;
}
void ForgetDomList(const TfmDomList* form) {
  if (domList == form) domList = nullptr;
}

}  // namespace vdx
