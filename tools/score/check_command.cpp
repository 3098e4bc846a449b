#include "check_command.h"

#ifdef _WIN32
#include <io.h>
#define VDX_ISATTY(fd) _isatty(fd)
#else
#include <unistd.h>
#define VDX_ISATTY(fd) isatty(fd)
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include "base/stringlist.h"
#include "base/text.h"
#include "check/contest_check.h"
#include "check/contest_logs.h"
#include "check/log_file.h"
#include "check/output_file.h"
#include "check/parallel.h"
#include "check/results.h"
#include "domfile/dom_list.h"
#include "failure.h"
#include "logs/cty_file.h"
#include "logs/file_bytes.h"
#include "support/program_files.h"

namespace vdx::score {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kCheckUsage =
    "usage: vondrel-score check LOG|FOLDER... --out DIR [--window MINUTES] [--period START END] [--cty FILE]"
    " [--dom FILE] [--codepage N]";

constexpr const char* kCheckHelp =
    "vondrel-score check cross-checks every log of a contest against the others and writes the results.\n"
    "\n"
    "usage: vondrel-score check LOG|FOLDER... --out DIR [options]\n"
    "\n"
    "LOG is a Cabrillo or ADIF log (told by its content); a FOLDER gives every file in it. Each QSO\n"
    "line gets one status: ok, dupe, busted_exch, busted_call, nil, unverified, unique, out_of_period.\n"
    "DIR receives qsos.csv, results.csv, results.json, reports/CALL.txt and index.html with\n"
    "logs/CALL.html; it is written beside and renamed into place, so a failed run keeps the old DIR.\n"
    "\n"
    "options:\n"
    "  --out DIR             the results folder (replaced whole)\n"
    "  --window MINUTES      how far apart two logs' times of one QSO may be, after the logs'\n"
    "                        clock offsets (default 5)\n"
    "  --period START END    the contest period, UTC, as 2026-12-19T12:00 (or \"2026-12-19 1200\"): its\n"
    "                        first minute and the first minute after it; QSOs outside are out_of_period\n"
    "  --cty FILE            the cty.dat country file (default: cty.dat beside this program,\n"
    "                        else the system's)\n"
    "  --dom FILE            the domestic multiplier list: received oblast codes it lacks are warned\n"
    "  --codepage N          the Windows code page of the logs' bytes that are no UTF-8, for the\n"
    "                        JSON and the pages (default 1252; 1251 for Cyrillic)\n"
    "\n"
    "exit status: 0 checked; 2 checked, but a file or some QSO lines could not be read (named on\n"
    "stderr); 1 nothing written (a bad option, no readable log, the results not writable).\n";

struct CheckArgs {
  std::vector<std::string> inputs;
  std::string out, cty, dom;
  check::CheckOptions options;
  bool help = false;
};

std::int32_t ParseMoment(const std::string& text) {
  std::string t = text;
  if (!t.empty() && (t.back() == 'Z' || t.back() == 'z')) t.pop_back();
  const size_t split = t.find_first_of("T ");
  std::int32_t m = check::kNoTime;
  if (split != std::string::npos) m = check::MinutesOf(t.substr(0, split), t.substr(split + 1));
  if (m == check::kNoTime)
    throw Failure("--period takes two times like 2026-12-19T12:00 or \"2026-12-19 1200\", not '" + text + "'");
  return m;
}

CheckArgs ParseCheckArgs(int argc, char** argv) {
  CheckArgs a;
  for (int i = 1; i < argc; ++i) {
    const std::string_view s = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw Failure("option " + std::string(s) + " needs a value");
      return argv[++i];
    };
    if (s == "--help" || s == "-h") {
      a.help = true;
    } else if (s == "--out") {
      a.out = value();
    } else if (s == "--window") {
      const std::string v = value();
      if (v.empty() || v.size() > 4 || v.find_first_not_of("0123456789") != std::string::npos)
        throw Failure("--window takes a whole number of minutes, not " + v);
      a.options.WindowMinutes = std::stoi(v);
    } else if (s == "--period") {
      const std::string start = value();
      const std::string end = value();
      a.options.PeriodStart = ParseMoment(start);
      a.options.PeriodEnd = ParseMoment(end);
      if (*a.options.PeriodEnd <= *a.options.PeriodStart) throw Failure("--period: END must come after START");
    } else if (s == "--cty") {
      a.cty = value();
    } else if (s == "--dom") {
      a.dom = value();
    } else if (s == "--codepage") {
      const std::string v = value();
      Text why;
      if (v.empty() || v.size() > 5 || v.find_first_not_of("0123456789") != std::string::npos)
        throw Failure("--codepage takes a Windows code page number, not " + v);
      if (!SelectCodePage(static_cast<unsigned>(std::stoul(v)), why)) throw Failure("--codepage: " + why);
    } else if (s.size() > 1 && s[0] == '-') {
      throw Failure("unknown option " + std::string(s) + " for check");
    } else {
      a.inputs.emplace_back(s);
    }
  }
  if (a.help) return a;
  if (a.inputs.empty() || a.out.empty()) throw Failure(kCheckUsage);
  return a;
}

