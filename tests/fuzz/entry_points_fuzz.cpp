// The six entry points driven as a hostile host would: whole records and arbitrary bytes in every
// slot, interleaved with releases, message pumps, new runs, recalculations, re-entrant calls from
// inside the plug-in's own pumps and the oblast window. After every call the answers and the
// figures must hold together:
//  - _AddQSO and _GetScore answer 0 with no window, otherwise -1, 1, 2, 5 or 10: -1 exactly when
//    the register holds the callsign, band and mode, else the points as the rules give them;
//  - _Run answers the handle of the window the entry points reach when it returns, or 0;
//  - _GetScore changes no figure; _AddQSO, _GetScore and _GrabNumber leave the module copy equal
//    to the record, and _Run on a kept window copies nothing;
//  - _GrabNumber answers the value of the first list line for the main prefix, or writes nothing
//    with no window;
//  - a recalculation that ends without an error read the one table there is, restores Band, and
//    two in a row give the same figures;
//  - the counters agree with the register and the key lists (each band's counters with its own
//    keys, no two keys alike), and after every _AddQSO and every recalculation that ended without
//    an error the grid's cells and the score line agree with the statistics (totals recomputed
//    here);
//  - the oblast window draws an item red bold exactly when a key holds its band and code, follows
//    the band of each counted QSO, and a band button selects its band.
#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <string>
#include <vector>

#include "fuzz_log.h"
#include "fuzz_support.h"
#include "host/module_copy.h"
#include "widgets/application.h"
#include "base/files.h"
#include "widgets/formstorage.h"
#include "plugin/exports.h"
#include "scoring/band_table.h"
#include "ui/dom_list_form.h"
#include "ui/main_form.h"
#include "ui/window_refs.h"

using namespace vdx;
using vdx::fuzz::Bytes;

