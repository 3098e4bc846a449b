// vondrel-score check on simulated contests: the whole check (a program run: cty.dat, every log
// read and parsed, matched, scored, every output file and page written) against only reading and
// parsing the same logs; its peak memory per QSO line; against a plain Python cross-check of the
// same logs (bench/check_cross.py); and how time and memory grow on the shapes that make a naive
// matcher quadratic, or a naive report (few callsigns on thousands of band texts). Also the
// check's accuracy against the 3,000-station contest's truth.
//
//   check_bench [runs] [--no-python | --python-all] [--small]
//
// runs: timed runs of each side (3 by default; sides alternate, medians). --small: only the
// small sizes, for a quick look. The Python cross-check runs once, on the smaller contest (some
// minutes); --python-all: on the larger one too (most of an hour). The contests are made once by vondrel-sim and
// kept in the build folder (check-*-v2/).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "compare.h"
#include "contest.h"
#include "logs/cabrillo_reader.h"
#include "logs/file_bytes.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "benchmark failed: %s\n", what.c_str());
  std::exit(1);
}

struct Outcome {
  double Seconds = 0;
  long PeakKib = 0;
};

// Runs a program with its output discarded: wall time and the peak resident memory.
Outcome Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) Fail("cannot start " + args[0]);
  posix_spawn_file_actions_destroy(&fa);
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    Fail(args[0] + " " + args[1] + " failed");
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), use.ru_maxrss};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Data {
  std::string Name;
  std::vector<std::string> SimArgs;
  fs::path Dir;
  long Lines = 0;
};

Data Make(const std::string& name, std::vector<std::string> simArgs) {
  Data d{name, std::move(simArgs), fs::path(VDX_BENCH_DATA_DIR) / ("check-" + name + "-v2"), 0};
  if (!fs::exists(d.Dir / "truth.csv")) {
    std::fprintf(stderr, "making %s ...\n", d.Dir.c_str());
    std::vector<std::string> args = {VDX_SIM_BIN, "--out", d.Dir.string()};
    args.insert(args.end(), d.SimArgs.begin(), d.SimArgs.end());
    Spawn(args);
  }
  return d;
}

// Few callsigns each worked on thousands of distinct band texts (frequencies outside every band):
// one log of `lines` QSO lines, ten callsigns, each on lines/10 band texts. A report or page that
// walked a log's bands per line would be quadratic here.
Data MakeBandTexts(long lines) {
  Data d{"bandtexts" + std::to_string(lines),
         {},
         fs::path(VDX_BENCH_DATA_DIR) / ("check-bandtexts" + std::to_string(lines)),
         0};
  const fs::path log = d.Dir / "logs" / "UT0ZZ.log";
  if (!fs::exists(log)) {
    fs::create_directories(log.parent_path());
    std::string text = "START-OF-LOG: 3.0\nCALLSIGN: UT0ZZ\nCATEGORY-OPERATOR: SINGLE-OP\n";
    char line[160];
    for (long i = 0; i < lines; ++i) {
      const std::string when = vdx::sim::PeriodText(static_cast<int>(i % vdx::sim::PeriodMinutes));
      std::snprintf(line, sizeof line, "QSO: %ld CW %.10s %.2s%.2s UT0ZZ 599 001 DL%ldZZZ 599 %03ld\n", 30000 + i / 10,
                    when.c_str(), when.c_str() + 11, when.c_str() + 14, i % 10, i % 1000);
      text += line;
    }
    std::FILE* f = std::fopen(log.c_str(), "wb");
    if (f == nullptr || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0)
      Fail(log.string() + ": cannot be written");
  }
  return d;
}

