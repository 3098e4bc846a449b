#include "check_command.h"

#ifndef _WIN32
#include <fcntl.h>  // renameat2's AT_FDCWD
#endif

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <new>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include "base/paths.h"
#include "base/file_output.h"
#include "base/stringlist.h"
#include "base/text.h"
#include "check/contest_check.h"
#include "check/contest_logs.h"
#include "check/entry_category.h"
#include "check/entry_warnings.h"
#include "check/log_report.h"
#include "check/log_file.h"
#include "check/output_file.h"
#include "check/parallel.h"
#include "check/resubmissions.h"
#include "check/results.h"
#include "domfile/dom_list.h"
#include "failure.h"
#include "inputs.h"
#include "logs/cty_file.h"
#include "logs/file_bytes.h"
#include "base/escape.h"
#include "base/lines.h"
#include "streams.h"
#include "support/option_reader.h"
#include "support/process_alive.h"
#include "scoring/contest_rules.h"
#include "support/program_files.h"

namespace vdx::score {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kCheckUsage =
    "usage: vondrel-score check LOG|FOLDER... --out DIR [--window MINUTES] [--period START END]"
    " [--offset-lines ok|out] [--cty FILE] [--dom FILE] [--order FILE] [--categories FILE] [--codepage N]";

constexpr const char* kCheckHelp =
    "vondrel-score check cross-checks every log of a contest against the others and writes the results.\n"
    "\n"
    "usage: vondrel-score check LOG|FOLDER... --out DIR [options]\n"
    "\n"
    "LOG is a Cabrillo or ADIF log (told by its content); a FOLDER gives every file in it and in its\n"
    "subfolders (SO/, MO/, ...), in the order of their paths; a link is followed, and a file or folder\n"
    "reached twice is read once. An entry that is no file (a link to nothing, a link loop, a FIFO, a\n"
    "device) or a folder that cannot be listed is named on stderr and skipped. Each QSO line gets one\n"
    "status: ok, dupe, busted_exch, busted_call, nil, unverified, unique, out_of_period; an X-QSO line\n"
    "(struck out) is x_qso: nothing for its log, a QSO for its partner. Logs are ranked per category,\n"
    "every category tag of the header counted (operator, band, mode, power, assisted, transmitter,\n"
    "overlay; Cabrillo 2.0's CATEGORY: read into them); checklogs confirm their partners' QSOs and are\n"
    "listed unranked. Of several logs of one callsign the one received last counts (see --order); the\n"
    "others are named on stderr, in superseded.csv, the report and the page. A CONTEST: of another\n"
    "contest, a CLAIMED-SCORE other than the log's claimed score and a category its QSOs contradict are\n"
    "warned about on stderr and in the log's report.\n"
    "DIR receives qsos.csv, results.csv, results.json, superseded.csv, reports/CALL.txt and index.html with\n"
    "logs/CALL.html, and the file .vondrel-check that marks it as the check's; it is written beside\n"
    "and swapped into place, so a failed run keeps the old DIR.\n"
    "\n"
    "options:\n"
    "  --out DIR             the results folder, replaced whole; missing parent folders are made. DIR\n"
    "                        must be new, empty, or hold .vondrel-check (the results of an earlier\n"
    "                        check); it must not be a link, nor be, hold or lie inside a LOG, FOLDER,\n"
    "                        --cty or --dom file. A run cleans the hidden .DIR.new-*/.DIR.old-*\n"
    "                        folders a stopped run left, and puts back a DIR that such a run took away.\n"
    "  --window MINUTES      how far apart two logs' times of one QSO may be, after the logs'\n"
    "                        clock offsets (default 5)\n"
    "  --period START END    the contest period, UTC, as 2026-12-19T12:00 (or \"2026-12-19 1200\"): its\n"
    "                        first minute and the first minute after it; QSOs outside are out_of_period\n"
    "  --offset-lines ok|out the lines of a log whose clock or date was off (found from its partners,\n"
    "                        any size: minutes, hours, a day, a year): judged at their corrected\n"
    "                        times (ok, the default), or out_of_period where their logged time is\n"
    "                        outside the period (out); its partners keep their QSOs either way\n"
    "  --cty FILE            the cty.dat country file (default: cty.dat beside this program,\n"
    "                        else the system's)\n"
    "  --dom FILE            the domestic multiplier list: received oblast codes it lacks are warned\n"
    "  --order FILE          the files in the order received, a path a line, oldest first (a relative\n"
    "                        path is taken from FILE's folder; blank and # lines are skipped): of\n"
    "                        several logs of one callsign, the one received last counts. Without it,\n"
    "                        or where it lacks one of a callsign's files, the newest modification\n"
    "                        time counts (a tie: the name sorting last, UT0ZZ-2.log after UT0ZZ.log)\n"
    "  --categories FILE     CSV lines CALL,CATEGORY (\"UT0ZZ,SINGLE-OP ALL CW LOW\"; the words in any\n"
    "                        order, in one field or several): the category of the log of CALL, for\n"
    "                        logs without a header (ADIF); it replaces a header's category\n"
    "  --codepage N          the Windows code page of the logs' bytes that are no UTF-8, for the\n"
    "                        JSON and the pages (default 1252; 1251 for Cyrillic)\n"
    "\n"
    "exit status: 0 checked; 2 checked, but a file, a folder entry or some QSO lines could not be\n"
    "read (named on stderr), or DIR refused before anything was read or written; 3 the results\n"
    "were written in full, but the summary could not be written to stdout; 1 nothing written (a bad\n"
    "option, no readable log, the results not writable).\n";

// The file that marks a folder as the check's results: only such a folder (or an empty one) is
// ever replaced, so that --out naming a folder of other files costs none of them.
constexpr const char* kMarkerName = ".vondrel-check";
constexpr const char* kMarkerText =
    "This folder holds the results of vondrel-score check. The next check with --out naming this\n"
    "folder replaces it whole; a folder without this file is never replaced.\n";

struct CheckArgs {
  std::vector<std::string> inputs;
  std::string out, cty, dom, order, categories;
  check::CheckOptions options;
  RunOptions common;
};

std::int32_t ParseMoment(const std::string& text) {
  std::string t = text;
  if (!t.empty() && (t.back() == 'Z' || t.back() == 'z')) t.pop_back();
  const size_t split = t.find_first_of("T ");
  std::int32_t m = check::kNoTime;
  if (split != std::string::npos) m = check::MinutesOf(t.substr(0, split), t.substr(split + 1));
  if (m == check::kNoTime)
    throw Failure("--period takes two times like 2026-12-19T12:00 or \"2026-12-19 1200\", not '" + text + "'",
                  FailureKind::BadArguments);
  return m;
}

CheckArgs ParseCheckArgs(std::span<const std::string> args) {
  CheckArgs a;
  support::OptionReader r(args, " for check");
  while (r.Next()) {
    const std::string_view s = r.Arg();
    auto value = [&] { return r.Value(); };
    if (ReadRunOption(r, a.common)) {
      // --help, --codepage
    } else if (s == "--out") {
      a.out = value();
    } else if (s == "--window") {
      a.options.WindowMinutes = static_cast<int>(r.Number(4, "takes a whole number of minutes"));
    } else if (s == "--period") {
      const std::string start = value();
      const std::string end = value();
      a.options.PeriodStart = ParseMoment(start);
      a.options.PeriodEnd = ParseMoment(end);
      if (*a.options.PeriodEnd <= *a.options.PeriodStart)
        throw Failure("--period: END must come after START", FailureKind::BadArguments);
    } else if (s == "--offset-lines") {
      const std::string v = value();
      if (v == "ok") a.options.Offsets = check::OffsetLines::Ok;
      else if (v == "out") a.options.Offsets = check::OffsetLines::Out;
      else throw Failure("--offset-lines takes ok or out, not " + v, FailureKind::BadArguments);
    } else if (s == "--cty") {
      a.cty = value();
    } else if (s == "--dom") {
      a.dom = value();
    } else if (s == "--order") {
      a.order = value();
    } else if (s == "--categories") {
      a.categories = value();
    } else if (r.IsOption()) {
      r.Unknown();
    } else {
      a.inputs.emplace_back(s);
    }
  }
  if (a.common.help) return a;
  if (a.inputs.empty() || a.out.empty()) throw Failure(kCheckUsage, FailureKind::BadArguments);
  return a;
}

// A line on the terminal saying how far the check is, once it has taken a second.
class Progress {
 public:
  explicit Progress(const Streams& io) : io_(io), terminal_(io.ErrIsTerminal()), start_(Clock::now()) {}
  void Show(const std::string& what) {
    if (!terminal_ || Clock::now() - start_ < std::chrono::seconds(1)) return;
    io_.Status("check: " + what);
    shown_ = true;
  }
  void Done() {
    if (shown_) io_.ClearStatus();
  }
  double Seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

