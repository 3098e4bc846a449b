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

}  // namespace vdx