logs::CtyDat LoadCountries(const std::string& given) {
  try {
    return support::LoadCtyDat(given);
  } catch (const logs::CtyError& e) {
    throw Failure(e.what());
  }
}

// A line on the terminal saying how far the check is, once it has taken a second.
class Progress {
 public:
  Progress() : terminal_(VDX_ISATTY(2) != 0), start_(Clock::now()) {}
  void Show(const std::string& what) {
    if (!terminal_ || Clock::now() - start_ < std::chrono::seconds(1)) return;
    std::fprintf(stderr, "\r\x1b[Kvondrel-score check: %s", what.c_str());
    std::fflush(stderr);
    shown_ = true;
  }
  void Done() {
    if (shown_) std::fprintf(stderr, "\r\x1b[K");
  }
  double Seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

 private:
  bool terminal_;
  bool shown_ = false;
  Clock::time_point start_;
};

// The files to read: a folder's files in name order, a file as given.
std::vector<std::string> InputFiles(const std::vector<std::string>& inputs, bool& skipped) {
  std::vector<std::string> files;
  for (const std::string& in : inputs) {
    std::error_code ec;
    const fs::path path = logs::Utf8Path(in);
    if (fs::is_directory(path, ec)) {
      std::vector<std::string> inside;
      for (const fs::directory_entry& e : fs::directory_iterator(path, ec))
        if (e.is_regular_file(ec)) inside.push_back(logs::Utf8Text(e.path()));
      if (ec) {
        std::fprintf(stderr, "vondrel-score: %s: cannot be listed: skipped\n", in.c_str());
        skipped = true;
      }
      std::sort(inside.begin(), inside.end());
      files.insert(files.end(), inside.begin(), inside.end());
    } else if (fs::is_regular_file(path, ec)) {
      files.push_back(in);
    } else {
      std::fprintf(stderr, "vondrel-score: %s: no such file or folder: skipped\n", in.c_str());
      skipped = true;
    }
  }
  return files;
}

std::string RandomSuffix() {
  std::random_device rd;
  const auto now = static_cast<unsigned long long>(Clock::now().time_since_epoch().count());
  return std::to_string(rd()) + "-" + std::to_string(now % 1000000007ULL);
}