 private:
  const Streams& io_;
  bool terminal_;
  bool shown_ = false;
  Clock::time_point start_;
};

// A path as the comparisons take it: absolute, with ".", ".." and links resolved as far as the
// path exists, and no trailing separator.
fs::path Resolved(const fs::path& p) {
  std::error_code ec;
  fs::path r = fs::weakly_canonical(fs::absolute(p, ec), ec);
  if (ec) r = fs::absolute(p, ec).lexically_normal();
  if (!r.has_filename() && r.has_relative_path()) r = r.parent_path();
  return r;
}

// Whether inner is outer or lies inside it, by the names of resolved paths.
bool Within(const fs::path& inner, const fs::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i)
    if (i == inner.end() || *i != *o) return false;
  return true;
}

// The results folder as given and as the check writes it.
struct OutFolder {
  std::string shown;  // as given, for messages
  fs::path dir;       // absolute and normalised, no trailing separator
  fs::path parent, name;
  fs::path resolved;  // Resolved(dir)
};

// A folder's identity and those of the folders above it, where they exist: a second name of one
// folder (a bind mount, a case-blind file system, a link above it) is told by these.
std::vector<FileIdentity> IdentitiesUp(const fs::path& p) {
  std::vector<FileIdentity> ids;
  for (fs::path q = p;;) {
    if (const auto id = IdentifyFile(Utf8Text(q))) ids.push_back(*id);
    const fs::path up = q.parent_path();
    if (up == q || up.empty()) break;
    q = up;
  }
  return ids;
}

