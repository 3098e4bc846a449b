// Scoring a 100,000-QSO ADIF log end to end in vondrel-score (the program as an operator runs
// it: reading, cty.dat, every country lookup, scoring, output) against only reading and parsing
// the same file into records, and against vondrel-score on the same log imported into SQLite.
// Also the time of parsing cty.dat alone. Goals: end to end <= 2 x the parse, and no slower than
// the SQLite log. Sides alternate, the median of each is taken.
//
//   score_log_bench [runs]      runs: timed runs of each side, 7 by default
//
// The log is made once from Debian's MASTER.SCP callsigns and kept in the build folder.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "logs/adif_reader.h"
#include "logs/callsign.h"
#include "scoring/contest.h"
#include "logs/cty_file.h"
#include "logs/file_bytes.h"

extern char** environ;

namespace {

constexpr size_t kQsos = 100000;
constexpr const char* kScp = "/usr/share/hamradio-files/MASTER.SCP";

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "benchmark failed: %s\n", what.c_str());
  std::exit(1);
}

std::string ReadAll(const std::string& path) {
  std::optional<std::string> bytes = vdx::logs::ReadFileBytes(path);
  if (!bytes) Fail(path + ": cannot be read");
  return std::move(*bytes);
}

std::string Field(const char* name, const std::string& value) {
  std::string f = "<";
  f.append(name).append(":").append(std::to_string(value.size())).append(">").append(value).append(" ");
  return f;
}

// A contest-like ADIF log: callsigns of MASTER.SCP, a few of them portable, the six contest bands
// and now and then a WARC band, CW and SSB, UR stations sending their oblast, others a serial.
void MakeLog(const std::string& path) {
  std::vector<std::string> calls;
  {
    std::ifstream in(kScp);
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '#') calls.push_back(line);
  }
  if (calls.size() < 10000) Fail(std::string(kScp) + ": too few callsigns (tools/setup installs hamradio-files)");
  struct Band {
    const char* name;
    int lowKhz, highKhz;
  };
  const Band bands[] = {{"160m", 1810, 1990},  {"80m", 3505, 3790},   {"40m", 7005, 7190},   {"20m", 14005, 14340},
                        {"15m", 21005, 21440}, {"10m", 28005, 28690}, {"30m", 10105, 10140}, {"17m", 18070, 18160}};
  std::mt19937 rnd(20241102);
  auto pick = [&](size_t n) { return static_cast<size_t>(rnd() % n); };
  std::string out = "Benchmark log of UT0ZZ\n<ADIF_VER:5>3.1.0 <EOH>\n";
  for (size_t i = 0; i < kQsos; ++i) {
    std::string call = calls[pick(calls.size())];
    if (pick(50) == 0) call += "/P";
    const Band& b = bands[pick(100) < 97 ? pick(6) : 6 + pick(2)];
    const bool cw = pick(2) == 0;
    const int khz = b.lowKhz + static_cast<int>(pick(static_cast<size_t>(b.highKhz - b.lowKhz)));
    const bool ur = call[0] == 'U' && call.size() > 1 && call[1] >= 'R' && call[1] <= 'Z';
    char exch[8];
    std::snprintf(exch, sizeof exch, ur ? "UR%02zu" : "%03zu", ur ? 1 + pick(25) : 1 + pick(999));
    char freq[16];
    std::snprintf(freq, sizeof freq, "%d.%03d", khz / 1000, khz % 1000);
    char when[16];
    std::snprintf(when, sizeof when, "%02zu%02zu%02zu", (i / 4000) % 24, (i / 70) % 60, i % 60);
    out += Field("CALL", call) + Field("QSO_DATE", "20241102") + Field("TIME_ON", when) + Field("BAND", b.name) +
           Field("FREQ", freq) + Field("MODE", cw ? "CW" : "SSB") + Field("RST_SENT", cw ? "599" : "59") +
           Field("STX", std::to_string(i + 1)) + Field("RST_RCVD", cw ? "599" : "59") + Field("SRX_STRING", exch) +
           Field("STATION_CALLSIGN", "UT0ZZ") + "<EOR>\n";
  }
  std::ofstream(path, std::ios::binary) << out;
}

