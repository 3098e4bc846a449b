#pragma once
// TfmDomList: the oblast window. Lists the oblast codes of the domestic multiplier list and marks
// in red bold those worked on the selected band.
#include "widgets/buttons.h"
#include "widgets/form.h"
#include "widgets/formstorage.h"
#include "widgets/listview.h"
#include "widgets/stdctrls.h"

namespace vdx {

class TfmMainForm;

class TfmDomList : public TForm {
 public:
  // The statistics window both owns this one and supplies what it shows.
  TfmDomList(TComponent* owner, TfmMainForm& main);
  ~TfmDomList() override;

  TFormStorage FormStorage1{this, "FormStorage1"};
  TListView LV1{this, "LV1"};
  TPanel Panel2{this, "Panel2"};
  TRzBitBtn RzBitBtn1{this, "RzBitBtn1"};
  TRzBitBtn RzBitBtn2{this, "RzBitBtn2"};
  TRzBitBtn RzBitBtn3{this, "RzBitBtn3"};
  TRzBitBtn RzBitBtn4{this, "RzBitBtn4"};
  TRzBitBtn RzBitBtn5{this, "RzBitBtn5"};
  TRzBitBtn RzBitBtn6{this, "RzBitBtn6"};
  TRzBitBtn RzBitBtn7{this, "RzBitBtn7"};
  TRzBitBtn RzBitBtn8{this, "RzBitBtn8"};
  TRzBitBtn RzBitBtn9{this, "RzBitBtn9"};
  TSplitter spl1{this, "spl1"};

  // Selects band number 1..9: its button down, the list repainted against it, the number stored.
  void SelectBand(int n);
  const Text& CurrentBand() const { return FCurrentBand; }

  void FormCreate(TForm& sender);
  void FormShow(TForm& sender);
  void FormClose(TForm& sender, TCloseAction& action);
  void Panel2Resize(TControl& sender);
  void RzBitBtn1Click(TRzBitBtn& sender);
  void LV1CustomDrawItem(TListView& sender, const TListItem* item, bool& defaultDraw);

 private:
  void ApplyLayout();
  // The statistics window that owns this one: its list lines, its oblast keys and its stored
  // band. (A window still waiting for its release keeps reading its own owner's state.)
  TfmMainForm& main_;
  Text FCurrentBand;
};

}  // namespace vdx
