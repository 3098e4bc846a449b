// vondrel-sim: writes a simulated contest (Cabrillo logs with injected errors and their truth),
// and compares a check's statuses with a contest's truth.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compare.h"
#include "contest.h"
#include "logs/cty_dat.h"
#include "output.h"
#include "stations.h"
#include "support/failure.h"
#include "support/option_reader.h"

namespace {

const char* kUsage =
    "usage: vondrel-sim --out DIR [options]\n"
    "       vondrel-sim compare TRUTH.csv QSOS.csv\n"
    "\n"
    "Writes a simulated Vondrel DX Contest: DIR/logs/CALL.log, one Cabrillo 3.0 log per station\n"
    "that sent one, and the truth: DIR/truth.csv (the status a checker run with the contest's\n"
    "period must give every QSO line, and the error injected), DIR/logs.csv (every station, its\n"
    "clock offset and categories), DIR/categories.csv (each log's category, as --categories takes\n"
    "it), DIR/received.txt (the log files in the order received, as --order takes it),\n"
    "DIR/contest.txt (options, period). One seed, one contest.\n"
    "\n"
    "  --seed N              the generator's seed (default 1)\n"
    "  --stations N          stations on the air (default 3000); about 2/3 send a log\n"
    "  --mean-qsos N         mean QSOs a station makes (default 200; log sizes are lognormal)\n"
    "  --log-share F         share of the stations that send a log (default 0.67)\n"
    "  --domestic-share F    share of domestic (UR) stations, which send their oblast (default 0.3)\n"
    "  --errors F            scale of every error rate (default 1; 0: no errors)\n"
    "  --digi                digital modes too (default CW and SSB)\n"
    "  --shape NAME          contest (default); pair: two stations with --qsos QSOs on one band;\n"
    "                        star: --stations stations that all worked one more; edit: a contest\n"
    "                        of callsigns K0AAA..K9JJJ, each one edit from many others, with five\n"
    "                        times the errors\n"
    "  --qsos N              QSOs of the pair shape (default 100000)\n"
    "  --both-wrong-band F   rate per QSO (times --errors) of both sides logging the same wrong\n"
    "                        band, which the check accepts (default 0; 0.002 is realistic)\n"
    "  --resubmitted F       share of the logs sent two or three times, the earlier files each\n"
    "                        missing some lines: CALL.log, then CALL-2.log (CALL-3.log), their\n"
    "                        modification times and DIR/received.txt in the order received (default 0)\n"
    "  --checklogs F         share of the logs sent as checklogs (default 0)\n"
    "  --adif F              share of the logs (of CW and SSB) written as ADIF, CALL.adi (default 0)\n"
    "  --power-categories    headers give CATEGORY-POWER, -ASSISTED and -TRANSMITTER too\n"
    "  --cty FILE            cty.dat (default /usr/share/hamradio-files/cty.dat)\n"
    "  --dom FILE            the domestic list (default Plugins/Vondrel.DOM beside the program)\n"
    "\n"
    "compare prints, per status, how many lines the truth and the check gave it, recall and\n"
    "precision; the removals found, their precision and the valid QSOs removed; the lines of\n"
    "superseded files are counted apart, never joined.\n"
    "Exit status: 0 done, 1 error, 64 bad arguments.\n";

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string BesideProgram(const std::string& rel) {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? rel : (exe.parent_path() / rel).string();
}

using vdx::support::Failure;
using vdx::support::FailureKind;

Failure BadArguments(const std::string& why) { return Failure(why, FailureKind::BadArguments); }

// Bad arguments get the usage and 64 (sysexits' EX_USAGE); any other failure 1.
int Report(const Failure& e) {
  std::fprintf(stderr, "vondrel-sim: %s\n", e.what());
  if (e.Kind != FailureKind::BadArguments) return 1;
  std::fputs(kUsage, stderr);
  return 64;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "compare") {
      if (args.size() != 3) throw BadArguments("compare takes TRUTH.csv and QSOS.csv");
      const auto a = vdx::sim::Compare(ReadAll(args[1]), ReadAll(args[2]));
      std::fputs(vdx::sim::Report(a).c_str(), stdout);
      return 0;
    }
    vdx::sim::Options o;
    std::string out, cty = "/usr/share/hamradio-files/cty.dat", dom = BesideProgram("Plugins/Vondrel.DOM");
    vdx::support::OptionReader r(args);
    while (r.Next()) {
      auto number = [&]() {
        const std::string option = r.Arg();
        const std::string v = r.Value();
        char* end = nullptr;
        const double d = std::strtod(v.c_str(), &end);
        if (v.empty() || *end || !std::isfinite(d) || d < 0) throw BadArguments(option + ": '" + v + "' is no number");
        return d;
      };
      if (r.Is("--help") || r.Is("-h")) {
        std::fputs(kUsage, stdout);
        return 0;
      } else if (r.Is("--out")) out = r.Value();
      else if (r.Is("--seed")) o.Seed = static_cast<std::uint64_t>(number());
      else if (r.Is("--stations")) o.Stations = static_cast<int>(number());
      else if (r.Is("--mean-qsos")) o.MeanQsos = number();
      else if (r.Is("--log-share")) o.LogShare = number();
      else if (r.Is("--domestic-share")) o.DomesticShare = number();
      else if (r.Is("--errors")) o.Errors = number();
      else if (r.Is("--digi")) o.Digi = true;
      else if (r.Is("--qsos")) o.PairQsos = static_cast<int>(number());
      else if (r.Is("--both-wrong-band")) o.BothWrongBand = number();
      else if (r.Is("--resubmitted")) o.Resubmitted = number();
      else if (r.Is("--checklogs")) o.Checklogs = number();
      else if (r.Is("--adif")) o.Adif = number();
      else if (r.Is("--power-categories")) o.PowerCategories = true;
      else if (r.Is("--cty")) cty = r.Value();
      else if (r.Is("--dom")) dom = r.Value();
      else if (r.Is("--shape")) {
        const std::string s = r.Value();
        if (s == "contest") o.Kind = vdx::sim::Shape::Contest;
        else if (s == "pair") o.Kind = vdx::sim::Shape::Pair;
        else if (s == "star") o.Kind = vdx::sim::Shape::Star;
        else if (s == "edit") o.Kind = vdx::sim::Shape::Edit;
        else throw BadArguments("unknown shape " + s);
      } else r.Unknown();
    }
    if (out.empty()) throw BadArguments("--out DIR is needed");
    if (o.Stations < 2 || o.Stations > 10000 * 10 || o.MeanQsos < 1 || o.LogShare > 1 || o.DomesticShare > 1 ||
        o.BothWrongBand > 1 || o.Resubmitted > 1 || o.Checklogs > 1 || o.Adif > 1 || o.PairQsos < 1)
      throw BadArguments("an option is out of range");
    if (o.Kind == vdx::sim::Shape::Edit && o.Stations > 10000)
      throw BadArguments("the edit shape has room for 10000 stations");
    const auto t0 = std::chrono::steady_clock::now();
    const std::string ctyText = ReadAll(cty);
    const auto ctyDat = vdx::logs::CtyDat::Parse(ctyText);
    vdx::sim::CallMaker calls(ctyText, ReadAll(dom), &ctyDat);
    if (calls.DomesticPrefixCount() == 0) throw std::runtime_error(dom + " has no main prefix=oblast line");
    const vdx::sim::Contest c = vdx::sim::Simulate(o, calls);
    vdx::sim::WriteContest(c, out);
    long logs = 0, lines = 0;
    for (size_t i = 0; i < c.Stations.size(); ++i) {
      logs += c.Stations[i].SendsLog;
      lines += static_cast<long>(c.Logs[i].size());
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("vondrel-sim: %zu stations, %ld logs, %ld QSO lines in %s/logs (%.1f s)\n", c.Stations.size(), logs,
                lines, out.c_str(), s);
    return 0;
  } catch (const Failure& e) {
    return Report(e);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vondrel-sim: %s\n", e.what());
    return 1;
  }
}
