#pragma once
// The two module-wide window references: the statistics window the entry points talk to, and
// the oblast window its button opens. Anyone reads them; each is written only through its
// setter, so every change of either is one call to find.
namespace vdx {

class TfmMainForm;
class TfmDomList;

extern TfmMainForm* const& fmMainForm;
extern TfmDomList* const& fmDomList;

void SetMainForm(TfmMainForm* form);
void SetDomList(TfmDomList* form);
// Clear the reference only when it names this window: a window that is closing or waiting for
// its release must not take away a newer window's place.
void ForgetMainForm(const TfmMainForm* form);
void ForgetDomList(const TfmDomList* form);

}  // namespace vdx