// Why DIR may not be replaced, or nothing when it may: it is new, or an empty folder, or a
// folder that holds the marker.
std::optional<std::string> RefusedAsIs(const OutFolder& o) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(o.dir, ec);
  if (fs::is_symlink(st)) {
    const fs::path target = fs::read_symlink(o.dir, ec);
    return "is a symbolic link (to " + Utf8Text(target) +
           "): give the folder itself, which is replaced whole, not a link to it";
  }
  if (!fs::exists(st)) {
    if (ec && ec != std::errc::no_such_file_or_directory) return "cannot be examined (" + ec.message() + ")";
    return std::nullopt;
  }
  if (!fs::is_directory(st)) return "exists and is no folder";
  const fs::file_status marker = fs::symlink_status(o.dir / kMarkerName, ec);
  if (fs::is_regular_file(marker)) return std::nullopt;
  const bool empty = fs::is_empty(o.dir, ec);
  if (ec) return "cannot be listed (" + ec.message() + ")";
  if (empty) return std::nullopt;
  return std::string("holds files that vondrel-score check did not write (it has no ") + kMarkerName +
         "); give a new or empty folder, or the results folder of an earlier check";
}

// DIR as given, refused (a Failure naming the reason) when the check may not replace it: DIR is,
// holds or lies inside one of the inputs, or holds what is not the check's. Runs before anything
// is read or written.
OutFolder PlanOut(const std::string& out, const std::vector<std::string>& inputs) {
  OutFolder o;
  o.shown = out;
  auto refuse = [&](const std::string& why) -> Failure {
    return Failure(out + ": " + why + "; nothing written", FailureKind::Refused);
  };
  std::error_code ec;
  o.dir = fs::absolute(Utf8Path(out), ec).lexically_normal();
  if (ec) throw refuse("cannot be made absolute (" + ec.message() + ")");
  if (!o.dir.has_filename() && o.dir.has_relative_path()) o.dir = o.dir.parent_path();  // "results/"
  if (!o.dir.has_relative_path()) throw refuse("is the root of a file system");
  o.parent = o.dir.parent_path();
  o.name = o.dir.filename();
  o.resolved = Resolved(o.dir);

  const std::vector<FileIdentity> outAndUp = IdentitiesUp(o.resolved);
  const std::optional<FileIdentity> outId = IdentifyFile(Utf8Text(o.dir));
  for (const std::string& in : inputs) {
    const fs::path path = Resolved(Utf8Path(in));
    const std::optional<FileIdentity> inId = IdentifyFile(Utf8Text(path));
    const bool same = path == o.resolved || (inId && outId && *inId == *outId);
    if (same) throw refuse("is the input " + in + " itself");
    if (Within(o.resolved, path) || (inId && std::find(outAndUp.begin(), outAndUp.end(), *inId) != outAndUp.end()))
      throw refuse("lies inside the input " + in);
    if (Within(path, o.resolved)) throw refuse("holds the input " + in);
    if (outId && inId) {
      const std::vector<FileIdentity> inAndUp = IdentitiesUp(path);
      if (std::find(inAndUp.begin(), inAndUp.end(), *outId) != inAndUp.end()) throw refuse("holds the input " + in);
    }
  }
  if (const auto why = RefusedAsIs(o)) throw refuse(*why);
  return o;
}

// The hidden folders a run writes beside DIR: ".NAME.new-PID-N" (the new results, until they take
// DIR's place) and ".NAME.old-PID-N" (the old ones, while they make way).
std::string BesidePrefix(const OutFolder& o, const std::string& kind) {
  return "." + Utf8Text(o.name) + "." + kind + "-";
}

bool IsBesideName(const OutFolder& o, const std::string& name) {
  return name.starts_with(BesidePrefix(o, "new")) || name.starts_with(BesidePrefix(o, "old"));
}

fs::path Beside(const OutFolder& o, const std::string& kind) {
  std::random_device rd;
  const auto now = static_cast<unsigned long long>(Clock::now().time_since_epoch().count());
  return o.parent / Utf8Path(BesidePrefix(o, kind) + std::to_string(support::OwnProcessId()) + "-" +
                             std::to_string(rd()) + std::to_string(now % 1000000007ULL));
}

