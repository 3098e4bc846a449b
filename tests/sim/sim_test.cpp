// The simulator: one seed makes one contest; the logs read back as the truth describes them;
// the contest has the spread of a real one; the adversarial shapes have their shape.
#include <algorithm>
#include <chrono>
#include <map>
#include <set>

#include "compare.h"
#include "logs/cabrillo_reader.h"
#include "logs/log_format.h"
#include "sim_fixture.h"

namespace vdx::sim::test {
namespace {

namespace fs = std::filesystem;

using Csv = std::vector<std::map<std::string, std::string>>;
Csv ReadCsv(const fs::path& p) {
  const std::string text = ReadText(p);
  size_t pos = 0;
  const auto header = CsvRecord(text, pos);
  Csv rows;
  while (pos < text.size()) {
    const auto r = CsvRecord(text, pos);
    std::map<std::string, std::string> row;
    for (size_t i = 0; i < header.size() && i < r.size(); ++i) row[header[i]] = r[i];
    rows.push_back(std::move(row));
  }
  return rows;
}

// Edits from a to b: characters replaced, dropped, added, neighbours swapped.
int Edits(const std::string& a, const std::string& b) {
  std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = static_cast<int>(i);
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = static_cast<int>(j);
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

// A busted callsign: one or two edits from the right one.
bool Busted(const std::string& a, const std::string& b) { return Edits(a, b) >= 1 && Edits(a, b) <= 2; }

// The callsign of a log as another logged it: itself, without its /P, or busted.
bool AsLogged(const std::string& logged, const std::string& log) {
  return logged == log || (log.ends_with("/P") && logged == log.substr(0, log.size() - 2)) || Busted(logged, log);
}

// Minutes since 1970 of a Cabrillo date and time.
long Minutes(const std::string& date, const std::string& hhmm) {
  namespace c = std::chrono;
  const c::year_month_day day{c::year{std::stoi(date.substr(0, 4))},
                              c::month{static_cast<unsigned>(std::stoi(date.substr(5, 2)))},
                              c::day{static_cast<unsigned>(std::stoi(date.substr(8, 2)))}};
  return static_cast<long>(c::sys_days{day}.time_since_epoch().count()) * 1440 + std::stoi(hhmm.substr(0, 2)) * 60 +
         std::stoi(hhmm.substr(2, 2));
}

TEST(Simulator, OneSeedMakesOneContest) {
  TempDir dir;
  Options o;
  o.Stations = 120;
  for (const char* name : {"a", "b"}) {
    o.Seed = 5;
    WriteContest(Make(o), (dir.Path() / name).string());
  }
  o.Seed = 6;
  WriteContest(Make(o), (dir.Path() / "c").string());
  size_t files = 0;
  for (const auto& f : fs::recursive_directory_iterator(dir.Path() / "a")) {
    if (!f.is_regular_file()) continue;
    ++files;
    const auto rel = fs::relative(f.path(), dir.Path() / "a");
    EXPECT_EQ(ReadText(f.path()), ReadText(dir.Path() / "b" / rel)) << rel;
  }
  EXPECT_GT(files, 50u);
  EXPECT_NE(ReadText(dir.Path() / "a" / "truth.csv"), ReadText(dir.Path() / "c" / "truth.csv"));
}

// Every truth row is a QSO line of its log as the scorer's Cabrillo reader reads it, and what
// the truth says of it holds in the logs: a matched line's partner holds our call at the same
// time after both clocks, and sent what we received; a busted call is one edit from the station
// worked, now and then another station's call; a busted exchange differs from what was sent.
void CheckReadBack(Shape kind, int stations, double meanQsos, double errors, bool intoStations) {
  TempDir dir;
  Options o;
  o.Kind = kind;
  o.Stations = stations;
  o.MeanQsos = meanQsos;
  o.Seed = 3;
  o.Errors = errors;
  WriteContest(Make(o), dir.Path().string());
  std::map<std::string, int> offset;
  std::set<std::string> faultySent;  // logs whose sent field is not what was sent
  std::map<std::string, logs::LogRead> read;
  for (const auto& s : ReadCsv(dir.Path() / "logs.csv")) {
    offset[s.at("log")] = std::stoi(s.at("clock_offset"));
    if (!s.at("logged_oblast").empty() || s.at("renumbered_from") != "0") faultySent.insert(s.at("log"));
    if (s.at("sent") != "1") continue;
    auto r = logs::ReadCabrillo(ReadText(dir.Path() / "logs" / s.at("file")));
    EXPECT_TRUE(r.Skipped.empty()) << s.at("file");
    EXPECT_EQ(r.OwnCall, s.at("log"));
    EXPECT_EQ(r.Qsos.size(), static_cast<size_t>(std::stoi(s.at("qsos"))));
    read[s.at("log")] = std::move(r);
  }
  auto qso = [&](const std::string& log, int line) -> const logs::FileQso* {
    const auto& q = read.at(log).Qsos;
    const auto it = std::find_if(q.begin(), q.end(), [&](const logs::FileQso& x) { return x.Line == line; });
    return it == q.end() ? nullptr : &*it;
  };
  const Csv truth = ReadCsv(dir.Path() / "truth.csv");
  size_t lines = 0;
  for (const auto& [log, r] : read) lines += r.Qsos.size();
  EXPECT_EQ(truth.size(), lines);
  std::map<std::string, int> statuses;
  int intoStation = 0;         // busted calls that are another station's
  int okAgainstSentField = 0;  // ok lines whose partner's log says it sent something else
  for (const auto& t : truth) {
    const logs::FileQso* q = qso(t.at("log"), std::stoi(t.at("line")));
    ASSERT_NE(q, nullptr) << t.at("log") << " " << t.at("line");
    EXPECT_EQ(q->CallSign, t.at("call"));
    EXPECT_EQ(q->Band, t.at("band"));
    EXPECT_EQ(q->Mode, t.at("mode"));
    const std::string& status = t.at("status");
    ++statuses[status];
    if (status == "busted_call") {
      EXPECT_TRUE(Busted(t.at("call"), t.at("correct_call"))) << t.at("call") << " " << t.at("correct_call");
      intoStation += offset.count(t.at("call")) != 0;
    }
    if (status == "busted_exch") {
      EXPECT_NE(q->ExchangeReceived, t.at("correct_exch"));
    }
    if (status == "ok" || status == "busted_exch" || status == "busted_call") {
      if (t.at("partner_line").empty()) continue;  // busted_exch by the majority: no partner log
      const std::string partner = status == "busted_call" ? t.at("correct_call") : t.at("call");
      const logs::FileQso* p = qso(partner, std::stoi(t.at("partner_line")));
      ASSERT_NE(p, nullptr);
      EXPECT_TRUE(AsLogged(p->CallSign, t.at("log"))) << p->CallSign << " " << t.at("log");
      EXPECT_EQ(p->Band, q->Band);
      EXPECT_EQ(p->Mode, q->Mode);
      const long d = (Minutes(q->Date, q->Time) - offset[t.at("log")]) - (Minutes(p->Date, p->Time) - offset[partner]);
      EXPECT_LE(std::abs(d), 1);
      // A log whose sent field is wrong (another oblast, renumbered serials) is judged by what
      // it sent, which its partners copied.
      if (status == "ok" && faultySent.contains(partner)) {
        okAgainstSentField += p->ExchangeSent != q->ExchangeReceived;
      } else if (status == "ok") {
        EXPECT_EQ(p->ExchangeSent, q->ExchangeReceived);
      } else if (status == "busted_exch" && !faultySent.contains(partner)) {
        EXPECT_EQ(p->ExchangeSent, t.at("correct_exch"));
      }
    }
  }
  for (const char* s : {"ok", "dupe", "nil", "busted_call", "busted_exch", "unverified", "unique", "out_of_period"})
    EXPECT_GT(statuses[s], 0) << s;
  if (intoStations) {
    EXPECT_GT(intoStation, 0);
  }
  EXPECT_LT(intoStation, statuses["busted_call"] / 2);
  // Wrong sent oblasts and renumbered logs are made, and their partners keep the QSOs.
  EXPECT_FALSE(faultySent.empty());
  EXPECT_GT(okAgainstSentField, 0);
}

// Bad arguments: the usage's status, and no contest written.
TEST(Simulator, RefusesWhatIsNoNumber) {
  TempDir dir;
  const fs::path out = dir.Path() / "contest";
  for (const char* bad :
       {"--mean-qsos=nan", "--mean-qsos=inf", "--errors=inf", "--log-share=nan", "--stations=-5", "--seed=x"}) {
    SCOPED_TRACE(bad);
    const std::string arg = bad;
    const size_t eq = arg.find('=');
    EXPECT_EQ(
        RunProgram({VDX_SIM_BIN, "--out", out.string(), "--stations", "10", arg.substr(0, eq), arg.substr(eq + 1)}),
        64);
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST(Simulator, LogsReadBackAsTheTruthSays) {
  struct Case {
    Shape Kind;
    int Stations;
    double MeanQsos, Errors;
    bool IntoStations;  // some busted calls land on other stations' calls
  };
  for (const Case& k : {Case{Shape::Contest, 150, 200, 3, false}, Case{Shape::Edit, 300, 60, 1, true}}) {
    SCOPED_TRACE(static_cast<int>(k.Kind));
    CheckReadBack(k.Kind, k.Stations, k.MeanQsos, k.Errors, k.IntoStations);
  }
}

// A contest of 1,000 stations: about two thirds send a log, log sizes have a heavy tail, low
// bands carry the night and high bands the day, clocks are off by minutes, an hour and hours,
// dates by a day and a year, some logs say they sent another oblast or are renumbered, and
// every callsign is in the country it was made for.
TEST(Simulator, LooksLikeARealContest) {
  Options o;
  o.Stations = 1000;
  o.Seed = 11;
  const Contest c = Make(o);
  std::vector<size_t> sizes;
  int minutesOff = 0, hourOff = 0, hoursOff = 0, daysOff = 0, yearsOff = 0, domestic = 0;
  int wrongSent = 0, renumbered = 0;
  for (size_t i = 0; i < c.Stations.size(); ++i) {
    const Station& s = c.Stations[i];
    const auto country = Cty().Lookup(s.Call);
    EXPECT_EQ(country.DxccPrefix == "UR", !s.Oblast.empty()) << s.Call;
    EXPECT_NE(country.Entity, nullptr) << s.Call;
    domestic += !s.Oblast.empty();
    if (!s.SendsLog) continue;
    sizes.push_back(c.Logs[i].size());
    minutesOff += s.ClockOffset != 0 && std::abs(s.ClockOffset) < 60;
    hourOff += std::abs(s.ClockOffset) == 60;
    hoursOff += std::abs(s.ClockOffset) > 60 && std::abs(s.ClockOffset) < 1440;
    daysOff += std::abs(s.ClockOffset) == 1440;
    yearsOff += std::abs(s.ClockOffset) == 365 * 1440;
    wrongSent += !s.LoggedOblast.empty();
    renumbered += s.RenumberedFrom > 0;
  }
  EXPECT_NEAR(static_cast<double>(sizes.size()) / 1000, 0.67, 0.05);
  EXPECT_NEAR(domestic / 1000.0, 0.3, 0.05);
  std::sort(sizes.begin(), sizes.end());
  EXPECT_GT(sizes.back(), 8 * sizes[sizes.size() / 2]);
  EXPECT_GT(minutesOff, 3);
  EXPECT_GT(hourOff, 0);
  EXPECT_GT(hoursOff, 0);
  EXPECT_GT(daysOff, 0);
  EXPECT_GT(yearsOff, 0);
  EXPECT_GT(wrongSent, 0);
  EXPECT_GT(renumbered, 0);
  long night = 0, nightLow = 0, day = 0, dayHigh = 0;
  for (const Event& e : c.Events) {
    const int hour = (12 + e.Minute / 60) % 24;
    if (hour <= 3) {
      ++night;
      nightLow += e.Band <= 2;
    } else if (hour >= 10 && hour <= 14) {
      ++day;
      dayHigh += e.Band >= 3;
    }
  }
  EXPECT_GT(nightLow, night * 3 / 4);
  EXPECT_GT(dayHigh, day * 7 / 10);
}

// The entries as the organisers receive them: every file of a log sent again, its modification
// time and its place in received.txt in the order received, the last one the log of logs.csv and
// of the truth, the earlier ones holding part of its lines, each such line in the truth as
// superseded; ADIF logs reading back as their truth says, line for line; checklogs and power,
// assisted and transmitter in the headers as categories.csv gives them; QSOs that both sides
// logged on the same wrong band, ok on both. The entries draw from their own random stream: the
// QSOs are those of the contest without them.
TEST(Simulator, EntriesAsReceived) {
  TempDir dir;
  Options o;
  o.Stations = 150;
  o.MeanQsos = 100;
  o.Seed = 9;
  const Contest plain = Make(o);
  o.Resubmitted = 0.2;
  o.Checklogs = 0.1;
  o.Adif = 0.2;
  o.PowerCategories = true;
  const Contest c = Make(o);
  ASSERT_EQ(plain.Events.size(), c.Events.size());
  for (size_t i = 0; i < c.Events.size(); ++i) {
    EXPECT_EQ(plain.Events[i].Minute, c.Events[i].Minute);
    EXPECT_EQ(plain.Events[i].Kind, c.Events[i].Kind);
  }
  o.BothWrongBand = 0.02;
  const Contest withBands = Make(o);
  WriteContest(withBands, dir.Path().string());

  // The files in the order received.
  std::vector<std::string> received;
  {
    const std::string text = ReadText(dir.Path() / "received.txt");
    size_t pos = 0;
    while (pos < text.size()) {
      const size_t end = text.find('\n', pos);
      const std::string line = text.substr(pos, end - pos);
      pos = end + 1;
      if (!line.empty() && line[0] != '#') received.push_back(line);
    }
  }
  std::map<std::string, size_t> place;
  for (size_t i = 0; i < received.size(); ++i) place[received[i]] = i;
  EXPECT_EQ(place.size(), received.size());
  for (size_t i = 1; i < received.size(); ++i)
    EXPECT_LE(fs::last_write_time(dir.Path() / received[i - 1]), fs::last_write_time(dir.Path() / received[i]));
  std::map<std::string, std::string> category;
  for (const auto& r : ReadCsv(dir.Path() / "categories.csv")) category[r.at("call")] = r.at("category");

  // Every file read back by the reader of the format it is told to be.
  std::map<std::string, logs::LogRead> read;  // by file
  int adif = 0, checklogs = 0, twice = 0, thrice = 0;
  for (const auto& s : ReadCsv(dir.Path() / "logs.csv")) {
    if (s.at("sent") != "1") continue;
    const std::string& call = s.at("log");
    const auto& st = *std::find_if(withBands.Stations.begin(), withBands.Stations.end(),
                                   [&](const Station& x) { return x.Call == call; });
    const auto files = FilesOf(withBands, static_cast<size_t>(&st - withBands.Stations.data()));
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(files.back(), s.at("file"));
    twice += files.size() == 2;
    thrice += files.size() == 3;
    for (size_t f = 0; f < files.size(); ++f) {
      const std::string bytes = ReadText(dir.Path() / "logs" / files[f]);
      const logs::LogFormat format = logs::DetectLogFormat(bytes);
      EXPECT_EQ(format, st.Adif ? logs::LogFormat::Adif : logs::LogFormat::Cabrillo) << files[f];
      auto r = logs::ReadLog(bytes, format);
      ASSERT_TRUE(r.has_value());
      EXPECT_TRUE(r->Skipped.empty()) << files[f];
      EXPECT_TRUE(r->Notes.empty()) << files[f];
      EXPECT_EQ(r->OwnCall, call);
      if (f + 1 < files.size()) {
        EXPECT_LT(place.at("logs/" + files[f]), place.at("logs/" + files[f + 1]));
        EXPECT_LT(fs::last_write_time(dir.Path() / "logs" / files[f]),
                  fs::last_write_time(dir.Path() / "logs" / files[f + 1]));
        EXPECT_LT(r->Qsos.size(), static_cast<size_t>(std::stoi(s.at("qsos"))));
      } else {
        EXPECT_EQ(r->Qsos.size(), static_cast<size_t>(std::stoi(s.at("qsos"))));
      }
      read[files[f]] = std::move(*r);
    }
    adif += st.Adif;
    const logs::LogRead& last = read.at(files.back());
    if (st.Adif) {
      EXPECT_TRUE(last.Header.empty());
    } else {
      std::string words;
      for (const char* tag : {"CATEGORY-OPERATOR", "CATEGORY-BAND", "CATEGORY-MODE", "CATEGORY-POWER",
                              "CATEGORY-ASSISTED", "CATEGORY-TRANSMITTER"})
        words += (words.empty() ? "" : " ") + std::string(last.HeaderValue(tag));
      EXPECT_EQ(words, category.at(call));
      checklogs += last.HeaderValue("CATEGORY-OPERATOR") == "CHECKLOG";
      EXPECT_EQ(s.at("category_operator"), std::string(last.HeaderValue("CATEGORY-OPERATOR")));
    }
  }
  EXPECT_GT(adif, 5);
  EXPECT_GT(checklogs, 3);
  EXPECT_GT(twice, 3);
  EXPECT_GT(thrice, 0);

  // The truth's lines, of the files in force and of the superseded ones, are the files' lines.
  std::map<std::string, std::string> fileOf;  // the file in force by call
  for (const auto& s : ReadCsv(dir.Path() / "logs.csv")) fileOf[s.at("log")] = s.at("file");
  std::map<std::string, size_t> rows;  // by file
  int bothWrong = 0;
  for (const auto& t : ReadCsv(dir.Path() / "truth.csv")) {
    const bool superseded = t.at("status") == "superseded";
    const std::string file = superseded ? t.at("injected") : fileOf.at(t.at("log"));
    EXPECT_EQ(file != fileOf.at(t.at("log")), superseded) << file;
    ++rows[file];
    const auto& q = read.at(file).Qsos;
    const auto it =
        std::find_if(q.begin(), q.end(), [&](const logs::FileQso& x) { return x.Line == std::stoi(t.at("line")); });
    ASSERT_NE(it, q.end()) << file << " " << t.at("line");
    EXPECT_EQ(it->CallSign, t.at("call"));
    EXPECT_EQ(it->Band, t.at("band"));
    EXPECT_EQ(it->Mode, t.at("mode"));
    // (A portable partner logged without its /P is found under its own callsign elsewhere.)
    if (t.at("injected") == "wrong_band_both" && !t.at("partner_line").empty() && fileOf.count(t.at("call"))) {
      ++bothWrong;
      EXPECT_EQ(t.at("status"), "ok");
      const auto& p = read.at(fileOf.at(t.at("call"))).Qsos;
      const auto pit = std::find_if(p.begin(), p.end(),
                                    [&](const logs::FileQso& x) { return x.Line == std::stoi(t.at("partner_line")); });
      ASSERT_NE(pit, p.end());
      EXPECT_EQ(pit->Band, it->Band);
    }
  }
  for (const auto& [file, r] : read) EXPECT_EQ(rows[file], r.Qsos.size()) << file;
  EXPECT_GT(bothWrong, 10);
}

// compare: the lines of a superseded file share log and line with the file in force; they are
// counted apart and never joined, whether the check leaves them out or names them superseded.
TEST(Simulator, CompareCountsSupersededLinesApart) {
  const std::string truth =
      "log,line,status,call,band,mode,correct_call,correct_exch,partner_line,injected\n"
      "UT0ZZ,8,superseded,DL1ZZZ,14,CW,,,,UT0ZZ.log\n"
      "UT0ZZ,9,superseded,DL2ZZZ,14,CW,,,,UT0ZZ.log\n"
      "UT0ZZ,8,ok,DL1ZZZ,14,CW,,,8,\n"
      "UT0ZZ,9,nil,DL3ZZZ,14,CW,,,,\n";
  const std::string header = "log,line,status,call,band,mode,time,correct_call,correct_exch,partner_line\n";
  const std::string kept = "UT0ZZ,8,ok,DL1ZZZ,14,CW,,,,8\nUT0ZZ,9,nil,DL3ZZZ,14,CW,,,,\n";
  struct Case {
    std::string Qsos;
    long Given;
  };
  for (const Case& k :
       {Case{header + kept, 0},
        Case{header + "UT0ZZ,8,superseded,DL1ZZZ,14,CW,,,,\nUT0ZZ,9,superseded,DL2ZZZ,14,CW,,,,\n" + kept, 2}}) {
    const Accuracy a = Compare(truth, k.Qsos);
    EXPECT_EQ(a.Lines, 2);
    EXPECT_EQ(a.Superseded, 2);
    EXPECT_EQ(a.SupersededGiven, k.Given);
    EXPECT_EQ(a.Missing, 0);
    EXPECT_EQ(a.Extra, 0);
    EXPECT_EQ(a.Kinds.at("ok").Both, 1);
    EXPECT_EQ(a.Kinds.at("nil").Both, 1);
    EXPECT_EQ(a.PartnersWrong, 0);
  }
}

TEST(Simulator, ShapesHaveTheirShape) {
  Options o;
  o.Kind = Shape::Pair;
  o.PairQsos = 1000;
  Contest pair = Make(o);
  ASSERT_EQ(pair.Stations.size(), 2u);
  EXPECT_EQ(pair.Logs[0].size(), 1000u);
  EXPECT_EQ(pair.Logs[1].size(), 1000u);
  EXPECT_TRUE(std::all_of(pair.Events.begin(), pair.Events.end(), [](const Event& e) { return e.Band == 3; }));

  o.Kind = Shape::Star;
  o.Stations = 300;
  const Contest star = Make(o);
  ASSERT_EQ(star.Stations.size(), 301u);
  std::set<int> workedHub;
  for (const Event& e : star.Events) {
    EXPECT_EQ(e.Station[0], 0);
    workedHub.insert(e.Station[1]);
  }
  EXPECT_EQ(workedHub.size(), 300u);
  EXPECT_GT(star.Logs[0].size(), 300u * 5);

  o.Kind = Shape::Edit;
  o.Stations = 600;
  o.MeanQsos = 30;
  const Contest edit = Make(o);
  std::set<std::string> calls;
  for (const Station& s : edit.Stations) calls.insert(s.Call);
  size_t lonely = 0;
  for (const std::string& call : calls) {
    int near = 0;
    for (size_t i = 0; i < call.size(); ++i)
      for (char ch = 'A'; ch <= 'J'; ++ch) {
        std::string other = call;
        other[i] = ch;
        near += other != call && calls.count(other);
      }
    lonely += near < 20;
  }
  EXPECT_LT(lonely, calls.size() / 100);
}

}  // namespace
}  // namespace vdx::sim::test
