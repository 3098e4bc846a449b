#include "ui/dom_list_form.h"

#include "domfile/dom_list.h"
#include "host/module_copy.h"
#include "widgets/application.h"
#include "scoring/band_table.h"
#include "ui/main_form.h"
#include "ui/window_refs.h"

namespace vdx {

namespace {
// The band a window opens on when "CurrentBand" holds no band number: the band of the QSO at
// hand when it is one of the band texts, otherwise the "10" button's band, which is down as the
// window is created.
int FallbackBand() {
  const int n = BandNumber(TrimControl(ModuleCopy.Band.Get()));
  return n != 0 ? n : 4;
}
}  // namespace

TfmDomList::TfmDomList(TComponent* owner, TfmMainForm& main) : TForm(owner, "fmDomList"), main_(main) {
  ApplyLayout();
  DoCreate();
}

TfmDomList::~TfmDomList() {
  DoDestroy();
  ForgetDomList(this);
}

void TfmDomList::FormCreate(TForm&) {
  LV1.DoubleBuffered = true;
  LV1.ClearItems();
  std::vector<Text> codes;
  for (const Text& line : main_.FDomLines()) {
    Text code;
    if (DomLineOblastCode(line, code)) codes.push_back(std::move(code));
  }
  LV1.AddItems(std::move(codes));
  LV1.SetViewStyle(TViewStyle::Icon);
  LV1.SetViewStyle(TViewStyle::List);
}

void TfmDomList::FormShow(TForm&) {
  long long n = 0;
  const bool number = TryTextToInt(main_.FormStorage1.StoredValue("CurrentBand"), n);
  SelectBand(number && n >= 1 && n <= 9 ? static_cast<int>(n) : FallbackBand());
}

void TfmDomList::SelectBand(int n) {
  if (auto* b = dynamic_cast<TRzBitBtn*>(FindComponent("RzBitBtn" + IntToText(n)))) b->SetDown(true);
  FCurrentBand = Text(BandText(n));
  // Every visible item is drawn again against the new band. While the whole log is re-scored
  // the repaint waits for the message loop, so it happens once, not once per row.
  if (main_.Recalculating()) LV1.Invalidate();
  else LV1.Repaint();
  main_.FormStorage1.SetStoredValue("CurrentBand", IntToText(n));
}

void TfmDomList::FormClose(TForm&, TCloseAction&) {
  Release();
  ForgetDomList(this);
}

void TfmDomList::RzBitBtn1Click(TRzBitBtn& sender) { SelectBand(sender.Tag); }

void TfmDomList::LV1CustomDrawItem(TListView& sender, const TListItem* item, bool& /*defaultDraw*/) {
  if (item == nullptr) return;
  const TMultiplierKeys& keys = main_.FOblastKeys();
  if (keys.Count() == 0) return;  // no keys yet: the list's own font
  // Marked only by the key of exactly this band and code: a band text that merely contains the
  // selected one ("114", " 14") is a band of its own.
  const bool worked = keys.ContainsExactly(FCurrentBand, item->Caption);
  sender.Canvas().Font.Color = worked ? clRed : clBlack;
  if (worked) sender.Canvas().Font.Bold = true;
}

void TfmDomList::Panel2Resize(TControl&) {
  const auto& children = Panel2.Controls();
  if (children.empty() || Panel2.Width() == 0) return;
  std::vector<TRzBitBtn*> buttons;
  for (TControl* c : children)
    if (auto* b = dynamic_cast<TRzBitBtn*>(c)) buttons.push_back(b);
  const int n = static_cast<int>(buttons.size());
  if (n == 0) return;
  const int w = Panel2.Width() / n;
  const int h = Panel2.Height() - 1;
  for (int k = 0; k < n; ++k) buttons[static_cast<size_t>(k)]->SetBounds(k * w, 0, w, h);
  try {
    buttons.back()->SetWidth(Panel2.Width() - n * w + w - 4);
  } catch (...) {
  }
}

}  // namespace vdx
