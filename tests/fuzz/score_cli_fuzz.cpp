// vondrel-score itself on any log file and any options, run as the program runs (RunScorer) with
// its two streams caught. The first bytes choose the options and their texts, the rest is the log.
// The checks: status 1 prints nothing on stdout and ends stderr with one error line; status 0 or
// 2 prints one JSON object, valid UTF-8, whose counts say which of the two it is; each skipped
// record has its line on stderr; and the same file checked as a contest claims the same score.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "json_check.h"
#include "scorer.h"

using namespace vdx;

namespace {

// Three countries of Debian's cty.dat, so that a run stays quick: its own entries as written there.
const std::string& SmallCty() {
  static const std::string path = [] {
    std::ifstream in("/usr/share/hamradio-files/cty.dat", std::ios::binary);
    std::string line, keep;
    bool copying = false;
    while (std::getline(in, line)) {
      if (!line.empty() && line[0] != ' ')
        copying = line.starts_with("Ukraine:") || line.starts_with("Germany:") || line.starts_with("Japan:");
      if (copying) keep += line + "\n";
    }
    FUZZ_CHECK(!keep.empty(), "no countries read from Debian's cty.dat");
    const std::string p = (fuzz::ScratchFolder() / "cty.dat").string();
    std::ofstream(p, std::ios::binary) << keep;
    return p;
  }();
  return path;
}

struct Run {
  int status = -1;
  std::string out, err;
};

Run RunTool(std::vector<std::string> args) {
  args.insert(args.begin(), "vondrel-score");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  char *outBuf = nullptr, *errBuf = nullptr;
  size_t outSize = 0, errSize = 0;
  std::FILE* out = open_memstream(&outBuf, &outSize);
  std::FILE* err = open_memstream(&errBuf, &errSize);
  FUZZ_CHECK(out && err, "open_memstream");
  Run r;
  r.status = score::RunScorer(static_cast<int>(args.size()), argv.data(), out, err);
  std::fclose(out);
  std::fclose(err);
  r.out.assign(outBuf, outSize);
  r.err.assign(errBuf, errSize);
  std::free(outBuf);
  std::free(errBuf);
  return r;
}

std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < s.size()) {
    const size_t nl = s.find('\n', start);
    lines.push_back(s.substr(start, nl - start));
    start = nl == std::string::npos ? s.size() : nl + 1;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzz::Bytes in(data, size);
  const std::uint8_t flags = in.Byte(), more = in.Byte();
  const std::string log = (fuzz::ScratchFolder() / "log").string();
  std::vector<std::string> args{log, "--json", "--cty", SmallCty()};
  const bool strict = flags & 1;
  if (strict) args.push_back("--strict");
  if (flags & 2) {
    const char* const formats[] = {"adif", "cabrillo", "csv"};
    args.insert(args.end(), {"--format", formats[more % 3]});
  }
  if (flags & 4) args.insert(args.end(), {"--own-call", std::string(in.Text())});
  if (flags & 8) args.insert(args.end(), {"--own-prefix", std::string(in.Text())});
  if (flags & 16) args.insert(args.end(), {"--cabrillo", (fuzz::ScratchFolder() / "out.log").string()});
  if (flags & 32) args.insert(args.end(), {"--qsos", (fuzz::ScratchFolder() / "out.csv").string()});
  // Any argument at all, and maybe its value; but no output the fuzzer names, which could be
  // any file of the machine.
  for (const int bit : {64, 128}) {
    if (!(flags & bit)) continue;
    args.emplace_back(in.Text());
    if (args.back() == "--cabrillo" || args.back() == "--qsos" || args.back() == "import") return 0;
  }
  const std::string_view bytes = in.Rest();
  // A SQLite file is read by the database driver, whose own fuzzing is not ours.
  if (bytes.starts_with(std::string_view("SQLite format 3\0", 16))) return 0;
  std::ofstream(log, std::ios::binary | std::ios::trunc) << bytes;

  const Run r = RunTool(args);
  const std::vector<std::string> err = Lines(r.err);
  for (const std::string& line : err)
    FUZZ_CHECK(line.starts_with("vondrel-score: "), "a stderr line of another kind: '%s'", line.c_str());
  FUZZ_CHECK(r.status == 0 || r.status == 1 || r.status == 2, "exit status %d", r.status);
  if (r.status == 1) {
    FUZZ_CHECK(r.out.empty() && !err.empty() && !err.back().starts_with("vondrel-score: warning: "),
               "status 1 with stdout '%s' and stderr '%s'", r.out.c_str(), r.err.c_str());
    return 0;
  }
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") return 0;  // the help text, not the log's figures
  fuzz::Json json;
  const std::string why = fuzz::ParseJsonObject(r.out, json);
  FUZZ_CHECK(why.empty(), "status %d with output that is no JSON object (%s): '%s'", r.status, why.c_str(),
             r.out.c_str());
  const long long records = json.Number("records"), skipped = json.Number("skipped");
  FUZZ_CHECK(records >= skipped && skipped >= 0, "records %lld, skipped %lld", records, skipped);
  const bool flagged = skipped > 0 || (strict && json.warnings > 0);
  FUZZ_CHECK(r.status == (flagged ? 2 : 0), "status %d with %lld skipped and %d warnings%s", r.status, skipped,
             json.warnings, strict ? " (--strict)" : "");
  long long skipLines = 0;
  for (const std::string& line : err) skipLines += line.starts_with("vondrel-score: " + log + " line ");
  FUZZ_CHECK(skipLines == skipped, "%lld skip lines for %lld skipped", skipLines, skipped);

  // The same file checked as a contest of one log claims the score just printed. Only where both
  // read the file alike: by its content, with its own callsign (a log without one is checked as
  // the station its file is named after, where the scorer takes a UR station). One input in four,
  // as a check writes a folder of results.
  const bool plain = (flags & (2 | 4 | 8 | 64 | 128)) == 0 && (more & 3) == 0;
  if (!plain || r.err.find("no own callsign in the log") != std::string::npos) return 0;
  const std::filesystem::path results = fuzz::ScratchFolder() / "checked";
  std::filesystem::remove_all(results);
  const Run c = RunTool({"check", log, "--out", results.string(), "--cty", SmallCty()});
  FUZZ_CHECK(c.status == 0 || c.status == 1 || c.status == 2, "check: exit status %d", c.status);
  if (c.status == 1) return 0;  // nothing written
  std::ifstream file(results / "results.json", std::ios::binary);
  const std::string table((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t at = table.find("\"claimed_score\": ");
  // A file the check cannot take as a log is skipped, and said so by status 2.
  if (at == std::string::npos) {
    FUZZ_CHECK(c.status == 2, "check: status %d and no claimed score in '%s'", c.status, table.c_str());
    return 0;
  }
  const long long claimed = std::atoll(table.c_str() + at + 17);
  FUZZ_CHECK(claimed == json.Number("score"), "check claims %lld, the scorer scores %lld", claimed,
             json.Number("score"));
  return 0;
}
