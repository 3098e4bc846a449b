#include "ui/main_form.h"

#include "domfile/dom_list.h"
#include "platform/application.h"
#include "platform/files.h"
#include "plugin/module_state.h"
#include "scoring/band_table.h"
#include "scoring/oblast_code.h"
#include "scoring/points.h"
#include "ui/dom_list_form.h"

namespace vdx {

Text DomListPath() {
  return HostExecutableFolder() + "Plugins" + Text(1, PathSeparator()) + "Vondrel.DOM";
}

TfmMainForm::TfmMainForm(TComponent* owner, const TContestData* data) : TForm(owner, "fmMainForm") {
  ApplyLayout();
  CopyToModule(data);
  SetCaption(ModuleCopy.CaptionPrefix.Get() + " in " + Caption());
  LogQuery.SetConnection(ModuleCopy.Connection);
  LoadDomFile(DomListPath(), domLines_);
  DoCreate();
}

TfmMainForm::~TfmMainForm() {
  // Placement saved, oblast window and system windows gone, while the state still exists.
  DoDestroy();
  LogQuery.Close();
  if (fmMainForm == this) fmMainForm = nullptr;
}

bool TfmMainForm::IsDuplicate() const {
  return qsoList_.Contains(ModuleCopy.CallSign.View(), ModuleCopy.Band.View(), ModuleCopy.Mode.View());
}

void TfmMainForm::AddToRegister() {
  qsoList_.Add(TQSO(ModuleCopy.CallSign.Get(), ModuleCopy.Band.Get(), ModuleCopy.Mode.Get()));
}

int TfmMainForm::ScoreQso(bool count) {
  if (IsDuplicate()) return -1;
  const Text band = ModuleCopy.Band.Get();
  if (count) AddToRegister();
  TStatistic* stat = count ? &statistics_.FindOrAdd(band) : nullptr;
  const std::string_view ownPrefix = ModuleCopy.OwnDxccPrefix.View(), ownContinent = ModuleCopy.OwnContinent.View();
  const std::string_view prefix = ModuleCopy.DxccPrefix.View(), continent = ModuleCopy.Continent.View();
  const int points = QsoPoints({ownPrefix, ownContinent, prefix, continent});
  if (!count) return points;
  stat->QsoCount += 1;
  stat->Points += points;
  if (const auto code = OblastCodeOfReport(ModuleCopy.ReportReceived.Get())) {
    if (oblastKeys_.AddIfAbsent(band + "|" + *code + "|")) stat->OblastCount += 1;
  }
  if (dxccKeys_.AddIfAbsent(band + "|" + Text(prefix) + "|")) stat->DxccCount += 1;
  ShowDXList();
  return points;
}

int TfmMainForm::AddQso() {
  const int r = ScoreQso(true);
  // The register keeps callsign order as QSOs are added, so no re-sort is needed after one.
  ShowTotals();
  return r;
}

void TfmMainForm::ShowTotals() {
  for (const TStatistic& s : statistics_.Items()) {
    const int row = GridRowOfBand(s.Band);
    if (row == 0) continue;
    StringGrid1.SetCell(1, row, IntToText(s.QsoCount));
    StringGrid1.SetCell(2, row, IntToText(s.Points));
    StringGrid1.SetCell(3, row, IntToText(s.OblastCount));
    StringGrid1.SetCell(4, row, IntToText(s.DxccCount));
  }
  const Totals t = SumStatistics(statistics_);
  StringGrid1.SetCell(1, TotalRow, IntToText(t.Qsos));
  StringGrid1.SetCell(2, TotalRow, IntToText(t.Points));
  StringGrid1.SetCell(3, TotalRow, IntToText(t.Oblasts));
  StringGrid1.SetCell(4, TotalRow, IntToText(t.Dxcc));
  Label1.SetCaption(ScoreLine(t));
}

void TfmMainForm::ShowDXList() {
  const Text band = TrimControl(ModuleCopy.Band.Get());
  if (band.empty()) return;
  const int n = BandNumber(band);
  if (n != 0 && fmDomList != nullptr) fmDomList->SelectBand(n);
}

Text TfmMainForm::LookupDomValue() const { return vdx::LookupDomValue(domLines_, ModuleCopy.MainPrefix.Get()); }

void TfmMainForm::FormShow(TForm&) {
  StringGrid1.SetSelection(-1, -1);
  static constexpr const char* kHeaders[] = {"Band", "QSOs", "Points", "UR Oblast", "DXCC"};
  for (int c = 0; c < 5; ++c) StringGrid1.SetCell(c, 0, kHeaders[c]);
  for (const BandInfo& b : BandTable)
    if (b.GridRow != 0) StringGrid1.SetCell(0, b.GridRow, Text(b.RowLabel));
  StringGrid1.SetCell(0, TotalRow, "Total");
  RecalcStatistic.Execute();
}

void TfmMainForm::FormCloseQuery(TForm&, bool& canClose) { canClose = true; }

void TfmMainForm::FormClose(TForm&, TCloseAction&) {
  Release();
  // A window still waiting for its release must not take a newer window's place.
  if (fmMainForm == this) fmMainForm = nullptr;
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
  qsoList_.Clear();
  statistics_.Clear();
  oblastKeys_.Clear();
  dxccKeys_.Clear();
  ShowDXList();
  LogQuery.Close();
  LogQuery.SetSelectAllOrderedBy(ModuleCopy.TableName.Get(), "CallSign");
  LogQuery.Open();
  Application.ProcessMessages();
  // Column positions, each found by name at its first read, so a missing column raises where
  // and when it always did.
  struct Field {
    const char* name;
    int index = -1;
    std::string_view Read(const TLogQuery& q) {
      if (index < 0) index = q.FieldIndex(name);
      return q.FieldView(index);
    }
  } fReport{"QSOReportRecived"}, fDxcc{"DXCCPrefix"}, fMain{"MainPrefix"}, fCall{"CallSign"}, fBand{"DigiBand"},
      fMode{"QSOMode"}, fCont{"Continent"}, fZone{"CQZone"};
  while (LogQuery.Active() && !LogQuery.Eof()) {
    ModuleCopy.ReportReceived.Set(fReport.Read(LogQuery));
    ModuleCopy.DxccPrefix.Set(fDxcc.Read(LogQuery));
    ModuleCopy.MainPrefix.Set(fMain.Read(LogQuery));
    ModuleCopy.CallSign.Set(fCall.Read(LogQuery));
    ModuleCopy.Band.Set(fBand.Read(LogQuery));
    ModuleCopy.Mode.Set(fMode.Read(LogQuery));
    ModuleCopy.Continent.Set(UpperAscii(fCont.Read(LogQuery)));
    ModuleCopy.CqZone.Set(fZone.Read(LogQuery));
    ScoreQso(true);
    LogQuery.Next();
  }
  LogQuery.Close();
  ModuleCopy.Band.Set(savedBand);
}

void TfmMainForm::btnOBL1Click(TRzBitBtn&) {
  if (fmDomList != nullptr) return;
  TfmDomList& list = CreateOwned<TfmDomList>();
  fmDomList = &list;
  list.Show();
}

}  // namespace vdx
