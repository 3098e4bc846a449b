#pragma once
// Shared pieces of the benchmarks: a SQLite log reached through the ODBC driver, the QSOs of the
// mix as the contest core reads them, and a median.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/files.h"
#include "host/records.h"
#include "log_mix.h"
#include "plugin/exports.h"
#include "scoring/contest.h"
#include "ui/main_form.h"
#include "ui/window_refs.h"
#include "widgets/application.h"
#include "scoring/totals_grid.h"
#include "support/log_table.h"
#include "logdb/odbc.h"

namespace vdx::bench {

[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "benchmark failed: %s\n", what.c_str());
  std::exit(1);
}

inline void Check(SQLRETURN r, SQLSMALLINT type, SQLHANDLE h, const char* what) {
  if (!SQL_SUCCEEDED(r)) Fail(std::string(what) + ": " + odbc::DiagText(type, h));
}

// An ODBC connection to a SQLite file (created when missing); a failure ends the benchmark.
class OdbcLog {
 public:
  explicit OdbcLog(const std::string& path) try : db_(odbc::SqliteConnectionString(path, true)) {
  } catch (const EDatabaseError& e) {
    Fail(e.what());
  }

  void Exec(const std::string& sql) {
    try {
      db_.Exec(sql);
    } catch (const EDatabaseError& e) {
      Fail(e.what());
    }
  }
  SQLHDBC Handle() const { return db_.Handle(); }

  // Appends the rows to a table of Schema()'s layout, in one transaction.
  void Insert(const std::string& table, const std::vector<FileQso>& rows) {
    const SQLHDBC dbc = db_.Handle();
    Check(SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
          SQL_HANDLE_DBC, dbc, "autocommit off");
    SQLHSTMT st = nullptr;
    Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st), SQL_HANDLE_DBC, dbc, "statement");
    const std::string insert = "INSERT INTO \"" + table +
                               "\"(\"CallSign\",\"DigiBand\",\"QSOMode\",\"QSOReportRecived\",\"DXCCPrefix\","
                               "\"MainPrefix\",\"Continent\",\"CQZone\") VALUES(?,?,?,?,?,?,?,?)";
    Check(SQLPrepare(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>(insert.c_str())), SQL_NTS), SQL_HANDLE_STMT, st,
          "prepare");
    char cells[8][64] = {};
    SQLLEN lens[8] = {};
    for (SQLUSMALLINT c = 0; c < 8; ++c)
      Check(SQLBindParameter(st, static_cast<SQLUSMALLINT>(c + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 63, 0,
                             cells[c], sizeof cells[c], &lens[c]),
            SQL_HANDLE_STMT, st, "bind");
    for (const FileQso& q : rows) {
      const std::string* fields[8] = {&q.call, &q.band,       &q.mode,      &q.report,
                                      &q.dxcc, &q.mainPrefix, &q.continent, &q.cqZone};
      for (int c = 0; c < 8; ++c) {
        const size_t n = std::min<size_t>(fields[c]->size(), 63);
        fields[c]->copy(cells[c], n);
        cells[c][n] = '\0';
        lens[c] = static_cast<SQLLEN>(n);
      }
      Check(SQLExecute(st), SQL_HANDLE_STMT, st, "insert");
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    Check(SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT), SQL_HANDLE_DBC, dbc, "commit");
    Check(SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0),
          SQL_HANDLE_DBC, dbc, "autocommit on");
  }

  static std::string Schema(const std::string& table = "Log") {
    return support::CreateLogTableSql({.name = table, .ifNotExists = true});
  }

 private:
  odbc::Connection db_;
};

// This station: a Ukrainian one in Europe.
inline constexpr OwnStation kStation{"UR", "EU"};

inline QsoFields FieldsOf(const FileQso& q) {
  return {q.call, q.band, q.mode, q.report, q.dxcc, q.continent, kStation.DxccPrefix, kStation.Continent};
}

// What the window rebuilds after each registered QSO: every grid cell's text and the score line.
struct TotalsView {
  Text cells[GridRowCount][GridColCount];
  Text scoreLine;
  void Rebuild(const TContest& contest) {
    WriteTotals(contest.Statistics(), [this](int c, int r, Text t) { cells[r][c] = std::move(t); });
    scoreLine = ScoreLine(contest.Total());
  }
};