// Runs the program with the arguments, its output to /dev/null; its exit status.
int Spawn(const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) Fail("cannot start " + args[0]);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

template <typename F>
double Ms(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const std::string dir = VDX_BENCH_DATA_DIR;
  const std::string log = dir + "/score-log-100000-v1.adi";
  const std::string db = dir + "/score-log-100000-v1.db";
  const std::string score = VDX_SCORE_BIN;
  if (!std::filesystem::exists(log)) {
    std::printf("making %s ...\n", log.c_str());
    MakeLog(log);
    std::filesystem::remove(db);
  }
  if (!std::filesystem::exists(db) && Spawn({score, "import", log, db}) != 0) Fail("import into " + db);
  const std::string cty = vdx::logs::FindDefaultCty();
  if (cty.empty()) Fail("no cty.dat (tools/setup installs hamradio-files)");

  std::vector<double> parse, endToEnd, sqlite, ctyParse, start, lookups, fileOrder, callOrder;
  size_t records = 0;
  for (int r = -1; r < runs; ++r) {  // run -1 warms the caches and is not counted
    const double p = Ms([&] { records = vdx::logs::ReadAdif(ReadAll(log)).Qsos.size(); });
    const double e = Ms([&] {
      if (Spawn({score, log, "--json"}) != 0) Fail("vondrel-score " + log);
    });
    const double s = Ms([&] {
      if (Spawn({score, db, "--json"}) != 0) Fail("vondrel-score " + db);
    });
    const double c = Ms([&] { (void)vdx::logs::LoadCty(cty).PrefixCount(); });
    const double v = Ms([&] { Spawn({score, "--version"}); });
    // Where the end-to-end time goes, in this process: every callsign's country, then the
    // contest core scoring the QSOs in file order and in callsign order (a database's order).
    const vdx::logs::LogRead read = vdx::logs::ReadAdif(ReadAll(log));
    const vdx::logs::CtyDat countryFile = vdx::logs::LoadCty(cty);
    std::vector<vdx::logs::CtyCountry> countries(read.Qsos.size());
    const double l = Ms([&] {
      for (size_t i = 0; i < read.Qsos.size(); ++i) countries[i] = countryFile.Lookup(read.Qsos[i].CallSign);
    });
    auto scoreIn = [&](const std::vector<size_t>& order) {
      vdx::TContest contest;
      return Ms([&] {
        for (const size_t i : order) {
          const vdx::logs::FileQso& q = read.Qsos[i];
          contest.ScoreQso({q.CallSign, q.Band, q.Mode, q.ReportReceived, countries[i].DxccPrefix,
                            countries[i].Continent, "UR", "EU"},
                           true);
        }
      });
    };
    std::vector<size_t> order(read.Qsos.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const double f = scoreIn(order);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return read.Qsos[a].CallSign < read.Qsos[b].CallSign; });
    const double o = scoreIn(order);
    if (r < 0) continue;
    parse.push_back(p);
    endToEnd.push_back(e);
    sqlite.push_back(s);
    ctyParse.push_back(c);
    start.push_back(v);
    lookups.push_back(l);
    fileOrder.push_back(f);
    callOrder.push_back(o);
  }
  if (records != kQsos) Fail("the log read back as " + std::to_string(records) + " QSOs");
  std::printf("score log runs:");
  for (size_t i = 0; i < parse.size(); ++i) std::printf(" %.0f/%.0f/%.0f", parse[i], endToEnd[i], sqlite[i]);
  std::printf(" ms (parse/end to end/SQLite)\n");
  const double p = Median(parse), e = Median(endToEnd), s = Median(sqlite);
  std::printf(
      "score log %zu QSOs: parse %.0f ms, end to end %.0f ms, SQLite %.0f ms; end to end / parse %.2f "
      "(goal <= 2), end to end / SQLite %.2f (goal <= 1); cty.dat parse %.1f ms, program start %.1f ms\n",
      kQsos, p, e, s, e / p, e / s, Median(ctyParse), Median(start));
  std::printf(
      "score log parts: country lookups %.0f ms, contest core in file order %.0f ms, in callsign order %.0f ms\n",
      Median(lookups), Median(fileOrder), Median(callOrder));
  return 0;
}
