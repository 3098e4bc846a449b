// The windows' logic on the components' state: headings, labels, cell drawing, band selection,
// marks, the band buttons' layout and the stored band.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "plugin_fixture.h"
#include "ui/dom_list_form.h"

namespace vdx::test {
namespace {

class Windows : public PluginTest {
 protected:
  // Call it before the list window opens. Binary mode keeps the line ends just as the test gives
  // them, and the temporary stream closes the file before the function returns.
  void WriteList(const std::string& text) {
    std::filesystem::create_directories(dir.Path() / "Plugins");
    std::ofstream(dir.Path() / "Plugins" / "Vondrel.DOM", std::ios::binary) << text;
  }
  // Goes through the main form's button as a user would, so Open() must have run first. The
  // reference is good only until the window is closed or released.
  TfmDomList& OpenList() {
    fmMainForm->RzBitBtn2.Click();
    EXPECT_NE(fmDomList, nullptr);
    return *fmDomList;
  }
  std::vector<std::string> Captions(TfmDomList& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.LV1.ItemCount(); ++i) out.push_back(l.LV1.Item(i).Caption);
    return out;
  }
  enum class Mark { Own, Black, RedBold };
  // Looks at the first item with this caption only, which is enough for duplicates as the mark
  // depends on the code. Own means the list's unchanged font, Black an unmarked code, RedBold a
  // marked one.
  Mark MarkOf(TfmDomList& l, const std::string& caption) {
    for (int i = 0; i < l.LV1.ItemCount(); ++i)
      if (l.LV1.Item(i).Caption == caption) {
        const TFont f = l.LV1.ItemDrawFont(i);
        if (f.Color == clRed && f.Bold) return Mark::RedBold;
        if (f.Color == clBlack && !f.Bold) return Mark::Black;
        // Neither of the two mark fonts, so it has to be the list's own font; some third style
        // fails here.
        EXPECT_EQ(f, l.LV1.Font) << caption;
        return Mark::Own;
      }
    ADD_FAILURE() << "no item " << caption;
    return Mark::Own;
  }
  // Joins the captions of all buttons that are down, so comparing with one caption also proves
  // that no second button is down: 14 and 21 together would give "1421".
  std::string DownButton(TfmDomList& l) {
    std::string down;
    for (TControl* c : l.Panel2.Controls())
      if (auto* b = dynamic_cast<TRzBitBtn*>(c); b != nullptr && b->Down()) down += b->Caption();
    return down;
  }
  // The stored text is the band's number, not its band text: 14 is stored as "5", 21 as "7" and 28
  // as "9".
  std::string StoredBand() { return fmMainForm->FormStorage1.StoredValue("CurrentBand"); }
};

TEST_F(Windows, StatisticsWindowLayoutHeadingsAndLabels) {
  TfmMainForm& f = Open();
  EXPECT_EQ(f.ClientWidth(), 328);
  EXPECT_EQ(f.ClientHeight(), 193);
  EXPECT_TRUE(f.StayOnTop);
  EXPECT_EQ(f.BorderStyle, TBorderStyle::Single);
  EXPECT_FALSE(f.BorderIconMaximize);
  // The grid's 149 pixels and the panel's 44 add up to the client height of 193.
  EXPECT_EQ(f.Panel1.BoundsRect(), (TRect{0, 149, 328, 193}));
  EXPECT_EQ(f.StringGrid1.BoundsRect(), (TRect{0, 0, 328, 149}));
  EXPECT_FALSE(f.StringGrid1.Enabled());
  EXPECT_EQ(f.StringGrid1.Color, 13565949u);
  EXPECT_EQ(f.RzBitBtn1.Caption(), "Recalc");
  EXPECT_EQ(f.RzBitBtn2.Caption(), "UR Oblast");
  EXPECT_EQ(f.RzBitBtn1.BoundsRect(), (TRect{120, 18, 222, 43}));
  EXPECT_EQ(f.RzBitBtn2.BoundsRect(), (TRect{224, 18, 326, 43}));
  const char* headers[] = {"Band", "QSOs", "Points", "UR Oblast", "DXCC"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(f.StringGrid1.Cell(c, 0), headers[c]);
  const char* labels[] = {"", "160", "80", "40", "20", "15", "10", "Total"};
  // Cell takes the column first, then the row. Row 0 holds the headings, so the first label is
  // only a placeholder.
  for (int r = 1; r < 8; ++r) EXPECT_EQ(f.StringGrid1.Cell(0, r), labels[r]);
  for (int c = 1; c < 5; ++c) EXPECT_EQ(f.StringGrid1.Cell(c, 7), "0");
  EXPECT_EQ(f.Label1.Caption(), "Score: 0*(0+0)=0");
  EXPECT_EQ(f.RecalcStatistic.Caption, "Recalc Statistic");
}

TEST_F(Windows, CellTextIsCentredAcrossAtTheTopEdge) {
  TfmMainForm& f = Open();
  for (const auto& [col, row] : {std::pair{0, 0}, {3, 0}, {2, 5}, {1, 1}}) {
    TCanvas canvas;
    f.StringGrid1.DrawCell(canvas, col, row);
    const TRect r = f.StringGrid1.CellRect(col, row);
    const std::string& text = f.StringGrid1.Cell(col, row);
    // Drawing operations before the last two are allowed; only the closing fill and text are
    // checked.
    ASSERT_GE(canvas.Ops().size(), 2u);
    const auto& last = canvas.Ops().back();
    const auto& fill = canvas.Ops()[canvas.Ops().size() - 2];
    EXPECT_EQ(fill.kind, TCanvas::Op::Fill);
    EXPECT_EQ(fill.rect, r);  // the handler wipes out the default drawing
    EXPECT_EQ(last.kind, TCanvas::Op::Text);
    EXPECT_EQ(last.text, text);
    EXPECT_EQ(last.y, r.Top);
    // The two halves are rounded down separately, which can differ by a pixel from halving the
    // difference: a cell 64 wide with a text 21 wide gives 32 - 10 = 22, not 43 / 2 = 21.
    EXPECT_EQ(last.x, r.Left + (r.Right - r.Left) / 2 - canvas.TextWidth(text) / 2) << col << "," << row;
  }
}

TEST_F(Windows, OblastListFromTheListFileSortedWithDuplicatesAndEmptyCodes) {
  WriteList("AA=UR07 x\r\nBB=UR05\r\nNOLINE\r\nCC= UR05\r\nDD=\r\nEE=UR05\r\n");
  Open();
  TfmDomList& l = OpenList();
  // Four characters are taken after the "=" and then trimmed: "UR07 x" gives "UR07", " UR05" gives
  // " UR0" and so "UR0", and "DD=" gives an empty code. The line without "=" adds no item, so six
  // lines make five.
  EXPECT_EQ(Captions(l), (std::vector<std::string>{"", "UR0", "UR05", "UR05", "UR07"}));
  EXPECT_EQ(l.Caption(), "UR Oblast");
  EXPECT_EQ(l.LV1.ViewStyle(), TViewStyle::List);
  EXPECT_TRUE(l.LV1.DoubleBuffered);
}

TEST_F(Windows, OblastListOfALongListFileHoldsEveryCodeInOrder) {
  // Codes in scrambled order, repeated, with case and blanks that the order or the trim sees.
  std::string text;
  std::vector<std::string> codes;
  for (int i = 0; i < 20000; ++i) {
    // The unsigned product wraps around, which is well defined, and the remainder lies in 0 to
    // 7918, so 20000 lines must repeat values.
    const unsigned k = static_cast<unsigned>(i) * 2654435761u % 7919u;
    std::string code = (k % 3 == 0 ? "r" : "R") + std::to_string(k % 1000);
    text += "N" + std::to_string(i) + "=" + (k % 5 == 0 ? " " : "") + code + "\r\n";
    // A leading blank uses up one of the four characters taken: for k = 125 the line holds "
    // R125", of which " R12" is cut out and trimmed to "R12". Shorter codes stay whole.
    codes.push_back(code.substr(0, k % 5 == 0 ? 3 : 4));
  }
  WriteList(text);
  Open();
  TfmDomList& l = OpenList();
  // Every code once per line, in the locale's order.
  std::sort(codes.begin(), codes.end(),
            [](const std::string& a, const std::string& b) { return CompareLocaleWithCase(a, b) < 0; });
  EXPECT_EQ(Captions(l), codes);
}

TEST_F(Windows, MarksFollowTheSelectedBand) {
  WriteList("A=UR05\r\nB=UR07\r\nC=UR09\r\nD= UR05\r\nE=\r\n");
  Open();
  TfmDomList& l = OpenList();
  for (const char* c : {"UR05", "UR07", "UR0", ""}) EXPECT_EQ(MarkOf(l, c), Mark::Own) << c;  // no keys yet
  Add({"UT1AA", "14", "CW", "UR", "EU", "599 UR05"});
  Add({"UT2AA", "21", "CW", "UR", "EU", "599 UR07"});
  // Band number 5 is "14", where only UR05 was worked; UR07 belongs to 21, which is number 7.
  l.SelectBand(5);
  EXPECT_EQ(MarkOf(l, "UR05"), Mark::RedBold);
  EXPECT_EQ(MarkOf(l, "UR07"), Mark::Black);
  EXPECT_EQ(MarkOf(l, "UR0"), Mark::Black);  // never marked: every key has a bar after two digits
  EXPECT_EQ(MarkOf(l, ""), Mark::Black);
  l.SelectBand(7);
  EXPECT_EQ(MarkOf(l, "UR05"), Mark::Black);
  EXPECT_EQ(MarkOf(l, "UR07"), Mark::RedBold);
  // Nothing was worked on this band, yet the codes are drawn black and not in the list's own font,
  // because keys now exist.
  l.SelectBand(1);
  EXPECT_EQ(MarkOf(l, "UR05"), Mark::Black);
  EXPECT_EQ(MarkOf(l, "UR07"), Mark::Black);
}

TEST_F(Windows, OnlyTheKeyOfExactlyTheSelectedBandMarks) {
  WriteList("A=UR05\r\nB=UR07\r\nC=UR09\r\nD=UR11\r\nE=UR13\r\n");
  Open();
  TfmDomList& l = OpenList();
  // Band texts that hold a band text of the table inside them are bands of their own.
  Add({"UT1AA", "114", "CW", "UR", "EU", "599 UR05"});
  Add({"UT2AA", "x14", "CW", "UR", "EU", "599 UR07"});
  Add({"UT3AA", " 14", "CW", "UR", "EU", "599 UR11"});
  Add({"UT4AA", "0.137", "CW", "UR", "EU", "599 UR09"});
  Add({"UT5AA", "14", "CW", "UR", "EU", "599 UR13"});
  EXPECT_EQ(fmMainForm->StringGrid1.Cell(3, 4), "1");  // the 20 m row counts only band "14"
  EXPECT_EQ(fmMainForm->StringGrid1.Cell(3, 3), "");
  const struct {
    int band;
    // An empty string equals none of the five codes, so such a case expects all of them black.
    const char* redBold;  // the one code marked; every other is black
  } cases[] = {{5, "UR13"}, {3, ""}, {1, ""}, {4, ""}};
  for (const auto& c : cases) {
    l.SelectBand(c.band);
    for (const char* code : {"UR05", "UR07", "UR09", "UR11", "UR13"})
      EXPECT_EQ(MarkOf(l, code), std::string(code) == c.redBold ? Mark::RedBold : Mark::Black)
          << code << " on band " << c.band;
  }
}

TEST_F(Windows, CountedQsosMoveTheOblastWindowDuplicatesAndPreviewsDoNot) {
  WriteList("A=UR05\r\n");
  Open();
  TfmDomList& l = OpenList();
  Add({"UT1AA", "14", "CW", "UR", "EU", "599 UR05"});
  EXPECT_EQ(DownButton(l), "14");
  EXPECT_EQ(l.CurrentBand(), "14");
  EXPECT_EQ(StoredBand(), "5");
  EXPECT_EQ(MarkOf(l, "UR05"), Mark::RedBold);
  Add({"UT1AA", "14", "CW", "UR", "EU", "599 UR05"});  // duplicate
  // Scoring alone counts nothing, so the window stays on 14 although this QSO is on 21.
  Score({"DL1AA", "21", "CW", "DL", "EU", ""});        // preview
  EXPECT_EQ(DownButton(l), "14");
  // Blanks are ignored when the button is chosen, unlike in the statistics and marks, where " 14"
  // is a band apart from "14".
  Add({"DL1AA", " 21 ", "CW", "DL", "EU", ""});  // blanks around a band text
  EXPECT_EQ(DownButton(l), "21");
  // A band without a button, or an empty one, leaves both the pressed button and the stored number
  // as they were.
  Add({"DL2AA", "50", "CW", "DL", "EU", ""});  // not a band of the table
  Add({"DL3AA", "", "CW", "DL", "EU", ""});
  EXPECT_EQ(DownButton(l), "21");
  EXPECT_EQ(StoredBand(), "7");
}

TEST_F(Windows, BandButtonsAreGroupedAndTheTenButtonComesLast) {
  Open();
  TfmDomList& l = OpenList();
  std::string order;
  for (TControl* c : l.Panel2.Controls()) order += c->Caption() + " ";
  // The order of the controls is also their order from left to right. It differs from the band
  // numbers: 28 stands eighth but is stored as 9.
  EXPECT_EQ(order, "1.8 3.5 7 14 18 21 24 28 10 ");
  l.RzBitBtn3.Click();
  EXPECT_EQ(DownButton(l), "7");
  EXPECT_EQ(StoredBand(), "3");
  l.RzBitBtn3.Click();  // pressing the button that is down again stores the same number
  EXPECT_EQ(DownButton(l), "7");
  EXPECT_EQ(StoredBand(), "3");
  EXPECT_FALSE(l.RzBitBtn4.ShowDownPattern);
  EXPECT_TRUE(l.RzBitBtn5.ShowDownPattern);
}

TEST_F(Windows, PanelResizeLaysTheButtonsOut) {
  Open();
  TfmDomList& l = OpenList();
  // Each button gets a ninth of the width, rounded down, and the last one what remains less 4: for
  // 327 that is 36, then 327 - 8 * 36 - 4 = 35; for 90 it is 10, then 6.
  const struct { int width, w, lastWidth; } cases[] = {{327, 36, 35}, {400, 44, 44}, {90, 10, 6}};
  for (const auto& c : cases) {
    // The panel follows the window's width.
    l.SetBounds(l.Left(), l.Top(), c.width + l.Width() - l.ClientWidth(), l.Height());
    // The width set above is the outer one, client width plus frame; the expected numbers hold
    // only if the panel really got c.width.
    ASSERT_EQ(l.Panel2.Width(), c.width);
    int k = 0;
    for (TControl* ctl : l.Panel2.Controls()) {
      EXPECT_EQ(ctl->Left(), k * c.w) << c.width;
      EXPECT_EQ(ctl->Top(), 0);
      EXPECT_EQ(ctl->Height(), 17);
      EXPECT_EQ(ctl->Width(), k == 8 ? c.lastWidth : c.w) << c.width << " button " << k;
      ++k;
    }
  }
}

TEST_F(Windows, StoredBandOpensTheWindowOnItAndOddValuesFallBack) {
  WriteList("A=UR07\r\n");
  Open();
  Add({"UT1AA", "21", "CW", "UR", "EU", "599 UR07"});
  const struct {
    const char* stored;
    const char* down;
  } cases[] = {{"7", "21"}, {"1", "1.8"}, {"0", "21"}, {"abc", "21"}, {"12", "21"}, {"", "21"}};
  // "0" and "12" are outside the band numbers, "abc" and "" are no numbers; these open on 21, the
  // band of the QSO added above. "1" shows that a valid number wins over that band, and the "0"
  // after it that the previous window's band is not kept.
  for (const auto& c : cases) {
    // Has to be set before the window opens, and anew for each case, since selecting a band
    // overwrites it.
    fmMainForm->FormStorage1.SetStoredValue("CurrentBand", c.stored);
    TfmDomList& l = OpenList();
    EXPECT_EQ(DownButton(l), c.down) << "stored '" << c.stored << "'";
    // UR07 was worked on 21 only, so its mark is expected just there.
    if (std::string(c.down) == "21") {
      EXPECT_EQ(MarkOf(l, "UR07"), Mark::RedBold);
    }
    l.Close();  // the user closes it: released, and the button opens a new one
    // The global pointer is already null before the messages are processed, so the next click
    // makes a new window.
    EXPECT_EQ(fmDomList, nullptr);
    Application.ProcessMessages();
  }
}

TEST_F(Windows, CurrentBandAndPlacementSurviveANewWindow) {
  Open();
  TfmDomList& l = OpenList();
  l.RzBitBtn9.Click();
  l.SetBounds(200, 150, 400, 250);
  l.Close();
  Application.ProcessMessages();
  fmMainForm->SetBounds(300, 100, fmMainForm->Width(), fmMainForm->Height());
  Release();
  Application.ProcessMessages();  // destruction saves the placement and "CurrentBand"
  TfmMainForm& again = Open();
  EXPECT_EQ(again.FormStorage1.StoredValue("CurrentBand"), "9");
  EXPECT_EQ(again.Left(), 300);
  EXPECT_EQ(again.Top(), 100);
  EXPECT_EQ(again.ClientWidth(), 328);  // a fixed-size window keeps its size
  TfmDomList& l2 = OpenList();
  EXPECT_EQ(DownButton(l2), "28");
  // TRect holds the edges, not the size: 200 + 400 = 600 and 150 + 250 = 400.
  EXPECT_EQ(l2.BoundsRect(), (TRect{200, 150, 600, 400}));
}

TEST_F(Windows, StoredPlacementOutsideAnyScreenKeepsTheDesignedOne) {
  // What the registry holds from an earlier run may be any text: a number no screen has, or no
  // number at all, leaves that value as designed; values on a screen are taken.
  const struct {
    // Each value falls back on its own. The designed window is at 1020, 164 and measures 339 by
    // 182, so a bad left with a good top gives 1020 beside the stored top. In the last case the
    // negative left is taken as it is.
    const char *left, *top, *width, *height;
    TRect expected;
  } cases[] = {
      {"2147483647", "164", "339", "182", {1020, 164, 1359, 346}},
      {"200", "-2147483648", "339", "182", {200, 164, 539, 346}},
      {"99999999999", "150", "400", "250", {1020, 150, 1420, 400}},
      {"200", "150", "2147483647", "2147483647", {200, 150, 539, 332}},
      {"200", "150", "-2147483648", "x", {200, 150, 539, 332}},
      {"-100", "32000", "500", "300", {-100, 32000, 400, 32300}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.left) + " " + c.top + " " + c.width + " " + c.height);
    const Text key = "Software\\host";
    // Written straight to the settings before the windows exist, as an earlier run would have left
    // them.
    detail::WriteSettings(key, "TfmDomList",
                          {{"Left", c.left}, {"Top", c.top}, {"Width", c.width}, {"Height", c.height}});
    Open();
    EXPECT_EQ(OpenList().BoundsRect(), c.expected);
    // Destruction saves the placement, so it must be over before the next case writes its values,
    // or it could overwrite them.
    Release();
    Application.ProcessMessages();
  }
}

TEST_F(Windows, ABandIsStoredWhenSelectedWhileTheWindowsLive) {
  WriteList("A=UR05\r\n");
  db = std::make_unique<LogDb>(dir.File("log.db"));
  db->Exec(
      "INSERT INTO \"Log\" VALUES(1,'UT1AA','1.8','CW','599 UR05','UR','UT1','EU','16');\n"
      "INSERT INTO \"Log\" VALUES(2,'UT2AA','14','CW','599 UR07','UR','UT2','EU','16');");
  Open();
  TfmDomList& l = OpenList();
  // Reads the settings themselves rather than asking the form, which shows that the number was
  // written while the windows were still open.
  auto stored = [&] {
    return detail::ReadSetting(fmMainForm->FormStorage1.KeyPath(), "TfmMainForm", "CurrentBand").value_or("none");
  };
  l.RzBitBtn9.Click();
  EXPECT_EQ(stored(), "9");
  Add({"DL1AA", "3.5", "CW", "DL", "EU", ""});  // the window follows the QSO's band
  EXPECT_EQ(stored(), "2");
  // The last row in the log is on 14, so the window leaves 3.5 and number 5 is stored.
  fmMainForm->RzBitBtn1.Click();  // a re-score ends on the band of the last row read
  EXPECT_EQ(DownButton(l), "14");
  EXPECT_EQ(stored(), "5");
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(Windows, RecalculationMovesAnOpenOblastWindowAndRestoresTheBand) {
  WriteList("A=UR05\r\nB=UR07\r\n");
  db = std::make_unique<LogDb>(dir.File("log.db"));
  Open();
  TfmDomList& l = OpenList();
  db->Exec(
      "INSERT INTO \"Log\" VALUES(1,'UT1AA','14','CW','599 UR05','UR','UT1','EU','16');\n"
      "INSERT INTO \"Log\" VALUES(2,'UT2AA','21','CW','599 UR07','UR','UT2','EU','16');");
  data.Band.Set("7");
  Add({"ZZ1ZZ", "7", "CW", "DL", "EU", ""});
  EXPECT_EQ(DownButton(l), "7");
  // The log's rows are on 14 and then 21, so the window ends on 21, whatever band was current
  // before.
  fmMainForm->RecalcStatisticExecute(*fmMainForm);
  EXPECT_EQ(DownButton(l), "21");  // the band of the last counted row
  // This "7" is the number of band 21, while the "7" checked in ModuleCopy is the band text set
  // before the recalculation; the two agree only by chance.
  EXPECT_EQ(StoredBand(), "7");
  EXPECT_EQ(vdx::ModuleCopy.Band.Get(), "7");  // restored, not passed on to the window
  EXPECT_EQ(MarkOf(l, "UR07"), Mark::RedBold);
  fmMainForm->RecalcStatisticExecute(*fmMainForm);  // first switches to the restored band
  EXPECT_EQ(DownButton(l), "21");
}

}  // namespace
}  // namespace vdx::test
