// vondrel-score check on small simulated contests, against their truth: per status recall and
// precision, the removals found and their precision, the valid QSOs removed, the partner lines of
// the matched QSOs and the clock offsets found.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "compare.h"
#include "sim_fixture.h"

namespace vdx::sim::test {
namespace {

namespace fs = std::filesystem;

struct Case {
  const char* Name;
  Shape Kind;
  int Stations;
  double MeanQsos;
  double Errors;
  std::uint64_t Seed;
  bool Entries = false;  // checklogs, ADIF logs, power categories, wrong bands on both sides
  // Logs sent two or three times: the check puts in force the file received last, by its time,
  // not its name (the first file received, CALL.log, sorts after CALL-2.log).
  double Resubmitted = 0;
};

TEST(CheckAccuracy, SmallContestsAgainstTheirTruth) {
  const Case cases[] = {
      // A contest with twice the usual errors: every rule has its cases (swapped letters,
      // two-edit and double busts, busts of dupe lines, similar calls, portable calls logged
      // without /P, clocks an hour or hours off among right ones, dates a day or a year off,
      // wrong sent oblasts, renumbered logs).
      {"contest", Shape::Contest, 150, 200, 2, 22},
      // Callsigns each one edit from some thirty others, five times the errors: busted calls
      // have many candidates.
      {"edit", Shape::Edit, 300, 60, 1, 8},
      // The entries as received: a tenth checklogs, whose QSOs confirm their partners' like any
      // log's; a fifth ADIF logs, their lines as the ADIF reader counts them; headers with power,
      // assisted and transmitter; QSOs both sides logged on the same wrong band, which count;
      // logs sent again, corrected, the earlier files superseded.
      {"entries", Shape::Contest, 150, 200, 2, 24, true, 0.15},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    TempDir dir;
    Options o;
    o.Kind = k.Kind;
    o.Stations = k.Stations;
    o.MeanQsos = k.MeanQsos;
    o.Errors = k.Errors;
    o.Seed = k.Seed;
    if (k.Entries) {
      o.Checklogs = 0.1;
      o.Adif = 0.2;
      o.PowerCategories = true;
      o.BothWrongBand = 0.01;
    }
    o.Resubmitted = k.Resubmitted;
    const Contest c = Make(o);
    if (k.Entries) {
      auto count = [&](auto has) {
        return std::count_if(c.Stations.begin(), c.Stations.end(),
                             [&](const Station& s) { return s.SendsLog && has(s); });
      };
      EXPECT_GT(count([](const Station& s) { return s.Checklog; }), 3);
      EXPECT_GT(std::count_if(c.Earlier.begin(), c.Earlier.end(), [](const auto& e) { return !e.empty(); }), 5);
      EXPECT_GT(count([](const Station& s) { return s.Adif; }), 5);
      EXPECT_GT(std::count_if(
                    c.Events.begin(), c.Events.end(),
                    [&](const Event& e) { return e.Kind == Fault::BothWrongBand && e.Line[0] > 0 && e.Line[1] > 0; }),
                20);
    }
    if (k.Kind == Shape::Contest && !k.Entries) {
      // Each fault of a whole log is there.
      auto count = [&](auto has) {
        return std::count_if(c.Stations.begin(), c.Stations.end(),
                             [&](const Station& s) { return s.SendsLog && has(s); });
      };
      EXPECT_GT(count([](const Station& s) { return std::abs(s.ClockOffset) > 60 && std::abs(s.ClockOffset) < 1440; }),
                0);
      EXPECT_GT(count([](const Station& s) { return std::abs(s.ClockOffset) == 1440; }), 0);
      EXPECT_GT(count([](const Station& s) { return std::abs(s.ClockOffset) == 365 * 1440; }), 0);
      EXPECT_GT(count([](const Station& s) { return !s.LoggedOblast.empty(); }), 0);
      EXPECT_GT(count([](const Station& s) { return s.RenumberedFrom > 0; }), 0);
    }
    WriteContest(c, dir.Path().string());
    const fs::path out = dir.Path() / "checked";
    ASSERT_EQ(RunProgram({VDX_SCORE_BIN, "check", (dir.Path() / "logs").string(), "--out", out.string(), "--period",
                          PeriodText(0), PeriodText(PeriodMinutes)}),
              0);
    const Accuracy a = Compare(ReadText(dir.Path() / "truth.csv"), ReadText(out / "qsos.csv"));
    SCOPED_TRACE(Report(a));
    EXPECT_EQ(a.Missing, 0);
    EXPECT_EQ(a.Extra, 0);
    for (const char* s : {"ok", "dupe", "nil", "busted_call", "busted_exch", "unverified", "unique", "out_of_period"}) {
      const KindTally& t = a.Kinds.count(s) ? a.Kinds.at(s) : KindTally{};
      ASSERT_GT(t.Expected, 0) << s;
      // Each status found and given right in at least 99.5 % of its lines (a kind with few
      // lines may miss one).
      EXPECT_GE(t.Both, std::min(t.Expected - 1, static_cast<long>(0.995 * static_cast<double>(t.Expected)))) << s;
      EXPECT_GE(t.Both, std::min(t.Given - 1, static_cast<long>(0.995 * static_cast<double>(t.Given)))) << s;
    }
    EXPECT_GE(a.Removals.Recall(), 0.997);
    EXPECT_GE(a.Removals.Precision(), 0.995);
    EXPECT_LE(a.ValidRemovedShare(), 0.0001);
    EXPECT_LE(a.PartnersWrong, a.PartnersChecked / 500);

    // Every clock off by more than a minute is found to the minute (a minute's drift may be
    // taken as none).
    std::map<std::string, int> found;
    const std::string results = ReadText(out / "results.csv");
    size_t pos = 0;
    const auto header = CsvRecord(results, pos);
    const size_t call = static_cast<size_t>(std::find(header.begin(), header.end(), "call") - header.begin());
    const size_t offset = static_cast<size_t>(std::find(header.begin(), header.end(), "clock_offset") - header.begin());
    ASSERT_LT(offset, header.size());
    while (pos < results.size()) {
      const auto r = CsvRecord(results, pos);
      if (r.size() > offset) found[r[call]] = std::stoi(r[offset]);
    }
    int off = 0;
    for (const Station& s : c.Stations) {
      if (!s.SendsLog || std::abs(s.ClockOffset) <= 1) continue;
      ++off;
      EXPECT_EQ(found[s.Call], s.ClockOffset) << s.Call;
    }
    EXPECT_GT(off, 0);
  }
}

}  // namespace
}  // namespace vdx::sim::test