namespace {

fuzz::FuzzLog* gLog = nullptr;
// Calls posted to the message queue and not yet run: while there are none, no pump runs a host
// call, so what a call leaves in the module copy is its own doing.
int gPending = 0;

bool SameBytes(const TContestData& a, const TContestData& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TContestData BaseRecord() {
  TContestData d{};
  d.Connection = gLog->Handle();
  d.TableName.Set("Log");
  d.OwnDxccPrefix.Set("UR");
  d.OwnContinent.Set("EU");
  d.CaptionPrefix.Set("UT0ZZ");
  d.CallSign.Set("DL1ZZZ");
  d.Band.Set("14");
  d.Mode.Set("CW");
  d.DxccPrefix.Set("DL");
  d.Continent.Set("EU");
  d.ReportReceived.Set("599 001");
  return d;
}

// The record's regions a patch may overwrite: every short string and the unused bytes, never the
// connection handle (the host guarantees a live one).
struct Region {
  size_t offset, size;
};
std::vector<Region> Regions() {
  std::vector<Region> r;
  const size_t unused = sizeof(TContestData::Unused4);
  r.push_back({offsetof(TContestData, Unused4), unused});
  r.push_back({offsetof(TContestData, TableName), 256});
  r.push_back({offsetof(TContestData, CallSign), 256});
  r.push_back({offsetof(TContestData, Unused524), 16});
  for (size_t k = 0; k < 21; ++k) r.push_back({offsetof(TContestData, Band) + 256 * k, 256});
  return r;
}

void SetConnection(TContestData& d) { d.Connection = gLog->Handle(); }

std::string Decimal(long long v) { return std::to_string(v); }

// Every figure of the window, to compare before and after a call that must change nothing.
struct Figures {
  std::vector<std::string> cells;
  std::string scoreLine;
  int qsos = 0, oblastKeys = 0, dxccKeys = 0;
  std::vector<std::string> bands;
  bool operator==(const Figures&) const = default;
};
Figures Snapshot(const TfmMainForm& f) {
  Figures s;
  for (int c = 0; c < f.StringGrid1.ColCount(); ++c)
    for (int r = 0; r < f.StringGrid1.RowCount(); ++r) s.cells.push_back(f.StringGrid1.Cell(c, r));
  s.scoreLine = f.Label1.Caption();
  s.qsos = f.FQsoList().Count();
  s.oblastKeys = f.FOblastKeys().Count();
  s.dxccKeys = f.FDxccKeys().Count();
  for (const TStatistic& st : f.FStatistics().Items()) s.bands.push_back(st.Band);
  return s;
}

std::string Folded(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// A key is appended exactly when a band's counter grows, with that band's text: so the keys of a
// band text number its counter. No two keys are equal ignoring case, whatever bytes they hold.
void CheckKeys(const TfmMainForm& f, const TMultiplierKeys& keys, std::int32_t TStatistic::*counter, const char* kind) {
  std::unordered_set<std::string> folded;
  std::unordered_map<std::string, int> perBand;
  for (const TMultiplierKey& k : keys.Items()) {
    const std::string pair = std::to_string(k.Band.size()) + ":" + Folded(k.Band) + Folded(k.Value);
    FUZZ_CHECK(folded.insert(pair).second, "two %s keys '%s'", kind, k.Joined().c_str());
    ++perBand[k.Band];
  }
  for (const TStatistic& s : f.FStatistics().Items()) {
    const auto it = perBand.find(s.Band);
    const int n = it == perBand.end() ? 0 : it->second;
    FUZZ_CHECK(n == s.*counter, "band '%s' counts %d %s multipliers and has %d keys", s.Band.c_str(), s.*counter, kind,
               n);
  }
}

// The counters only ever grow with a registered QSO and a new key, so their sums are the sizes
// of the register and the key lists.
void CheckCounters(const TfmMainForm& f) {
  long long q = 0, o = 0, d = 0;
  for (const TStatistic& s : f.FStatistics().Items()) {
    FUZZ_CHECK(s.QsoCount > 0 && s.Points >= s.QsoCount && s.Points <= 10LL * s.QsoCount,
               "band '%s': %d QSOs, %d points", s.Band.c_str(), s.QsoCount, s.Points);
    q += s.QsoCount;
    o += s.OblastCount;
    d += s.DxccCount;
  }
  FUZZ_CHECK(q == f.FQsoList().Count(), "statistics count %lld QSOs, the register holds %d", q, f.FQsoList().Count());
  FUZZ_CHECK(o == f.FOblastKeys().Count(), "statistics count %lld oblasts, %d keys", o, f.FOblastKeys().Count());
  FUZZ_CHECK(d == f.FDxccKeys().Count(), "statistics count %lld DXCC, %d keys", d, f.FDxccKeys().Count());
}

// Besides the sums, each band's counters against its own keys, after the calls that add keys.
void CheckContest(const TfmMainForm& f) {
  CheckCounters(f);
  CheckKeys(f, f.FOblastKeys(), &TStatistic::OblastCount, "oblast");
  CheckKeys(f, f.FDxccKeys(), &TStatistic::DxccCount, "DXCC");
  std::unordered_set<std::string> bands;
  for (const TStatistic& s : f.FStatistics().Items())
    FUZZ_CHECK(bands.insert(s.Band).second, "two statistics of band '%s'", s.Band.c_str());
}

// The grid and the score line as the statistics give them.
void CheckScoreLine(const TfmMainForm& f) {
  long long q = 0, p = 0, o = 0, d = 0;
  for (const TStatistic& s : f.FStatistics().Items()) {
    q += s.QsoCount;
    p += s.Points;
    o += s.OblastCount;
    d += s.DxccCount;
    for (const BandInfo& b : BandTable) {
      if (b.GridRow == 0 || s.Band != b.Text) continue;
      const long long own[] = {s.QsoCount, s.Points, s.OblastCount, s.DxccCount};
      for (int c = 1; c <= 4; ++c)
        FUZZ_CHECK(f.StringGrid1.Cell(c, b.GridRow) == Decimal(own[c - 1]), "row %d column %d shows '%s'", b.GridRow, c,
                   f.StringGrid1.Cell(c, b.GridRow).c_str());
    }
  }
  const long long totals[] = {q, p, o, d};
  for (int c = 1; c <= 4; ++c)
    FUZZ_CHECK(f.StringGrid1.Cell(c, TotalRow) == Decimal(totals[c - 1]), "total column %d shows '%s', not %lld", c,
               f.StringGrid1.Cell(c, TotalRow).c_str(), totals[c - 1]);
  const std::string expected =
      "Score: " + Decimal(p) + "*(" + Decimal(o) + "+" + Decimal(d) + ")=" + Decimal(p * (o + d));
  FUZZ_CHECK(f.Label1.Caption() == expected, "score line '%s', the statistics give '%s'", f.Label1.Caption().c_str(),
             expected.c_str());
}

void CheckWindow() {
  if (fmMainForm != nullptr) CheckCounters(*fmMainForm);
}

// The contest's rules, written out here once more: what the window's answer for a record must be.
std::string Upper(std::string_view s) { return Folded(s); }
std::string UpperTrimmed(std::string_view s) {
  std::string u = Upper(s);
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!u.empty() && blank(u.back())) u.pop_back();
  size_t b = 0;
  while (b < u.size() && blank(u[b])) ++b;
  return u.substr(b);
}
bool IsUrStation(const std::string& prefix) {
  return std::string_view(":UR:").find(":" + prefix + ":") != std::string_view::npos;
}
int ExpectedPoints(const TContestData& d) {
  const std::string own = UpperTrimmed(d.OwnDxccPrefix.View()), worked = UpperTrimmed(d.DxccPrefix.View());
  const bool sameContinent = Upper(d.OwnContinent.View()) == Upper(d.Continent.View());
  if (IsUrStation(own)) return IsUrStation(worked) ? 1 : sameContinent ? 2 : 5;
  if (IsUrStation(worked)) return 10;
  if (own == worked) return 1;
  return sameContinent ? 2 : 5;
}
// -1 when the register holds the record's callsign, band and mode (a plain walk over all of it),
// else the points.
int ExpectedAnswer(const TfmMainForm& f, const TContestData& d) {
  for (const TQSO& q : f.FQsoList().Entries())
    if (q.CallSign == d.CallSign.View() && q.Band == d.Band.View() && q.Mode == d.Mode.View()) return -1;
  return ExpectedPoints(d);
}

bool Answer(std::int32_t r, bool hadWindow) {
  if (!hadWindow) return r == 0;
  return r == -1 || r == 1 || r == 2 || r == 5 || r == 10;
}

// The band an open oblast window shows after a counted QSO: the QSO's band when, trimmed, it is
// one of the nine band texts; otherwise the one it showed.
std::string FollowedBand(const TContestData& d, const std::string& shown) {
  static const char* const kBands[] = {"1.8", "3.5", "7", "10", "14", "18", "21", "24", "28"};
  const std::string band = UpperTrimmed(d.Band.View());
  for (const char* b : kBands)
    if (band == b) return band;
  return shown;
}

void DoAdd(const TContestData& d) {
  const bool had = fmMainForm != nullptr;
  const int expected = had ? ExpectedAnswer(*fmMainForm, d) : 0;
  const TfmDomList* list = fmDomList;
  const std::string shown = list != nullptr ? list->CurrentBand() : "";
  const std::int32_t r = AddQSO(&d);
  FUZZ_CHECK(Answer(r, had) && r == expected, "_AddQSO answered %d, not %d (window: %d)", r, expected, had);
  FUZZ_CHECK(SameBytes(ModuleCopy, d), "_AddQSO left the module copy unlike the record");
  if (list != nullptr && fmDomList == list) {
    const std::string band = r > 0 ? FollowedBand(d, shown) : shown;
    FUZZ_CHECK(list->CurrentBand() == band, "after _AddQSO (%d) of band '%s' the oblast window shows '%s', not '%s'", r,
               d.Band.Get().c_str(), list->CurrentBand().c_str(), band.c_str());
  }
  if (fmMainForm != nullptr) {
    if (r > 0) CheckContest(*fmMainForm);
    CheckScoreLine(*fmMainForm);
  }
}

void DoScore(const TContestData& d) {
  TfmMainForm* f = fmMainForm;
  const std::optional<Figures> before = f ? std::optional(Snapshot(*f)) : std::nullopt;
  const int expected = f != nullptr ? ExpectedAnswer(*f, d) : 0;
  const std::int32_t r = GetScore(&d);
  FUZZ_CHECK(r == expected, "_GetScore answered %d, not %d", r, expected);
  FUZZ_CHECK(SameBytes(ModuleCopy, d), "_GetScore left the module copy unlike the record");
  FUZZ_CHECK(Answer(r, f != nullptr), "_GetScore answered %d (window: %d)", r, f != nullptr);
  if (f != nullptr && fmMainForm == f) FUZZ_CHECK(Snapshot(*f) == *before, "_GetScore changed the figures");
}

void DoGrab(const TContestData& d) {
  ShortString answer;
  std::memset(&answer, 0xA5, sizeof answer);
  const bool had = fmMainForm != nullptr;
  GrabNumber(&d, &answer);
  if (!had) {
    for (size_t i = 0; i < sizeof answer; ++i)
      FUZZ_CHECK(reinterpret_cast<const std::uint8_t*>(&answer)[i] == 0xA5, "_GrabNumber wrote with no window");
    return;
  }
  FUZZ_CHECK(SameBytes(ModuleCopy, d), "_GrabNumber left the module copy unlike the record");
  if (fmMainForm == nullptr) return;
  // The value of the first line whose name is the main prefix, letter case aside (the native
  // locale folds a to z only), cut to 255 bytes; bytes after it left alone.
  std::string expected;
  const std::string key = Folded(d.MainPrefix.View());
  for (const Text& line : fmMainForm->FDomLines()) {
    const size_t eq = line.find('=');
    if (eq != Text::npos && Folded(std::string_view(line).substr(0, eq)) == key) {
      expected = line.substr(eq + 1, 255);
      break;
    }
  }
  FUZZ_CHECK(answer.View() == expected, "_GrabNumber answered '%s' for '%s', the list gives '%s'", answer.Get().c_str(),
             d.MainPrefix.Get().c_str(), expected.c_str());
  const auto* raw = reinterpret_cast<const std::uint8_t*>(&answer);
  for (size_t i = 1 + expected.size(); i < sizeof answer; ++i)
    FUZZ_CHECK(raw[i] == 0xA5, "_GrabNumber wrote byte %zu after its answer", i);
}

void DoRun(const TContestData& d) {
  TfmMainForm* before = fmMainForm;
  const TContestData copy = ModuleCopy;
  const int pending = gPending;
  const std::uintptr_t h = ::Run(0, &d);
  const std::uintptr_t kept = fmMainForm != nullptr ? fmMainForm->WindowHandle() : 0;
  FUZZ_CHECK(h == kept, "_Run answered %#zx, the entry points reach %#zx", static_cast<size_t>(h),
             static_cast<size_t>(kept));
  if (before != nullptr && pending == 0)
    FUZZ_CHECK(fmMainForm == before && SameBytes(ModuleCopy, copy), "_Run on a kept window changed the module copy");
  CheckWindow();
}

// A recalculation, or two in a row: with nothing between them they give the same figures. One that
// ends without an error leaves Band as it found it.
void DoRecalc(bool twice = false) {
  if (fmMainForm == nullptr) return;
  const size_t errors = Application.ShownErrors().size();
  const ShortString band = ModuleCopy.Band;
  const bool alone = gPending == 0 && !fmMainForm->Recalculating();
  fmMainForm->RzBitBtn1.Click();
  if (fmMainForm == nullptr) return;
  CheckContest(*fmMainForm);
  if (Application.ShownErrors().size() != errors || fmMainForm->Recalculating()) return;
  CheckScoreLine(*fmMainForm);
  if (!alone) return;
  // The log database holds one table, "Log": a run that read a table read that one, whatever
  // bytes the record's table name held, so the name is "Log" under the locale's case-blind rule
  // (which ignores NUL bytes and soft hyphens as Windows does).
  FUZZ_CHECK(SameLocaleIgnoringCase(ModuleCopy.TableName.View(), "Log"), "a recalculation read a table named '%s'",
             ModuleCopy.TableName.Get().c_str());
  FUZZ_CHECK(ModuleCopy.Band.View() == band.View(), "a recalculation left Band '%s', not '%s'",
             ModuleCopy.Band.Get().c_str(), band.Get().c_str());
  if (!twice) return;
  const Figures first = Snapshot(*fmMainForm);
  fmMainForm->RzBitBtn1.Click();
  FUZZ_CHECK(fmMainForm != nullptr && Application.ShownErrors().size() == errors, "a second recalculation failed");
  FUZZ_CHECK(Snapshot(*fmMainForm) == first, "two recalculations in a row gave different figures");
}

// Every item drawn as the statistics window that owns the oblast window gives it: in red bold
// when a key holds exactly the selected band and the item's code, else black; in the list's own
// font while there are no keys.
void DrawOblastItems() {
  if (fmDomList == nullptr) return;
  const auto* owner = dynamic_cast<const TfmMainForm*>(fmDomList->Owner());
  FUZZ_CHECK(owner != nullptr, "an oblast window without its statistics window");
  const auto& keys = owner->FOblastKeys().Items();
  const Text& band = fmDomList->CurrentBand();
  TListView& lv = fmDomList->LV1;
  for (int i = 0; i < lv.ItemCount(); ++i) {
    const TFont font = lv.ItemDrawFont(i);
    const Text& code = lv.Item(i).Caption;
    const bool worked = std::any_of(keys.begin(), keys.end(),
                                    [&](const TMultiplierKey& k) { return k.Band == band && k.Value == code; });
    const bool ok = keys.empty() ? font.Color == clWindowText && !font.Bold
                    : worked     ? font.Color == clRed && font.Bold
                                 : font.Color == clBlack && !font.Bold;
    FUZZ_CHECK(ok, "item '%s' on band '%s' drawn in colour %d, bold %d (%zu keys)", code.c_str(), band.c_str(),
               static_cast<int>(font.Color), font.Bold, keys.size());
  }
}

// Calls that a host or the user may make while the plug-in pumps messages; each runs from the
// message queue, at the next pump.
enum class Nested : std::uint8_t { Add, Run, Release, Recalc, Close, Count };

void PostNested(Nested what, const TContestData& d) {
  ++gPending;
  detail::PostToLoop([what, d] {
    --gPending;
    switch (what) {
      case Nested::Add: DoAdd(d); break;
      case Nested::Run: DoRun(d); break;
      case Nested::Release: ::Release(); break;
      case Nested::Recalc: DoRecalc(); break;
      case Nested::Close:
        if (fmMainForm != nullptr) fmMainForm->Close();
        break;
      case Nested::Count: break;
    }
    CheckWindow();
  });
}

// Releases what is left and delivers every request, so that no window or queued call outlives
// the input.
void Settle() {
  for (int i = 0; i < 6; ++i) {
    ::Release();
    Application.ProcessMessages();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const auto& dir = fuzz::ScratchFolder();
  std::filesystem::create_directories(dir / "Plugins");
  std::filesystem::copy_file(VDX_SOURCE_DIR "/examples/Plugins/Vondrel.DOM", dir / "Plugins" / "Vondrel.DOM",
                             std::filesystem::copy_options::overwrite_existing);
  SetHostExecutablePathForTesting((dir / "host.exe").string());
  Application.PrintErrors = false;
  static fuzz::FuzzLog log((dir / "log.db").string(), VDX_SOURCE_DIR "/examples/sample-log.sql", 24);
  gLog = &log;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static const std::vector<Region> regions = Regions();
  Bytes in(data, size);
  gLog->Reset();
  detail::ClearSettingsForTesting();
  Application.ClearShownErrors();
  gPending = 0;
  TContestData rec = BaseRecord();
  DoRun(rec);

  for (int ops = 0; !in.Empty() && ops < 64; ++ops) {
    switch (in.Byte() % 17) {
      case 0: DoAdd(rec); break;
      case 1: DoScore(rec); break;
      case 2: DoGrab(rec); break;
      case 3: {  // arbitrary bytes over one region, the length byte of a text included
        const Region& r = regions[in.Byte() % regions.size()];
        const std::string_view bytes = in.Take(std::min<size_t>(in.Byte(), r.size));
        std::memcpy(reinterpret_cast<char*>(&rec) + r.offset, bytes.data(), bytes.size());
        break;
      }
      case 4: {  // a text into a slot, as a host writes it
        const Region& r = regions[1 + in.Byte() % (regions.size() - 1)];
        if (r.size == 256) reinterpret_cast<ShortString*>(reinterpret_cast<char*>(&rec) + r.offset)->Set(in.Text());
        break;
      }
      case 5: {  // a whole record (as much of it as the input holds)
        const std::string_view bytes = in.Take(sizeof rec);
        std::memcpy(&rec, bytes.data(), bytes.size());
        SetConnection(rec);
        break;
      }
      case 6: ::Release(); break;
      case 7: Application.ProcessMessages(); break;
      case 8: DoRun(rec); break;
      case 9: DoRecalc(in.Byte() & 1); break;
      case 10:
        if (fmMainForm != nullptr) fmMainForm->RzBitBtn2.Click();  // UR Oblast
        break;
      case 11: {  // a band button of the oblast window
        const int n = 1 + in.Byte() % 9;
        if (fmDomList != nullptr) {
          auto* b = dynamic_cast<TRzBitBtn*>(fmDomList->FindComponent("RzBitBtn" + std::to_string(n)));
          FUZZ_CHECK(b != nullptr, "no band button %d", n);
          b->Click();
          if (fmDomList != nullptr)
            FUZZ_CHECK(fmDomList->CurrentBand() == BandTable[static_cast<size_t>(n - 1)].Text && b->Down(),
                       "band button %d selected band '%s'", n, fmDomList->CurrentBand().c_str());
        }
        break;
      }
      case 12: DrawOblastItems(); break;
      case 13:
        switch (in.Byte() % 3) {
          case 0:
            if (fmDomList != nullptr) fmDomList->Close();
            break;
          case 1:
            if (fmMainForm != nullptr) fmMainForm->Close();
            break;
          default:
            if (fmMainForm != nullptr) fmMainForm->SysCommand(0xF060);  // SC_CLOSE: minimizes
        }
        break;
      case 14: {  // a row in the host's log, any bytes or NULL in each mapped column
        std::vector<std::optional<std::string>> row;
        const std::uint8_t nulls = in.Byte();
        for (int c = 0; c < 8; ++c) {
          const std::string_view t = in.Text();
          row.push_back(nulls & (1u << c) ? std::nullopt : std::optional<std::string>(t));
        }
        gLog->AddRow(row);
        break;
      }
      case 15: PostNested(static_cast<Nested>(in.Byte() % static_cast<std::uint8_t>(Nested::Count)), rec); break;
      case 16: {  // what the registry holds from an earlier run, any text: read at the next showing
        static const char* const kSections[] = {"TfmMainForm", "TfmDomList"};
        static const char* const kNames[] = {"Left", "Top", "Width", "Height", "State", "CurrentBand"};
        const char* section = kSections[in.Byte() % 2];
        const char* name = kNames[in.Byte() % 6];
        detail::WriteSettings("Software\\host", section, {{name, Text(in.Text())}});
        break;
      }
    }
    CheckWindow();
  }
  Settle();
  return 0;
}
