#pragma once
// A real SQLite log file reached through the ODBC driver, as the host logger holds it.
// Wine's odbc32 hands the calls to unixODBC, so the driver sees Unix paths.
#include <windows.h>
#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

#include "plugin_library.h"
#include "wine_paths.h"

#ifndef VDX_TEST_WORK_DIR
#error "VDX_TEST_WORK_DIR (a Unix folder for test databases) must be defined"
#endif

namespace vdxtest {

class LogDatabase {
 public:
  // Creates and opens a database file at a Unix path; the file goes with the object.
  explicit LogDatabase(const std::string& unixPath) : path_(unixPath) {
    DeleteFileA(ToWindowsPath(path_).c_str());
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_))) return;
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_))) return;
    std::string in = "Driver={SQLite3};Database=" + unixPath + ";";
    SQLCHAR out[1024];
    SQLSMALLINT outLen = 0;
    const SQLRETURN rc = SQLDriverConnect(dbc_, nullptr, Bytes(in), SQL_NTS, out, sizeof out, &outLen,
                                          SQL_DRIVER_NOPROMPT);
    connected_ = SQL_SUCCEEDED(rc);
    if (!connected_) error_ = Diagnostic(SQL_HANDLE_DBC, dbc_);
  }
  ~LogDatabase() {
    if (connected_) SQLDisconnect(dbc_);
    if (dbc_ != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    if (env_ != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env_);
    DeleteFileA(ToWindowsPath(path_).c_str());
  }
  LogDatabase(const LogDatabase&) = delete;
  LogDatabase& operator=(const LogDatabase&) = delete;

  // A database file in the test work folder for `name`, of this process alone: two test runs in
  // one build tree may overlap.
  static std::string PathFor(const std::string& name) {
    return std::string(VDX_TEST_WORK_DIR) + "/" + name + "." + std::to_string(GetCurrentProcessId()) + ".db";
  }

  bool Connected() const { return connected_; }
  const std::string& Error() const { return error_; }
  SQLHDBC Handle() const { return dbc_; }

  // Runs one statement; false (and Error() says why) when it fails.
  bool Exec(const std::string& sql) {
    SQLHSTMT st = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &st))) return false;
    const SQLRETURN rc = SQLExecDirect(st, Bytes(sql), SQL_NTS);
    const bool ok = SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
    if (!ok) error_ = sql + ": " + Diagnostic(SQL_HANDLE_STMT, st);
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return ok;
  }

  // (Re)creates the log table with the host's columns and the given QSOs, in order.
  bool CreateLog(const std::string& table, const std::vector<Qso>& rows) {
    const std::string t = "\"" + table + "\"";
    if (!Exec("DROP TABLE IF EXISTS " + t)) return false;
    if (!Exec("CREATE TABLE " + t +
              " (\"QSOId\" INTEGER PRIMARY KEY, \"CallSign\" TEXT, \"DigiBand\" TEXT, \"QSOMode\" TEXT,"
              " \"QSOReportRecived\" TEXT, \"DXCCPrefix\" TEXT, \"MainPrefix\" TEXT, \"Continent\" TEXT,"
              " \"CQZone\" TEXT)"))
      return false;
    for (const Qso& q : rows) {
      const std::string values = Quote(q.call) + "," + Quote(q.band) + "," + Quote(q.mode) + "," + Quote(q.report) +
                                 "," + Quote(q.dxcc) + "," + Quote(q.mainPrefix) + "," + Quote(q.continent) + ",'16'";
      if (!Exec("INSERT INTO " + t +
                " (CallSign, DigiBand, QSOMode, QSOReportRecived, DXCCPrefix, MainPrefix, Continent, CQZone)"
                " VALUES (" + values + ")"))
        return false;
    }
    return true;
  }

 private:
  static SQLCHAR* Bytes(std::string& s) { return reinterpret_cast<SQLCHAR*>(s.data()); }
  static SQLCHAR* Bytes(const std::string& s) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str())); }
  static std::string Quote(const std::string& s) {
    std::string r = "'";
    for (char c : s) r += c == '\'' ? std::string("''") : std::string(1, c);
    return r + "'";
  }
  static std::string Diagnostic(SQLSMALLINT type, SQLHANDLE h) {
    SQLCHAR state[6] = {}, text[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRec(type, h, 1, state, &native, text, sizeof text, &len))) return "no diagnostic";
    return std::string(reinterpret_cast<char*>(state)) + " " + reinterpret_cast<char*>(text);
  }

  std::string path_;
  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  bool connected_ = false;
  std::string error_;
};

}  // namespace vdxtest
