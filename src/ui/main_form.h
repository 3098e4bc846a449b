#pragma once
// TfmMainForm: the statistics window. It owns the contest core and feeds it from the module
// copy; its own methods show what the core holds.
#include "host/records.h"
#include "widgets/actions.h"
#include "widgets/buttons.h"
#include "widgets/form.h"
#include "widgets/formstorage.h"
#include "widgets/grids.h"
#include "logdb/logquery.h"
#include "widgets/stdctrls.h"
#include "base/stringlist.h"
#include "domfile/dom_list.h"
#include "scoring/contest.h"

namespace vdx {

class TfmMainForm : public TForm {
 public:
  // Builds the window from its description and the contest state from the host's record
  // (copied into the module copy). Raises when the list file exists but cannot be read.
  TfmMainForm(TComponent* owner, const TContestData* data);
  ~TfmMainForm() override;

  // Components, in the order of their declaration.
  TLogQuery LogQuery{this, "LogQuery"};
  TFormStorage FormStorage1{this, "FormStorage1"};
  TPanel Panel1{this, "Panel1"};
  TActionList ActionList1{this, "ActionList1"};
  TAction RecalcStatistic{this, "RecalcStatistic"};
  TImageList ImageList1{this, "ImageList1"};
  TStringGrid StringGrid1{this, "StringGrid1"};
  TLabel Label1{this, "Label1"};
  TRzBitBtn RzBitBtn1{this, "RzBitBtn1"};
  TRzBitBtn RzBitBtn2{this, "RzBitBtn2"};

  // Evaluation and registration of the QSO in the module copy (see TContest::ScoreQso); a QSO
  // registered with count also selects its band in the oblast window.
  int ScoreQso(bool count);
  bool IsDuplicate() const;
  // _AddQSO's work on the module copy: score with counting, then rebuild the totals.
  int AddQso();
  void ShowTotals();
  void ShowDXList();
  Text LookupDomValue() const;
  void RecalcFromLog();
  bool Recalculating() const { return recalcDepth_ > 0; }

  // Event handlers.
  void FormShow(TForm& sender);
  void FormCloseQuery(TForm& sender, bool& canClose);
  void FormClose(TForm& sender, TCloseAction& action);
  void RecalcStatisticExecute(TComponent& sender);
  void StringGrid1DrawCell(TStringGrid& sender, int col, int row, const TRect& rect, TCanvas& canvas);
  bool WMSysCommand(TForm& sender, unsigned command);
  void btnOBL1Click(TRzBitBtn& sender);

  // The contest state, read by the oblast window and by tests.
  const TContest& Contest() const { return contest_; }
  const TQsoRegister& FQsoList() const { return contest_.Register(); }
  const TStatistics& FStatistics() const { return contest_.Statistics(); }
  const TMultiplierKeys& FOblastKeys() const { return contest_.OblastKeys(); }
  const TMultiplierKeys& FDxccKeys() const { return contest_.DxccKeys(); }
  const TStringList& FDomLines() const { return domLines_; }

 private:
  void ApplyLayout();

  TContest contest_;
  TStringList domLines_;
  TDomIndex domIndex_;  // of domLines_, for _GrabNumber
  int recalcDepth_ = 0;
};

// The list file's path: the host executable's folder + "Plugins" + separator + "Vondrel.DOM".
Text DomListPath();

}  // namespace vdx