// Whether the run that named a hidden folder may still be working on it: its process is there.
bool WriterAlive(const std::string& rest) {
  const size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string::npos || dash > 9 ||
      rest.substr(0, dash).find_first_not_of("0123456789") != std::string::npos)
    return false;
  const long long pid = std::stoll(rest.substr(0, dash));
  return pid > 1 && support::ProcessRunning(pid);
}

// Removes a folder of results: its files side by side (where a file system takes its time over
// each removal, that time is spread), then what is left, the marker last: a removal stopped
// half-way leaves a folder that still says it is the check's, which the next run removes. Links
// inside are removed, never followed.
void RemoveFolder(const fs::path& folder) {
  std::error_code ec;
  const fs::path marker = folder / kMarkerName;
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec) && it->path() != marker) files.push_back(it->path());
  check::ParallelFor(files.size(), [&](unsigned, size_t k) {
    std::error_code ignored;
    fs::remove(files[k], ignored);
  });
  std::vector<fs::path> rest;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->path() != marker) rest.push_back(it->path());
  for (const fs::path& p : rest) fs::remove_all(p, ec);
  fs::remove_all(folder, ec);
}

// Whether a hidden folder beside DIR is the check's: it holds the marker, or (a ".DIR.new-*" of
// a run stopped before its marker was in place) nothing but the marker's file on its way.
bool IsChecksFolder(const fs::path& folder, bool isNew) {
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(folder, ec))) return false;
  if (fs::is_regular_file(fs::symlink_status(folder / kMarkerName, ec))) return true;
  if (!isNew) return false;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (!Utf8Text(it->path().filename()).starts_with(kMarkerName) || !it->is_regular_file(ec)) return false;
  return !ec;
}