// The statistics window of the plug-in on a log, natively, driven through the entry points as a
// host drives it; its re-score is the one the Recalc button runs (the grid cleared, the log read
// row by row through the window's query into the module copy and scored, the totals shown).
class StatisticsWindow {
 public:
  // Opens the window on the table over the connection; its show re-scores the log once. folder
  // stands in for the host's folder.
  StatisticsWindow(SQLHDBC dbc, std::string_view table, const std::string& folder) {
    std::filesystem::create_directories(folder);
    SetHostExecutablePathForTesting(folder + "/host.exe");
    data_.Connection = dbc;
    data_.TableName.Set(table);
    data_.OwnDxccPrefix.Set(kStation.DxccPrefix);
    data_.OwnContinent.Set(kStation.Continent);
    if (::Run(0, &data_) == 0 || fmMainForm == nullptr) Fail("_Run gave no window");
  }
  ~StatisticsWindow() {
    ::Release();
    Application.ProcessMessages();
  }
  StatisticsWindow(const StatisticsWindow&) = delete;
  StatisticsWindow& operator=(const StatisticsWindow&) = delete;

  // Re-scores the table, named by the record the host passes with its next call.
  void Rescore(std::string_view table) {
    data_.TableName.Set(table);
    ::GetScore(&data_);
    fmMainForm->RecalcStatistic.Execute();
  }
  const TContest& Contest() const { return fmMainForm->Contest(); }
  const Text& ScoreLine() const { return fmMainForm->Label1.Caption(); }
  const Text& Statement() const { return fmMainForm->LogQuery.StatementText(); }

 private:
  TContestData data_{};
};

// A log file made once and kept: `make` writes it when the path holds none.
template <typename Make>
void EnsureLogFile(const std::string& path, Make&& make) {
  if (std::filesystem::exists(path)) return;
  std::printf("making %s ...\n", path.c_str());
  std::fflush(stdout);
  make(path);
}

template <typename T>
T Median(std::vector<T> v) {
  if (v.empty()) return T{};
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

using Clock = std::chrono::steady_clock;
inline double Nanoseconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::nano>(b - a).count();
}

// The bare read of a statement's rows, every column bound as text, with no scoring: what a
// re-score is measured against. Answers the number of rows; checksum keeps the reads alive.
inline size_t BareFetch(SQLHDBC dbc, const std::string& statement, long long& checksum) {
  SQLHSTMT st = nullptr;
  Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st), SQL_HANDLE_DBC, dbc, "statement");
  Check(SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>(statement.c_str())), SQL_NTS), SQL_HANDLE_STMT,
        st, "select");
  SQLSMALLINT n = 0;
  SQLNumResultCols(st, &n);
  struct Cell {
    char buffer[256];
    SQLLEN indicator;
  };
  std::vector<Cell> cells(static_cast<size_t>(n));
  for (SQLSMALLINT i = 0; i < n; ++i) {
    SQLCHAR name[256] = {};
    SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    SQLDescribeCol(st, static_cast<SQLUSMALLINT>(i + 1), name, sizeof name, &nameLen, &type, &size, &digits, &nullable);
    Cell& c = cells[static_cast<size_t>(i)];
    Check(SQLBindCol(st, static_cast<SQLUSMALLINT>(i + 1), SQL_C_CHAR, c.buffer, sizeof c.buffer, &c.indicator),
          SQL_HANDLE_STMT, st, "bind");
  }
  size_t rows = 0;
  for (;;) {
    const SQLRETURN r = SQLFetch(st);
    if (r == SQL_NO_DATA) break;
    Check(r, SQL_HANDLE_STMT, st, "fetch");
    ++rows;
    for (const Cell& c : cells) checksum += c.indicator == SQL_NULL_DATA ? 0 : c.indicator + c.buffer[0];
  }
  SQLFreeStmt(st, SQL_CLOSE);
  SQLFreeHandle(SQL_HANDLE_STMT, st);
  return rows;
}

}  // namespace vdx::bench
