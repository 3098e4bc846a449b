// vondrel-score: scores a contest log database with the plug-in's contest core and prints what
// the statistics window shows: its grid and its score line.
//
//   vondrel-score LOG.db [--table NAME] [--own-prefix UR] [--own-continent EU] [--json]
//   vondrel-score --odbc "CONNECTION STRING" [same options]
//   vondrel-score --version
//
// LOG.db is an existing SQLite file, opened through the SQLite3 ODBC driver and never created.
// The log query reads the table as the window's re-score does. With --json the output
// is one object: {"rows": [{"band": "160", "cells": [QSOs, Points, Oblasts, DXCC]}, ...,
// {"band": "Total", ...}], "score_line": "Score: ...", "score": S}, the cells as the grid's texts.
//
// Exit status 0 on success; 1, with one line on stderr, on a bad argument, a file that is not
// there, a failed connection or a database error (no such table, a missing column).
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/logquery.h"
#include "scoring/contest.h"
#include "scoring/totals_grid.h"
#include "support/odbc.h"
#include "vondrel_version.h"

namespace {

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

constexpr const char* kUsage =
    "usage: vondrel-score LOG.db | --odbc CONNECTION [--table NAME] [--own-prefix UR] [--own-continent EU] [--json]"
    " | --version";

// ---------------------------------------------------------------- the command line

struct Options {
  std::string file, odbc, table = "Log", ownPrefix = "UR", ownContinent = "EU";
  bool json = false;
};

Options ParseArgs(int argc, char** argv) {
  Options o;
  bool haveFile = false, haveOdbc = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw Failure("option " + std::string(a) + " needs a value");
      return argv[++i];
    };
    if (a == "--json") {
      o.json = true;
    } else if (a == "--table") {
      o.table = value();
    } else if (a == "--own-prefix") {
      o.ownPrefix = value();
    } else if (a == "--own-continent") {
      o.ownContinent = value();
    } else if (a == "--odbc") {
      o.odbc = value();
      haveOdbc = true;
    } else if (a.size() > 1 && a[0] == '-') {
      throw Failure("unknown option " + std::string(a));
    } else if (haveFile) {
      throw Failure("more than one log file given");
    } else {
      o.file = a;
      haveFile = true;
    }
  }
  if (haveFile == haveOdbc) throw Failure(kUsage);
  for (const std::string* s : {&o.table, &o.ownPrefix, &o.ownContinent})
    if (s->size() > 255) throw Failure("'" + s->substr(0, 20) + "...' is longer than 255 characters");
  return o;
}

// The SQLite3 driver's connection string for an existing file (NoCreat: never make one).
std::string SqliteConnectionString(const std::string& path, const std::string& driver) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) throw Failure(path + ": no such file");
  if (!std::filesystem::is_regular_file(status)) throw Failure(path + ": not a regular file");
  // The driver splits its connection string at ';' and takes no quoting.
  if (path.find(';') != std::string::npos) throw Failure(path + ": a path with ';' cannot be passed to the driver");
  return vdx::support::SqliteConnectionString(path, false, driver);
}

// The SQLite ODBC driver is registered as "SQLite3" with unixODBC (Debian, and Wine, whose
// odbc32 hands over to unixODBC) and as "SQLite3 ODBC Driver" by its Windows installer.
std::unique_ptr<vdx::support::OdbcConnection> ConnectSqlite(const std::string& path) {
  const char* const drivers[] = {"SQLite3", "SQLite3 ODBC Driver"};
  for (size_t i = 0;; ++i) {
    try {
      return std::make_unique<vdx::support::OdbcConnection>(SqliteConnectionString(path, drivers[i]));
    } catch (const vdx::support::OdbcError& f) {
      if (f.state != "IM002" || i + 1 == std::size(drivers)) throw;  // IM002: no such driver
    }
  }
}

// ---------------------------------------------------------------- scoring

struct Result {
  std::vector<std::vector<std::string>> grid;  // rows 0..7, columns 0..4
  std::string scoreLine;
  long long score = 0;
};

// Scores the whole table over the connection and lays out the grid the window would show.
Result ScoreLog(void* connection, const Options& o) {
  using namespace vdx;
  TLogQuery query(nullptr, "LogQuery");
  query.SetConnection(connection);
  TContest contest;
  TContest::OpenLog(query, o.table);
  contest.ScoreLog(query, {o.ownPrefix, o.ownContinent});
  query.Close();
  Result r;
  r.grid.assign(GridRowCount, std::vector<std::string>(GridColCount));
  auto set = [&](int c, int row, Text t) { r.grid[static_cast<size_t>(row)][static_cast<size_t>(c)] = std::move(t); };
  WriteGridLabels(set);
  WriteTotals(contest.Statistics(), set);
  r.scoreLine = ScoreLine(contest.Total());
  r.score = contest.Total().Score();
  return r;
}

// ---------------------------------------------------------------- output

// The grid as aligned columns: labels to the left, numbers to the right.
void PrintText(const Result& r) {
  std::vector<size_t> width;
  for (const auto& row : r.grid)
    for (size_t c = 0; c < row.size(); ++c) {
      if (width.size() <= c) width.push_back(0);
      width[c] = std::max(width[c], row[c].size());
    }
  for (const auto& row : r.grid) {
    std::string line;
    for (size_t c = 0; c < row.size(); ++c) {
      const std::string pad(width[c] - row[c].size(), ' ');
      line += c == 0 ? row[c] + pad : "  " + pad + row[c];
    }
    line.erase(line.find_last_not_of(' ') + 1);
    std::printf("%s\n", line.c_str());
  }
  std::printf("%s\n", r.scoreLine.c_str());
}

std::string JsonString(std::string_view s) {
  std::string out = "\"";
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

void PrintJson(const Result& r) {
  std::string out = "{\"rows\": [";
  for (size_t row = 1; row < r.grid.size(); ++row) {
    out += row > 1 ? ", " : "";
    out += "{\"band\": " + JsonString(r.grid[row][0]) + ", \"cells\": [";
    for (size_t c = 1; c < r.grid[row].size(); ++c) out += (c > 1 ? ", " : "") + JsonString(r.grid[row][c]);
    out += "]}";
  }
  out += "], \"score_line\": " + JsonString(r.scoreLine) + ", \"score\": " + std::to_string(r.score) + "}";
  std::printf("%s\n", out.c_str());
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // The same bytes on every system: Windows' C runtime would print each "\n" as "\r\n".
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::printf("vondrel-score %s\n", VDX_VERSION);
    return 0;
  }
  try {
    const Options o = ParseArgs(argc, argv);
    const auto db = o.odbc.empty() ? ConnectSqlite(o.file) : std::make_unique<vdx::support::OdbcConnection>(o.odbc);
    const Result r = ScoreLog(db->Handle(), o);
    if (o.json)
      PrintJson(r);
    else
      PrintText(r);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vondrel-score: %s\n", e.what());
    return 1;
  }
}
