#pragma once
// A real SQLite log file reached through the ODBC driver, as the host logger holds it.
// Wine's odbc32 hands the calls to unixODBC, so the driver sees Unix paths.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "plugin_library.h"
#include "support/log_table.h"
#include "logdb/odbc.h"
#include "support/wine_paths.h"

#ifndef VDX_TEST_WORK_DIR
#error "VDX_TEST_WORK_DIR (a Unix folder for test databases) must be defined"
#endif

namespace vdx::wintest {

class LogDatabase {
 public:
  // Creates and opens a database file at a Unix path; the file goes with the object.
  explicit LogDatabase(const std::string& unixPath) : path_(unixPath) {
    DeleteFileA(ToWindowsPath(path_).c_str());
    try {
      db_ = std::make_unique<vdx::odbc::Connection>(vdx::odbc::SqliteConnectionString(unixPath, true));
    } catch (const vdx::EDatabaseError& e) {
      error_ = e.what();
    }
  }
  ~LogDatabase() {
    db_.reset();
    DeleteFileA(ToWindowsPath(path_).c_str());
  }
  LogDatabase(const LogDatabase&) = delete;
  LogDatabase& operator=(const LogDatabase&) = delete;

  // A database file in the test work folder for `name`, of this process alone: two test runs in
  // one build tree may overlap.
  static std::string PathFor(const std::string& name) {
    return std::string(VDX_TEST_WORK_DIR) + "/" + name + "." + std::to_string(GetCurrentProcessId()) + ".db";
  }

  bool Connected() const { return db_ != nullptr; }
  const std::string& Error() const { return error_; }
  SQLHDBC Handle() const { return db_ ? db_->Handle() : SQL_NULL_HDBC; }

  // Runs one statement; false (and Error() says why) when it fails.
  bool Exec(const std::string& sql) {
    try {
      if (!db_) throw vdx::EDatabaseError("not connected: " + error_);
      db_->Exec(sql);
      return true;
    } catch (const vdx::EDatabaseError& e) {
      error_ = e.what();
      return false;
    }
  }

  // (Re)creates the log table with the host's columns and the given QSOs, in order.
  bool CreateLog(const std::string& table, const std::vector<Qso>& rows) {
    const std::string t = "\"" + table + "\"";
    if (!Exec("DROP TABLE IF EXISTS " + t)) return false;
    if (!Exec(vdx::support::CreateLogTableSql({.name = table}))) return false;
    for (const Qso& q : rows) {
      const std::string values = Quote(q.call) + "," + Quote(q.band) + "," + Quote(q.mode) + "," + Quote(q.report) +
                                 "," + Quote(q.dxcc) + "," + Quote(q.mainPrefix) + "," + Quote(q.continent) + ",'16'";
      if (!Exec("INSERT INTO " + t +
                " (CallSign, DigiBand, QSOMode, QSOReportRecived, DXCCPrefix, MainPrefix, Continent, CQZone)"
                " VALUES (" +
                values + ")"))
        return false;
    }
    return true;
  }

 private:
  static std::string Quote(const std::string& s) {
    std::string r = "'";
    for (char c : s) r += c == '\'' ? std::string("''") : std::string(1, c);
    return r + "'";
  }

  std::string path_;
  std::unique_ptr<vdx::odbc::Connection> db_;
  std::string error_;
};

}  // namespace vdx::wintest
