// The oblast window's description: frame, components, properties and event bindings.
#include "widgets/application.h"
#include "ui/dom_list_form.h"
#include "ui/layout.h"

namespace vdx {

namespace {
using layout::ControlDesc;
// Copied from an inline variable defined earlier in this unit, so the source is initialised before
// kFont, and kFont before the table whose rows copy it.
const TFont kFont = layout::kSansSerif11;

// Child order of the band buttons on Panel2: "10" comes last, at the right end.
const ControlDesc kControls[] = {
    {"spl1", "", TAlign::Bottom, {0, 0, 327, 3}, "", clBtnFace, kFont, 0, true, false, 0},
    {"Panel2", "", TAlign::Top, {0, 0, 327, 18}, "", clBtnFace, kFont, 0, true, false, 0},
    {"LV1", "", TAlign::Client, {0, 18, 327, 100}, "", clWindow, kFont, 0, true, false, 0},
    {"RzBitBtn1", "Panel2", TAlign::None, {0, 0, 36, 17}, "1.8", clBtnFace, kFont, 1, true, false, 0},
    {"RzBitBtn2", "Panel2", TAlign::None, {36, 0, 36, 17}, "3.5", clBtnFace, kFont, 2, true, false, 0},
    {"RzBitBtn3", "Panel2", TAlign::None, {72, 0, 36, 17}, "7", clBtnFace, kFont, 3, true, false, 0},
    {"RzBitBtn5", "Panel2", TAlign::None, {108, 0, 36, 17}, "14", clBtnFace, kFont, 5, true, false, 0},
    {"RzBitBtn6", "Panel2", TAlign::None, {144, 0, 36, 17}, "18", clBtnFace, kFont, 6, true, false, 0},
    {"RzBitBtn7", "Panel2", TAlign::None, {180, 0, 36, 17}, "21", clBtnFace, kFont, 7, true, false, 0},
    {"RzBitBtn8", "Panel2", TAlign::None, {216, 0, 36, 17}, "24", clBtnFace, kFont, 8, true, false, 0},
    {"RzBitBtn9", "Panel2", TAlign::None, {252, 0, 36, 17}, "28", clBtnFace, kFont, 9, true, false, 0},
    {"RzBitBtn4", "Panel2", TAlign::None, {288, 0, 35, 17}, "10", clBtnFace, kFont, 4, true, false, 0},
};
}  // namespace

// Runs at the start of the constructor, before DoCreate, so the handlers and list properties are
// in place by the time FormCreate fills LV1.
void TfmDomList::ApplyLayout() {
  SetCaption("UR Oblast");
  BorderStyle = TBorderStyle::Sizeable;
  BorderIconMinimize = true;
  BorderIconMaximize = false;
  StayOnTop = true;
  Color = clBtnFace;
  Font = kFont;
  SetBounds(1020, 164, 339, 182);

  // Bindings first: Panel2 gets its first size while the description is applied.
  OnCreate = [this](TForm& f) { FormCreate(f); };
  OnShow = [this](TForm& f) { FormShow(f); };
  OnClose = [this](TForm& f, TCloseAction& a) { FormClose(f, a); };
  // The table places Panel2 before its buttons, so the first resize finds no children and
  // Panel2Resize returns at once. Later ones share out the width: at 327, nine buttons get 327 / 9
  // = 36 each and the last 327 - 324 + 36 - 4 = 35, as in the table.
  Panel2.OnResize = [this](TControl& c) { Panel2Resize(c); };
  LV1.OnCustomDrawItem = [this](TListView& lv, const TListItem* item, bool& dd) { LV1CustomDrawItem(lv, item, dd); };

  for (const ControlDesc& d : kControls) layout::ApplyControl(*this, d);
  Panel2.BevelOuter = false;
  spl1.VerticalResizeCursor = true;
  LV1.SortByCaption = true;
  LV1.FlatScrollBars = true;
  LV1.BorderNone = true;
  LV1.TabStop = false;

  for (TRzBitBtn* b :
       {&RzBitBtn1, &RzBitBtn2, &RzBitBtn3, &RzBitBtn4, &RzBitBtn5, &RzBitBtn6, &RzBitBtn7, &RzBitBtn8, &RzBitBtn9}) {
    // SelectBand only presses the new band's button; the shared group is what lets the previous
    // one come up.
    b->GroupIndex = 1;
    b->HotTrack = true;
    b->TabStop = false;
    // One handler serves all nine buttons, telling them apart by the Tag from the table, which
    // must equal the number in the button's name because SelectBand looks the button up by it.
    b->OnClick = [this](TRzBitBtn& s) { Application.RunHandler([&] { RzBitBtn1Click(s); }); };
  }
  // Comes after the loop, so the button is already in its group. FCurrentBand is not set here;
  // SelectBand does that when FormShow runs.
  RzBitBtn4.SetDown(true);
  RzBitBtn4.ShowDownPattern = false;
  RzBitBtn4.ShowFocusRect = false;

  FormStorage1.StorePosition = true;
  FormStorage1.StoreState = false;
  // This storage serves the window's placement. The selected band is kept in the main window's
  // FormStorage1, where the next oblast window finds it.
  FormStorage1.Attach(*this, "TfmDomList");
}

}  // namespace vdx