// Files are read side by side in batches and added in the order given, so that the results do
// not depend on which file was read first; the next batch is read while the last one is added.
// A batch holds at most kBatch files and kBatchBytes of them (one file at least): a file's
// records take many times its bytes until they are added, so a batch over that size (one large
// file) is read alone, not beside another.
check::ContestLogs ReadLogs(const std::vector<std::string>& files, Progress& progress, bool& skipped) {
  constexpr size_t kBatch = 64;
  constexpr std::uintmax_t kBatchBytes = 4 << 20;
  struct Batch {
    size_t first, count;
    std::uintmax_t bytes;
  };
  std::vector<Batch> batches;
  for (size_t first = 0; first < files.size();) {
    std::uintmax_t bytes = 0;
    size_t count = 0;
    for (; count < kBatch && first + count < files.size(); ++count) {
      std::error_code ec;
      const std::uintmax_t size = fs::file_size(logs::Utf8Path(files[first + count]), ec);
      if (count > 0 && bytes + (ec ? 0 : size) > kBatchBytes) break;
      bytes += ec ? 0 : size;
    }
    batches.push_back({first, count, bytes});
    first += count;
  }
  struct Read {
    std::vector<check::SubmittedLog> Logs = std::vector<check::SubmittedLog>(kBatch);
    std::vector<std::string> Errors = std::vector<std::string>(kBatch);
  };
  Read buffers[2];
  auto readBatch = [&](size_t b) {
    Read& r = buffers[b % 2];
    const size_t first = batches[b].first;
    check::ParallelFor(batches[b].count, [&](unsigned, size_t k) {
      r.Errors[k].clear();
      try {
        r.Logs[k] = check::ReadSubmittedLog(files[first + k]);
      } catch (const check::LogFileError& e) {
        r.Errors[k] = e.what();
      }
    });
  };

  check::ContestLogs logs;
  if (!batches.empty()) readBatch(0);
  for (size_t b = 0; b < batches.size(); ++b) {
    progress.Show("reading logs " + std::to_string(batches[b].first) + "/" + std::to_string(files.size()));
    // Whatever the reader of the next batch raises (out of memory, say) is raised here, after
    // the join, rather than ending the process from its thread.
    std::exception_ptr nextFailure;
    std::thread next;
    struct Joiner {  // the next batch's reader is joined however this one ends
      std::thread& t;
      ~Joiner() {
        if (t.joinable()) t.join();
      }
    } joiner{next};
    const bool alone = batches[b].bytes > kBatchBytes || (b + 1 < batches.size() && batches[b + 1].bytes > kBatchBytes);
    if (b + 1 < batches.size() && !alone)
      next = std::thread([&, b] {
        try {
          readBatch(b + 1);
        } catch (...) {
          nextFailure = std::current_exception();
        }
      });
    Read& r = buffers[b % 2];
    const size_t first = batches[b].first, count = batches[b].count;
    for (size_t k = 0; k < count; ++k) {
      const std::string& file = files[first + k];
      const check::SubmittedLog log = std::move(r.Logs[k]);
      r.Logs[k] = {};
      if (!r.Errors[k].empty()) {
        std::fprintf(stderr, "vondrel-score: %s: skipped\n", r.Errors[k].c_str());
        skipped = true;
        continue;
      }
      if (!log.Read.Skipped.empty()) {
        const logs::LogSkip& s = log.Read.Skipped.front();
        std::fprintf(stderr, "vondrel-score: %s: %zu QSO lines skipped (first: line %d: %s)\n", file.c_str(),
                     log.Read.Skipped.size(), s.Line, s.Reason.c_str());
        skipped = true;
      }
      if (log.CallFromFileName)
        std::fprintf(stderr, "vondrel-score: warning: %s has no CALLSIGN: checked as %s\n", file.c_str(),
                     log.Call.c_str());
      const Text replaced = logs.Add(log.Call, file, log.Category, log.Read);
      if (!replaced.empty())
        std::fprintf(stderr, "vondrel-score: warning: two logs of %s: %s is replaced by %s, given later\n",
                     log.Call.c_str(), replaced.c_str(), file.c_str());
    }
    if (next.joinable()) next.join();
    if (nextFailure) std::rethrow_exception(nextFailure);
    if (b + 1 < batches.size() && alone) readBatch(b + 1);
  }
  return logs;
}

// Removes a folder of results: its files side by side (where a file system takes its time over
// each removal, that time is spread), then what is left.
void RemoveFolder(const fs::path& folder) {
  std::error_code ec;
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  check::ParallelFor(files.size(), [&](unsigned, size_t k) {
    std::error_code ignored;
    fs::remove(files[k], ignored);
  });
  fs::remove_all(folder, ec);
}

// Writes the results into a new folder beside DIR, then puts it in DIR's place: DIR is either
// the old results or the new ones, whole, whatever fails.
void WriteFolder(const std::string& out, const check::ContestLogs& logs, check::CheckResult& result) {
  fs::path dir = fs::absolute(logs::Utf8Path(out));
  if (!dir.has_filename()) dir = dir.parent_path();  // "results/" names the folder results
  const fs::path parent = dir.parent_path();
  const fs::path name = dir.filename();
  const std::string suffix = RandomSuffix();
  auto beside = [&](const std::string& kind) {  // ".NAME.new-123": hidden, and never a name of ours
    fs::path p(".");
    p += name;
    p += "." + kind + "-" + suffix;
    return parent / p;
  };
  const fs::path fresh = beside("new"), old = beside("old");
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) throw Failure(out + ": exists and is no folder");
  if (!fs::create_directory(fresh, ec)) throw Failure(logs::Utf8Text(fresh) + ": cannot be made beside " + out);
  try {
    check::WriteResults(fresh, logs, result);
  } catch (const std::exception& e) {
    RemoveFolder(fresh);
    throw Failure(std::string(e.what()) + "; " + out + " is left as it was");
  }
  const bool hadOld = fs::exists(dir, ec);
  if (hadOld) {
    fs::rename(dir, old, ec);
    if (ec) {
      const std::string why = ec.message();
      RemoveFolder(fresh);
      throw Failure(out + ": cannot be replaced (" + why + "); left as it was");
    }
  }
  fs::rename(fresh, dir, ec);
  if (ec) {
    const std::string why = ec.message();
    if (hadOld) fs::rename(old, dir, ec);
    RemoveFolder(fresh);
    throw Failure(out + ": cannot be written (" + why + "); left as it was");
  }
  if (hadOld) RemoveFolder(old);
}