// The bare side: every log read and parsed in this process.
double Parse(Data& d) {
  const auto t0 = std::chrono::steady_clock::now();
  long lines = 0;
  for (const auto& f : fs::directory_iterator(d.Dir / "logs")) {
    auto bytes = vdx::logs::ReadFileBytes(f.path().string());
    if (!bytes) Fail(f.path().string() + ": cannot be read");
    lines += static_cast<long>(vdx::logs::ReadCabrillo(*bytes).Qsos.size());
  }
  d.Lines = lines;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::vector<std::string> CheckArgs(const Data& d, const fs::path& out) {
  return {VDX_SCORE_BIN, "check",    (d.Dir / "logs").string(), "--out",
          out.string(),  "--period", vdx::sim::PeriodText(0),   vdx::sim::PeriodText(vdx::sim::PeriodMinutes)};
}

struct Measured {
  double Parse = 0, Check = 0;
  long PeakKib = 0;
};

Measured Measure(Data& d, int runs) {
  const fs::path out = d.Dir.string() + "-checked";
  Parse(d);
  Spawn(CheckArgs(d, out));  // warm-up of both
  std::vector<double> parse, check;
  long peak = 0;
  for (int i = 0; i < runs; ++i) {
    parse.push_back(Parse(d));
    const Outcome o = Spawn(CheckArgs(d, out));
    check.push_back(o.Seconds);
    peak = std::max(peak, o.PeakKib);
  }
  return {Median(parse), Median(check), peak};
}

std::string Text(const fs::path& p) {
  auto b = vdx::logs::ReadFileBytes(p.string());
  if (!b) Fail(p.string() + ": cannot be read");
  return std::move(*b);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is taken
  int runs = 3;
  bool python = true, pythonAll = false, small = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--no-python") python = false;
    else if (a == "--python-all") pythonAll = true;
    else if (a == "--small") small = true;
    else runs = std::max(1, std::atoi(argv[i]));
  }

  // The contests: whole contests of two sizes, then the adversarial shapes at two sizes each.
  std::vector<std::pair<Data, Data>> pairs;
  if (small) {
    pairs.push_back({Make("contest300", {"--stations", "300"}), Make("contest600", {"--stations", "600"})});
  } else {
    // About 2,000 logs and 500,000 QSO lines, and 6,600 logs and 2,000,000 (stations in a bigger
    // contest make more QSOs).
    pairs.push_back({Make("contest3000", {"--stations", "3000", "--mean-qsos", "235"}),
                     Make("contest10000", {"--stations", "10000", "--mean-qsos", "290"})});
  }
  const int k = small ? 10 : 1;
  pairs.push_back(
      {Make("pair" + std::to_string(50000 / k), {"--shape", "pair", "--qsos", std::to_string(50000 / k)}),
       Make("pair" + std::to_string(100000 / k), {"--shape", "pair", "--qsos", std::to_string(100000 / k)})});
  pairs.push_back(
      {Make("star" + std::to_string(2500 / k), {"--shape", "star", "--stations", std::to_string(2500 / k)}),
       Make("star" + std::to_string(5000 / k), {"--shape", "star", "--stations", std::to_string(5000 / k)})});
  pairs.push_back(
      {Make("edit" + std::to_string(2500 / k), {"--shape", "edit", "--stations", std::to_string(2500 / k)}),
       Make("edit" + std::to_string(5000 / k), {"--shape", "edit", "--stations", std::to_string(5000 / k)})});
  pairs.push_back({MakeBandTexts(120000 / k), MakeBandTexts(480000 / k)});

  std::vector<std::string> summary;
  char buf[512];
  for (auto& [a, b] : pairs) {
    const Measured ma = Measure(a, runs), mb = Measure(b, runs);
    for (auto [d, m] : {std::pair<Data*, const Measured*>{&a, &ma}, {&b, &mb}}) {
      std::snprintf(buf, sizeof buf,
                    "check %s: %ld QSO lines, parse %.0f ms, check %.0f ms, ratio %.2f (goal <= 2), peak %.1f MiB "
                    "(%.0f bytes per QSO line)",
                    d->Name.c_str(), d->Lines, m->Parse * 1e3, m->Check * 1e3, m->Check / m->Parse,
                    static_cast<double>(m->PeakKib) / 1024.0,
                    static_cast<double>(m->PeakKib) * 1024.0 / static_cast<double>(d->Lines));
      summary.push_back(buf);
      std::puts(buf);
    }
    const double lines = static_cast<double>(b.Lines) / static_cast<double>(a.Lines);
    std::snprintf(buf, sizeof buf,
                  "growth %s -> %s: QSO lines x %.2f, check time x %.2f, peak memory x %.2f (goal: about the lines'); "
                  "%.0f bytes of peak per further QSO line",
                  a.Name.c_str(), b.Name.c_str(), lines, mb.Check / ma.Check,
                  static_cast<double>(mb.PeakKib) / static_cast<double>(ma.PeakKib),
                  static_cast<double>(mb.PeakKib - ma.PeakKib) * 1024.0 / static_cast<double>(b.Lines - a.Lines));
    summary.push_back(buf);
    std::puts(buf);
  }

  // Accuracy on the first contest against its truth.
  {
    const Data& d = pairs[0].first;
    const auto acc = vdx::sim::Compare(Text(d.Dir / "truth.csv"), Text(d.Dir.string() + "-checked/qsos.csv"));
    std::snprintf(buf, sizeof buf,
                  "accuracy %s: removals found %.4f (goal >= 0.99), removal precision %.4f (goal >= 0.995), valid "
                  "QSOs removed %.5f (goal <= 0.001)",
                  d.Name.c_str(), acc.Removals.Recall(), acc.Removals.Precision(), acc.ValidRemovedShare());
    summary.push_back(buf);
    std::puts(vdx::sim::Report(acc).c_str());
  }

  if (python) {
    std::vector<Data*> contests = {&pairs[0].first};
    if (pythonAll) contests.push_back(&pairs[0].second);
    for (Data* d : contests) {
      const fs::path out = d->Dir.string() + "-python";
      const Outcome py =
          Spawn({"python3", VDX_SOURCE_DIR "/bench/check_cross.py", (d->Dir / "logs").string(), "--out", out.string(),
                 "--period", vdx::sim::PeriodText(0), vdx::sim::PeriodText(vdx::sim::PeriodMinutes)});
      const Outcome ch = Spawn(CheckArgs(*d, d->Dir.string() + "-checked"));
      const auto acc = vdx::sim::Compare(Text(d->Dir / "truth.csv"), Text(out / "qsos.csv"));
      std::snprintf(buf, sizeof buf,
                    "python %s: check_cross.py %.1f s, %.0f MiB; check %.2f s; ratio %.3f (goal <= 0.05); the "
                    "script's removals found %.4f, precision %.4f",
                    d->Name.c_str(), py.Seconds, static_cast<double>(py.PeakKib) / 1024.0, ch.Seconds,
                    ch.Seconds / py.Seconds, acc.Removals.Recall(), acc.Removals.Precision());
      summary.push_back(buf);
      std::puts(buf);
    }
  }
  std::puts("");
  for (const auto& s : summary) std::puts(s.c_str());
  return 0;
}
