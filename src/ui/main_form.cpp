#include "ui/main_form.h"

#include "domfile/dom_list.h"
#include "host/module_copy.h"
#include "widgets/application.h"
#include "base/files.h"
#include "scoring/band_table.h"
#include "logdb/log_rows.h"
#include "scoring/totals_grid.h"
#include "ui/dom_list_form.h"
#include "ui/window_refs.h"

namespace vdx {

Text DomListPath() { return HostExecutableFolder() + "Plugins" + Text(1, PathSeparator()) + "Vondrel.DOM"; }

TfmMainForm::TfmMainForm(TComponent* owner, const TContestData* data) : TForm(owner, "fmMainForm") {
  ApplyLayout();
  CopyToModule(data);
  SetCaption(ModuleCopy.CaptionPrefix.Get() + " in " + Caption());
  LogQuery.SetConnection(ModuleCopy.Connection);
  LoadDomFile(DomListPath(), domLines_);
  domIndex_ = TDomIndex(domLines_);
  DoCreate();
}

TfmMainForm::~TfmMainForm() {
  // Placement saved, oblast window and system windows gone, while the state still exists.
  DoDestroy();
  LogQuery.Close();
  ForgetMainForm(this);
}

namespace {
// The module copy's QSO and own station, as the contest core reads them.
QsoFields ModuleFields() {
  return {ModuleCopy.CallSign.View(),       ModuleCopy.Band.View(),        ModuleCopy.Mode.View(),
          ModuleCopy.ReportReceived.View(), ModuleCopy.DxccPrefix.View(),  ModuleCopy.Continent.View(),
          ModuleCopy.OwnDxccPrefix.View(),  ModuleCopy.OwnContinent.View()};
}

ShortString& ModuleSlot(LogColumn c) {
  switch (c) {
    case LogColumn::ReportReceived: return ModuleCopy.ReportReceived;
    case LogColumn::DxccPrefix: return ModuleCopy.DxccPrefix;
    case LogColumn::MainPrefix: return ModuleCopy.MainPrefix;
    case LogColumn::CallSign: return ModuleCopy.CallSign;
    case LogColumn::Band: return ModuleCopy.Band;
    case LogColumn::Mode: return ModuleCopy.Mode;
    case LogColumn::Continent: return ModuleCopy.Continent;
    case LogColumn::CqZone: break;
  }
  return ModuleCopy.CqZone;
}
}  // namespace

bool TfmMainForm::IsDuplicate() const { return contest_.IsDuplicate(ModuleFields()); }

int TfmMainForm::ScoreQso(bool count) {
  const int points = contest_.ScoreQso(ModuleFields(), count);
  if (count && points >= 0) ShowDXList();
  return points;
}

int TfmMainForm::AddQso() {
  const int r = ScoreQso(true);
  // The register finds a callsign by its hash whatever order the QSOs come in: nothing to re-sort
  // after one (the ascending order is made only when the entries are listed).
  ShowTotals();
  return r;
}

void TfmMainForm::ShowTotals() {
  WriteTotals(contest_.Statistics(), [this](int c, int r, Text t) { StringGrid1.SetCell(c, r, std::move(t)); });
  Label1.SetCaption(ScoreLine(contest_.Total()));
}

void TfmMainForm::ShowDXList() {
  // Runs for every QSO and re-scored row; without an oblast window there is nothing to select.
  if (fmDomList == nullptr) return;
  if (const int n = BandNumber(TrimControl(ModuleCopy.Band.View())); n != 0) fmDomList->SelectBand(n);
}

Text TfmMainForm::LookupDomValue() const { return domIndex_.Lookup(ModuleCopy.MainPrefix.View()); }

void TfmMainForm::FormShow(TForm&) {
  StringGrid1.SetSelection(-1, -1);
  WriteGridLabels([this](int c, int r, Text t) { StringGrid1.SetCell(c, r, std::move(t)); });
  RecalcStatistic.Execute();
}

void TfmMainForm::FormCloseQuery(TForm&, bool& canClose) { canClose = true; }

void TfmMainForm::FormClose(TForm&, TCloseAction&) {
  Release();
  ForgetMainForm(this);
}

bool TfmMainForm::WMSysCommand(TForm&, unsigned command) {
  if ((command & 0xFFF0u) != 0xF060u) return false;  // SC_CLOSE
  Show();
  SetWindowState(TWindowState::Minimized);
  return true;
}

void TfmMainForm::StringGrid1DrawCell(TStringGrid& sender, int col, int row, const TRect&, TCanvas& canvas) {
  const TRect r = sender.CellRect(col, row);
  canvas.FillRect(r);
  const Text& text = sender.Cell(col, row);
  const int w = canvas.TextWidth(text);
  canvas.WriteText(r.Left + (r.Right - r.Left) / 2 - w / 2, r.Top, text);
}

void TfmMainForm::RecalcStatisticExecute(TComponent&) {
  // The window stays alive under the run even when a release is delivered while it pumps.
  BusyScope busy(*this);
  Application.ProcessMessages();
  RecalcStatistic.Enabled = false;
  struct Reenable {
    TAction& a;
    ~Reenable() { a.Enabled = true; }
  } reenable{RecalcStatistic};
  ++recalcDepth_;
  struct Depth {
    int& d;
    ~Depth() { --d; }
  } depth{recalcDepth_};
  RecalcFromLog();
  ShowTotals();
}

void TfmMainForm::RecalcFromLog() {
  const Text savedBand = ModuleCopy.Band.Get();
  for (int c = 1; c < StringGrid1.ColCount(); ++c)
    for (int r = 1; r < StringGrid1.RowCount(); ++r) StringGrid1.SetCell(c, r, Text());
  contest_.Clear();
  ShowDXList();
  OpenLogTable(LogQuery, ModuleCopy.TableName.View());
  Application.ProcessMessages();
  // Each row goes through the module copy column by column: a column the table lacks raises at
  // its first read, with the columns before it already in the copy.
  ReadLogRows(
      LogQuery, [](LogColumn c, std::string_view text) { ModuleSlot(c).Set(text); }, [this] { ScoreQso(true); });
  LogQuery.Close();
  ModuleCopy.Band.Set(savedBand);
}

void TfmMainForm::btnOBL1Click(TRzBitBtn&) {
  if (fmDomList != nullptr) return;
  TfmDomList& list = CreateOwned<TfmDomList>(*this);
  SetDomList(&list);
  list.Show();
}

}  // namespace vdx