// What a stopped run left beside DIR: a DIR it took away is put back from its ".DIR.old-*", and
// the hidden folders of the check's (IsChecksFolder, of runs no longer running) are removed. A
// hidden folder that is not the check's is nobody's to remove, and stays.
void TidyBeside(const OutFolder& o, const Streams& io) {
  std::error_code ec;
  if (!fs::is_directory(o.parent, ec)) return;
  const std::string newPrefix = BesidePrefix(o, "new"), oldPrefix = BesidePrefix(o, "old");
  std::vector<fs::path> olds, news;
  for (auto it = fs::directory_iterator(o.parent, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = Utf8Text(it->path().filename());
    const bool isNew = name.starts_with(newPrefix), isOld = name.starts_with(oldPrefix);
    if (!isNew && !isOld) continue;
    if (!IsChecksFolder(it->path(), isNew)) continue;
    if (WriterAlive(name.substr((isNew ? newPrefix : oldPrefix).size()))) continue;
    (isOld ? olds : news).push_back(it->path());
  }
  std::sort(olds.begin(), olds.end());
  std::sort(news.begin(), news.end());
  if (!fs::exists(fs::symlink_status(o.dir, ec)) && !olds.empty()) {
    // The newest of them, should several runs have been stopped so.
    auto newest = olds.begin();
    for (auto it = olds.begin(); it != olds.end(); ++it) {
      std::error_code e1, e2;
      if (fs::last_write_time(*it, e1) > fs::last_write_time(*newest, e2)) newest = it;
    }
    std::error_code e;
    fs::rename(*newest, o.dir, e);
    if (e) {
      io.Say(o.shown + ": missing, and cannot be put back from " + Utf8Text(*newest) + " (" + e.message() + ")");
    } else {
      io.Say(o.shown + ": put back from " + Utf8Text(newest->filename()) +
             ", where a run stopped while replacing it had left it");
      olds.erase(newest);
    }
  }
  for (const std::vector<fs::path>* list : {&news, &olds})
    for (const fs::path& p : *list) {
      RemoveFolder(p);
      io.Say("removed " + Utf8Text(p) + ", left by a run that was stopped");
    }
}

// The files to read. A folder gives its files and those of its subfolders, sorted by path; what
// it holds that is no file (a link to nothing, a link loop, a FIFO, a device) or cannot be listed
// is named and counted as skipped. A folder is read once however many links lead to it, and the
// results folder (or its hidden neighbours) never. A file or folder given again (twice, or inside
// a folder given too) or a link to a file read already is read once: one file is one log, never
// two logs of one callsign of which one supersedes the other.
class InputLister {
 public:
  InputLister(const OutFolder& out, const Streams& io, bool& skipped) : out_(out), io_(io), skipped_(skipped) {}

  std::vector<std::string> Files(const std::vector<std::string>& inputs) {
    std::vector<std::string> files;
    for (const std::string& in : inputs) {
      std::vector<std::string> found;
      Entry(Utf8Path(in), found, true);
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    }
    return files;
  }

 private:
  void Skip(const fs::path& p, const std::string& why) {
    io_.Say(Utf8Text(p) + ": " + why + ": skipped");
    skipped_ = true;
  }

  // One path: a file is taken, a folder listed, anything else named.
  void Entry(const fs::path& p, std::vector<std::string>& found, bool given) {
    std::error_code ec;
    const fs::file_status st = fs::status(p, ec);
    if (ec || !fs::exists(st)) {
      std::error_code e;
      if (fs::is_symlink(fs::symlink_status(p, e))) {
        if (ec == std::errc::too_many_symbolic_link_levels) Skip(p, "a link in a loop");
        else if (ec == std::errc::no_such_file_or_directory || !ec)
          Skip(p, "a link to nothing (" + Utf8Text(fs::read_symlink(p, e)) + ")");
        else Skip(p, "a link that cannot be followed (" + ec.message() + ")");
      } else if (given && (ec == std::errc::no_such_file_or_directory || !ec)) {
        Skip(p, "no such file or folder");
      } else {
        Skip(p, "cannot be examined (" + ec.message() + ")");
      }
      return;
    }
    switch (st.type()) {
      case fs::file_type::regular: File(p, found, given); return;
      case fs::file_type::directory: Folder(p, found, given); return;
      case fs::file_type::fifo: Skip(p, "a FIFO, no file"); return;
      case fs::file_type::socket: Skip(p, "a socket, no file"); return;
      case fs::file_type::block:
      case fs::file_type::character: Skip(p, "a device, no file"); return;
      default: Skip(p, "no file"); return;
    }
  }

  static bool IsLink(const fs::path& p) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(p, ec));
  }

  void File(const fs::path& file, std::vector<std::string>& found, bool given) {
    const std::optional<FileIdentity> id = IdentifyFile(Utf8Text(file));
    const std::string key =
        id ? std::to_string(id->Volume) + ":" + std::to_string(id->Index) : Utf8Text(Resolved(file));
    const auto [first, added] = files_.emplace(key, Utf8Text(file));
    if (added) {
      found.push_back(Utf8Text(file));
    } else if (given || IsLink(file)) {
      // A file met again as the folder's own entry (given before by itself) needs no word.
      io_.Say(Utf8Text(file) + ": the same file as " + first->second + ": read once");
    }
  }

  void Folder(const fs::path& folder, std::vector<std::string>& found, bool given) {
    const fs::path resolved = Resolved(folder);
    if (Within(resolved, out_.resolved) ||
        (resolved.parent_path() == out_.resolved.parent_path() && IsBesideName(out_, Utf8Text(resolved.filename())))) {
      io_.Say(Utf8Text(folder) + ": the results folder (or one beside it): not read");
      return;
    }
    if (!read_.insert(resolved).second) {
      if (given) io_.Say(Utf8Text(folder) + ": a folder read already: read once");
      else if (IsLink(folder)) Skip(folder, "a folder read already (through a link)");
      return;
    }
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
      Skip(folder, "a folder that cannot be listed (" + ec.message() + ")");
      return;
    }
    std::vector<fs::path> entries;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) entries.push_back(it->path());
    if (ec) Skip(folder, "a folder that cannot be listed to its end (" + ec.message() + "); the rest of it");
    std::sort(entries.begin(), entries.end());
    for (const fs::path& e : entries) Entry(e, found, false);
  }

  const OutFolder& out_;
  const Streams& io_;
  bool& skipped_;
  std::set<fs::path> read_;
  std::map<std::string, std::string> files_;  // a file's identity -> the path it was first met by
};

// A list file's lines: trimmed, blank and # lines left out, a UTF-8 byte order mark dropped.
std::vector<std::pair<int, Text>> ListLines(const std::string& file, const std::string& option) {
  std::string why;
  const std::optional<std::string> bytes = logs::ReadFileBytes(file, &why);
  if (!bytes) throw Failure(option + " " + file + ": cannot be read" + (why.empty() ? "" : " (" + why + ")"));
  std::string_view text = *bytes;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::pair<int, Text>> lines;
  LineReader r(text);
  for (std::string_view line; r.Next(line);) {
    Text t = TrimControl(line);
    if (!t.empty() && t.front() != '#') lines.emplace_back(r.Number(), std::move(t));
  }
  return lines;
}

// The files of --order, oldest first: each one's place by its resolved path (a file listed twice
// was received again: its last place).
struct OrderList {
  bool given = false;
  std::map<fs::path, size_t> place;
};

OrderList ReadOrderList(const std::string& file) {
  OrderList o;
  if (file.empty()) return o;
  o.given = true;
  const fs::path base = Utf8Path(file).parent_path();
  size_t n = 0;
  for (const auto& [line, text] : ListLines(file, "--order")) {
    fs::path p = Utf8Path(text);
    if (p.is_relative()) p = base / p;
    o.place[Resolved(p)] = n++;
  }
  return o;
}