// Warns once about the received oblast codes that the domestic multiplier list does not hold.
void WarnUnknownOblasts(const std::string& domFile, const check::ContestLogs& logs) {
  TStringList lines;
  LoadDomFile(domFile, lines);
  std::unordered_set<Text> codes;
  for (int i = 0; i < lines.Count(); ++i) {
    Text code;
    if (DomLineOblastCode(lines[i], code)) codes.insert(UpperAscii(code));
  }
  // The codes as the scorer reads them from the received reports.
  std::vector<std::uint8_t> unknown(logs.Oblasts.Size());
  for (std::uint32_t o = 0; o < logs.Oblasts.Size(); ++o) unknown[o] = !codes.contains(Text(logs.Oblasts[o]));
  long long count = 0;
  std::string example;
  for (const check::CheckLog& l : logs.Logs) {
    if (l.Superseded) continue;
    for (std::uint32_t i = l.First; i < l.First + l.Count; ++i) {
      const check::CheckQso& q = logs.Qsos[i];
      if (q.oblast == check::kNoOblast || !unknown[q.oblast]) continue;
      if (count++ == 0)
        example = l.Call + " line " + std::to_string(q.line) + " received " + Text(logs.Exchanges[q.received]);
    }
  }
  if (count > 0)
    std::fprintf(stderr, "vondrel-score: warning: %lld oblast codes the domestic list does not hold (first: %s)\n",
                 count, example.c_str());
}

}  // namespace

int RunCheck(int argc, char** argv) {
  const CheckArgs a = ParseCheckArgs(argc, argv);
  if (a.help) {
    std::printf("%s", kCheckHelp);
    return 0;
  }
  if (!a.dom.empty() && !fs::is_regular_file(logs::Utf8Path(a.dom))) throw Failure(a.dom + ": no such file");
  const logs::CtyDat cty = LoadCountries(a.cty);
  Progress progress;
  bool skipped = false;
  const std::vector<std::string> files = InputFiles(a.inputs, skipped);

  check::ContestLogs logs = ReadLogs(files, progress, skipped);
  if (logs.Logs.empty()) throw Failure("no log could be read; " + a.out + " is left as it was");

  if (!a.dom.empty()) WarnUnknownOblasts(a.dom, logs);
  progress.Show("matching " + std::to_string(logs.Qsos.size()) + " QSO lines");
  check::CheckResult result = check::CheckContest(logs, cty, a.options);
  progress.Show("writing " + a.out);
  WriteFolder(a.out, logs, result);
  progress.Done();

  auto n = [&](check::Status s) { return result.ByStatus[static_cast<int>(s)]; };
  std::printf(
      "checked %d logs, %lld QSO lines in %.2f s: removed %lld dupe, %lld nil, %lld busted_call, %lld busted_exch,"
      " %lld out_of_period; counted %lld ok, %lld unverified, %lld unique; results in %s\n",
      result.LogCount, static_cast<long long>(result.Lines), progress.Seconds(),
      static_cast<long long>(n(check::Status::Dupe)), static_cast<long long>(n(check::Status::Nil)),
      static_cast<long long>(n(check::Status::BustedCall)), static_cast<long long>(n(check::Status::BustedExch)),
      static_cast<long long>(n(check::Status::OutOfPeriod)), static_cast<long long>(n(check::Status::Ok)),
      static_cast<long long>(n(check::Status::Unverified)), static_cast<long long>(n(check::Status::Unique)),
      a.out.c_str());
  return skipped ? 2 : 0;
}

}  // namespace vdx::score
