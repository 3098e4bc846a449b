// The statistics window's description: frame, components, properties and event bindings.
#include "widgets/application.h"
#include "ui/images.h"
#include "ui/layout.h"
#include "ui/main_form.h"

namespace vdx {

namespace {
using layout::ControlDesc;

const TFont kCourierBlue{"Courier", -13, clBlue, true};
// Red is the low byte: 253 + 255 * 256 + 206 * 65536 = 13565949.
constexpr TColor kGridYellow = 13565949;  // pale yellow, RGB 253, 255, 206
constexpr TColor kButtonGrey = 10329501;  // RGB 157, 157, 157

// StringGrid1 is the one row with enabled false: the grid only displays and takes no input.
const ControlDesc kControls[] = {
    {"Panel1", "", TAlign::Bottom, {0, 149, 328, 44}, "", clSilver, layout::kSansSerif11, 0, true, false, 0},
    {"StringGrid1", "", TAlign::None, {0, 0, 328, 149}, "", kGridYellow, layout::kSansSerif11, 0, false, false, 0},
    {"Label1", "Panel1", TAlign::None, {8, 0, 0, 16}, "", clSilver, kCourierBlue, 0, true, false, 0},
    {"RzBitBtn1",
     "Panel1",
     TAlign::None,
     {120, 18, 102, 25},
     "Recalc",
     kButtonGrey,
     layout::kSansSerif11,
     0,
     true,
     true,
     0},
    {"RzBitBtn2",
     "Panel1",
     TAlign::None,
     {224, 18, 102, 25},
     "UR Oblast",
     kButtonGrey,
     layout::kSansSerif11,
     0,
     true,
     true,
     1},
};
}  // namespace

// The constructor puts the caption prefix and " in " before the caption set here, so this has to
// run first.
void TfmMainForm::ApplyLayout() {
  SetCaption("Vondrel DX Contest");
  BorderStyle = TBorderStyle::Single;
  BorderIconMinimize = true;
  BorderIconMaximize = false;
  StayOnTop = true;
  Color = clBtnFace;
  Font = layout::kSansSerif11;
  // Only the position matters here, the size being passed back unchanged. The next call sizes the
  // inside of the frame: 193 high is the grid's 149 plus the panel's 44.
  SetBounds(1010, 173, Width(), Height());
  SetClientSize(328, 193);

  for (const ControlDesc& d : kControls) layout::ApplyControl(*this, d);
  Panel1.BevelOuter = false;

  // Must agree with GridColCount and GridRowCount, since WriteGridLabels and WriteTotals address
  // cells by those dimensions.
  StringGrid1.SetSize(5, 8);
  StringGrid1.DefaultColWidth = 64;
  StringGrid1.DefaultRowHeight = 17;
  StringGrid1.FixedCols = 0;
  StringGrid1.FixedRows = 0;

  ImageList1.Width = 16;
  ImageList1.Height = 16;
  // The order counts: the ImageIndex values below refer to it, 0 for the calculator and 1 for the
  // sheets.
  ImageList1.Images = {CalculatorImage(), GreenSheetsImage()};
  ActionList1.Images = &ImageList1;
  RecalcStatistic.Caption = "Recalc Statistic";
  RecalcStatistic.ActionList = &ActionList1;

  for (TRzBitBtn* b : {&RzBitBtn1, &RzBitBtn2}) {
    b->HotTrack = true;
    b->Images = &ImageList1;
  }
  RzBitBtn1.ImageIndex = 0;
  RzBitBtn2.ImageIndex = 1;

  FormStorage1.StorePosition = true;
  FormStorage1.StoreState = true;
  // 0 lies outside the band numbers 1 to 9, so while it stands the oblast window opens on
  // FallbackBand's choice. SelectBand replaces it with a real number.
  FormStorage1.SetStoredValue("CurrentBand", "0");
  FormStorage1.Attach(*this, "TfmMainForm");

  // Event bindings.
  OnShow = [this](TForm& f) { FormShow(f); };
  OnCloseQuery = [this](TForm& f, bool& can) { FormCloseQuery(f, can); };
  OnClose = [this](TForm& f, TCloseAction& a) { FormClose(f, a); };
  OnSysCommand = [this](TForm& f, unsigned cmd) { return WMSysCommand(f, cmd); };
  // FormShow comes in through the action's Execute, which runs this handler only while the action
  // is enabled.
  RecalcStatistic.OnExecute = [this](TComponent& s) { RecalcStatisticExecute(s); };
  StringGrid1.OnDrawCell = [this](TStringGrid& g, int c, int r, const TRect& rect, TCanvas& cv) {
    StringGrid1DrawCell(g, c, r, rect, cv);
  };
  // A rescore can raise, for instance at a column the log table lacks; RunHandler shows the error
  // and the window goes on.
  RzBitBtn1.OnClick = [this](TRzBitBtn& b) { Application.RunHandler([&] { RecalcStatisticExecute(b); }); };
  RzBitBtn2.OnClick = [this](TRzBitBtn& b) { Application.RunHandler([&] { btnOBL1Click(b); }); };
}

}  // namespace vdx