// --categories: the category (EntryCategory::Name) per callsign. A word that is no category value
// is kept, and named.
std::map<Text, Text> ReadCategories(const std::string& file, const Streams& io) {
  std::map<Text, Text> out;
  if (file.empty()) return out;
  bool first = true;
  for (const auto& [line, text] : ListLines(file, "--categories")) {
    const std::vector<Text> cells = CsvCells(text);
    const Text call = UpperAscii(TrimControl(cells[0]));
    if (std::exchange(first, false) && (call == "CALL" || call == "CALLSIGN")) continue;  // a header row
    Text words;
    for (size_t k = 1; k < cells.size(); ++k) words += " " + cells[k];
    const check::EntryCategory category = check::CategoryOfWords(words);
    const std::string where = "--categories " + file + " line " + std::to_string(line);
    if (call.empty() || category.Empty())
      throw Failure(where + ": takes CALL,CATEGORY (\"UT0ZZ,SINGLE-OP ALL CW\"), not '" + OneLine(text) + "'",
                    FailureKind::BadArguments);
    if (const Text& other = category.Of(check::CategoryTag::Other); !other.empty())
      io.Say("warning: " + where + ": " + OneLine(other) + ": no category value; kept as given");
    if (!out.emplace(call, category.Name()).second)
      throw Failure(where + ": " + OneLine(call) + " is given a category twice", FailureKind::BadArguments);
  }
  return out;
}

// Files are read side by side in batches and added in the order given, so that the results do
// not depend on which file was read first; the next batch is read while the last one is added.
// A batch holds at most kBatch files and kBatchBytes of them (one file at least): a file's
// records take many times its bytes until they are added, so a batch over that size (one large
// file) is read alone, not beside another.
check::ContestLogs ReadLogs(const std::vector<std::string>& files, const std::map<Text, Text>& categories,
                            Progress& progress, const Streams& io, bool& skipped) {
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
      const std::uintmax_t size = fs::file_size(Utf8Path(files[first + count]), ec);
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
      } catch (const std::bad_alloc&) {
        // What the log took is freed again by now: it costs that log, not the contest.
        r.Logs[k] = {};
        r.Errors[k] = files[first + k] + ": out of memory while reading it";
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
    bool alone = batches[b].bytes > kBatchBytes || (b + 1 < batches.size() && batches[b + 1].bytes > kBatchBytes);
    if (b + 1 < batches.size() && !alone) {
      try {
        next = std::thread([&, b] {
          try {
            readBatch(b + 1);
          } catch (...) {
            nextFailure = std::current_exception();
          }
        });
      } catch (...) {  // no thread to be had (a process limit): the next batch is read after this one
        alone = true;
      }
    }
    Read& r = buffers[b % 2];
    const size_t first = batches[b].first, count = batches[b].count;
    for (size_t k = 0; k < count; ++k) {
      const std::string& file = files[first + k];
      const check::SubmittedLog log = std::move(r.Logs[k]);
      r.Logs[k] = {};
      if (!r.Errors[k].empty()) {
        io.Say(r.Errors[k] + ": skipped");
        skipped = true;
        continue;
      }
      if (!log.Read.Skipped.empty()) {
        const logs::LogSkip& s = log.Read.Skipped.front();
        io.Say(file + ": " + std::to_string(log.Read.Skipped.size()) + " QSO lines skipped (first: line " +
               std::to_string(s.Line) + ": " + s.Reason + ")");
        skipped = true;
      }
      if (log.CallFromFileName) io.Say("warning: " + file + " has no CALLSIGN: checked as " + log.Call);
      Text category = log.Category;
      if (const auto it = categories.find(log.Call); it != categories.end()) {
        if (log.Category != "UNKNOWN" && log.Category != it->second)
          io.Say("warning: " + file + ": in " + it->second + " by --categories, not in the header's " + log.Category);
        category = it->second;
      }
      try {
        // Of several logs of one callsign the last added is in force until SettleResubmissions.
        logs.Add(log.Call, file, category, log.Read);
      } catch (const std::bad_alloc&) {
        throw Failure(file + ": out of memory while adding its QSO lines to the contest");
      }
    }
    if (next.joinable()) next.join();
    if (nextFailure) std::rethrow_exception(nextFailure);
    if (b + 1 < batches.size() && alone) readBatch(b + 1);
  }
  return logs;
}

// fs::rename, asking base's FileFaults first about the name taken.
void Rename(const fs::path& from, const fs::path& to, std::error_code& ec) {
  ec = InjectedFault(FileOp::Rename, Utf8Text(to));
  if (!ec) fs::rename(from, to, ec);
}

// Of several logs of one callsign, the one received last is put in force; each case is named.
void PutLastReceivedInForce(check::ContestLogs& logs, const OrderList& order, const std::string& orderFile,
                            const Streams& io) {
  auto receipt = [&](const check::CheckLog& l) {
    check::Receipt r;
    const fs::path p = Utf8Path(l.File);
    if (order.given)
      if (const auto it = order.place.find(Resolved(p)); it != order.place.end()) r.Listed = it->second;
    std::error_code ec;
    const fs::file_time_type t = fs::last_write_time(p, ec);
    if (!ec) r.Modified = static_cast<std::int64_t>(t.time_since_epoch().count());
    return r;
  };
  for (const check::Resubmission& r : check::SettleResubmissions(logs, order.given, receipt)) {
    const check::CheckLog& now = logs.Logs[r.InForce];
    auto files = [&](const std::vector<std::uint32_t>& list) {
      Text t;
      for (const std::uint32_t l : list) t.append(t.empty() ? "" : ", ").append(logs.Logs[l].File);
      return t;
    };
    if (!r.Unlisted.empty())
      io.Say("warning: --order " + orderFile + " does not name " + files(r.Unlisted) + ": the logs of " + now.Call +
             " are ordered by their modification times");
    const size_t n = r.Superseded.size() + 1;
    io.Say("warning: " + (n == 2 ? std::string("two") : std::to_string(n)) + " logs of " + now.Call + ": " +
           files(r.Superseded) + (n == 2 ? " is" : " are") + " superseded by " + now.File + ", received later (" +
           check::ReceivedByText(r.How) + ")");
  }
}

// Puts the folder fresh in DIR's place. Where the system can swap two names in one step (Linux),
// DIR is there at every instant, the old results or the new; elsewhere DIR is missing between two
// renames, and a run stopped there leaves the old results in ".DIR.old-*", which the next run puts
// back (TidyBeside).
void PutInPlace(const OutFolder& o, const fs::path& fresh) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(o.dir, ec))) {
    Rename(fresh, o.dir, ec);
    if (ec) {
      const std::string why = ec.message();
      RemoveFolder(fresh);
      throw Failure(o.shown + ": cannot be written (" + why + ")");
    }
    return;
  }
#if defined(__linux__) && defined(RENAME_EXCHANGE)
  if (!InjectedFault(FileOp::Rename, Utf8Text(o.dir)) &&
      renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, o.dir.c_str(), RENAME_EXCHANGE) == 0) {
    RemoveFolder(fresh);  // the old results, now under the new folder's name
    return;
  }
#endif
  const fs::path old = Beside(o, "old");
  Rename(o.dir, old, ec);
  if (ec) {
    const std::string why = ec.message();
    RemoveFolder(fresh);
    throw Failure(o.shown + ": cannot be replaced (" + why + "); left as it was");
  }
  Rename(fresh, o.dir, ec);
  if (ec) {
    const std::string why = ec.message();
    Rename(old, o.dir, ec);
    RemoveFolder(fresh);
    throw Failure(o.shown + ": cannot be written (" + why + "); left as it was");
  }
  RemoveFolder(old);
}

// Writes the results into a new folder beside DIR, then puts it in DIR's place: DIR is either
// the old results or the new ones, whole, whatever fails. The marker is written first, so that
// the folder of a run stopped while writing it says whose it is, and the next run removes it.
void WriteFolder(const OutFolder& o, const check::ContestLogs& logs, const check::CheckResult& result) {
  std::error_code ec;
  fs::create_directories(o.parent, ec);
  if (ec) throw Failure(Utf8Text(o.parent) + ": cannot be made (" + ec.message() + "); nothing written");
  const fs::path fresh = Beside(o, "new");
  ec = InjectedFault(FileOp::MakeFolder, Utf8Text(fresh));
  if (ec || !fs::create_directory(fresh, ec))
    throw Failure(Utf8Text(fresh) + ": cannot be made beside " + o.shown +
                  (ec ? " (" + ec.message() + ")" : std::string()) + "; left as it was");
  try {
    WriteFileWhole(Utf8Text(fresh / kMarkerName), kMarkerText);
    check::WriteResults(fresh, logs, result, check::RankLogs(logs, result));
  } catch (const std::exception& e) {
    RemoveFolder(fresh);
    throw Failure(std::string(e.what()) + "; " + o.shown + " is left as it was");
  }
  // Asked again: in the time the check took, something else may have come into DIR's place.
  if (const auto why = RefusedAsIs(o)) {
    RemoveFolder(fresh);
    throw Failure(o.shown + ": " + *why + "; left as it was");
  }
  PutInPlace(o, fresh);
}

// Warns once about the received oblast codes that the domestic multiplier list does not hold.
void WarnUnknownOblasts(const std::string& domFile, const check::ContestLogs& logs, const Streams& io) {
  // The list's codes as the scorer loads them, against the codes as it reads them from the reports.
  const std::unordered_set<Text> codes = LoadOblastCodes(domFile).value_or(std::unordered_set<Text>{});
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
    io.Say("warning: " + std::to_string(count) + " " + vdx::logs::KindText(vdx::logs::WarningCode::UnknownOblast) +
           " (first: " + example + ")");
}

// Names each log whose clock or date its partners found off by a day or more: a wrong date on
// every line, which the organisers want to hear of even where its QSOs stand.
void WarnLargeOffsets(const check::ContestLogs& logs, const check::CheckResult& result, const Streams& io) {
  for (std::uint32_t l = 0; l < logs.Logs.size(); ++l) {
    const int m = result.Logs[l].ClockOffset;
    if (logs.Logs[l].Superseded || std::abs(m) < check::kReviewOffsetMinutes) continue;
    io.Say("warning: " + logs.Logs[l].Call + " (" + logs.Logs[l].File + "): its times are " + check::OffsetShort(m) +
           (m > 0 ? " of" : "") + " its partners'; its QSOs are matched at the corrected times");
  }
}

int RunCheck(const CheckArgs& a, Streams& io) {
  // Whether DIR may be replaced is decided before anything is read or written.
  std::vector<std::string> inputs = a.inputs;
  for (const std::string& f : {a.cty, a.dom, a.order, a.categories})
    if (!f.empty()) inputs.push_back(f);
  const OutFolder out = PlanOut(a.out, inputs);

  if (!a.dom.empty() && !fs::is_regular_file(Utf8Path(a.dom))) throw Failure(a.dom + ": no such file");
  const logs::CtyDat cty = LoadCountries(a.cty);
  const OrderList order = ReadOrderList(a.order);
  const std::map<Text, Text> categories = ReadCategories(a.categories, io);
  TidyBeside(out, io);
  Progress progress(io);
  bool skipped = false;
  const std::vector<std::string> files = InputLister(out, io, skipped).Files(a.inputs);

  check::CheckResult result;
  try {
    check::ContestLogs logs = ReadLogs(files, categories, progress, io, skipped);
    if (logs.Logs.empty()) throw Failure("no log could be read; " + a.out + " is left as it was");
    PutLastReceivedInForce(logs, order, a.order, io);
    if (!categories.empty()) {
      std::set<Text> unused;
      for (const auto& [call, category] : categories) unused.insert(call);
      for (const check::CheckLog& l : logs.Logs) unused.erase(l.Call);
      if (!unused.empty())
        io.Say("warning: --categories " + a.categories + " names " + std::to_string(unused.size()) +
               (unused.size() == 1 ? " callsign" : " callsigns") + " with no log (first: " + OneLine(*unused.begin()) +
               ")");
    }

    if (!a.dom.empty()) WarnUnknownOblasts(a.dom, logs, io);
    progress.Show("matching " + std::to_string(logs.Qsos.size()) + " QSO lines");
    result = check::CheckContest(logs, cty, a.options);
    WarnLargeOffsets(logs, result, io);
    check::WarnEntries(logs, result, VondrelDx());
    for (const check::CheckLog& l : logs.Logs)
      for (const check::EntryWarning& w : l.Warnings) io.Say("warning: " + l.File + " (" + l.Call + "): " + w.What);
    progress.Show("writing " + a.out);
    WriteFolder(out, logs, result);
  } catch (const std::bad_alloc&) {
    throw Failure("out of memory while checking " + std::to_string(files.size()) + " files; " + a.out +
                  " is left as it was");
  }
  progress.Done();

  // The results are in place: stdout lost now, the status says so, rather than "nothing written".
  io.Written(a.out);
  auto n = [&](check::Status s) { return std::to_string(result.ByStatus[static_cast<int>(s)]); };
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", progress.Seconds());
  io.Out("checked " + std::to_string(result.LogCount) + " logs, " + std::to_string(result.Lines) + " QSO lines in " +
         seconds + " s: removed " + n(check::Status::Dupe) + " dupe, " + n(check::Status::Nil) + " nil, " +
         n(check::Status::BustedCall) + " busted_call, " + n(check::Status::BustedExch) + " busted_exch, " +
         n(check::Status::OutOfPeriod) + " out_of_period; counted " + n(check::Status::Ok) + " ok, " +
         n(check::Status::Unverified) + " unverified, " + n(check::Status::Unique) + " unique; results in " +
         OneLine(a.out) + "\n");
  return ExitStatusOf(skipped ? ExitStatus::Skipped : ExitStatus::Done);
}

}  // namespace

std::string CheckHelp() { return kCheckHelp; }

ParsedRun ParseCheck(std::span<const std::string> args) {
  ParsedRun parsed;
  CheckArgs a = ParseCheckArgs(args);
  parsed.common = a.common;
  if (!a.common.help) parsed.run = [a = std::move(a)](Streams& io) { return RunCheck(a, io); };
  return parsed;
}

}  // namespace vdx::score
