#pragma once
// A real SQLite log file, made from SQL text in a temporary folder and reached through the
// SQLite3 ODBC driver, with the connection open for as long as the object lives.
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace vdx::sqlitetest {

// A temporary folder that goes with the object.
class TempFolder {
 public:
  TempFolder() {
    char tmpl[] = "/tmp/vdx-sqlite-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
    path_ = tmpl;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// name as a delimited SQL identifier, embedded quotes doubled.
inline std::string QuoteName(const std::string& name) {
  std::string out = "\"";
  for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// The host's log table: an id and the mapped columns, the latter in the order of InsertSql's
// tuples (CallSign, DigiBand, QSOMode, QSOReportRecived, DXCCPrefix, MainPrefix, Continent, CQZone).
inline std::string LogTableSql(const std::string& table = "Log", const std::string& callSignDecl = "TEXT") {
  return "CREATE TABLE " + QuoteName(table) + " (\"QSOId\" INTEGER PRIMARY KEY, \"CallSign\" " + callSignDecl +
         ", \"DigiBand\" TEXT, \"QSOMode\" TEXT, \"QSOReportRecived\" TEXT, \"DXCCPrefix\" TEXT, "
         "\"MainPrefix\" TEXT, \"Continent\" TEXT, \"CQZone\" TEXT);\n";
}
// An INSERT of tuples such as "('K1ABC','14','CW','599 001','K','K1','NA','5')".
inline std::string InsertSql(const std::string& table, const std::string& tuples) {
  return "INSERT INTO " + QuoteName(table) +
         " (\"CallSign\", \"DigiBand\", \"QSOMode\", \"QSOReportRecived\", \"DXCCPrefix\", \"MainPrefix\", "
         "\"Continent\", \"CQZone\") VALUES " +
         tuples + ";\n";
}

class SqliteDb {
 public:
  // Creates (or opens) the file and runs the statements of sql, separated by ";\n".
  explicit SqliteDb(std::string path, const std::string& sql = "") : path_(std::move(path)) {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
    std::string cs = "Driver={SQLite3};Database=" + path_;
    const SQLRETURN r = SQLDriverConnect(dbc_, nullptr, reinterpret_cast<SQLCHAR*>(cs.data()), SQL_NTS, nullptr, 0,
                                         nullptr, SQL_DRIVER_NOPROMPT);
    connected_ = SQL_SUCCEEDED(r);
    if (!connected_) {
      ADD_FAILURE() << "cannot connect to " << path_;
      return;
    }
    Exec(sql);
  }
  ~SqliteDb() {
    if (connected_) SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  SQLHDBC Handle() const { return dbc_; }
  const std::string& Path() const { return path_; }

  void Exec(const std::string& sql) {
    size_t start = 0;
    while (start < sql.size()) {
      size_t end = sql.find(";\n", start);
      if (end == std::string::npos) end = sql.size();
      std::string stmt = sql.substr(start, end - start);
      start = end + 2;
      if (stmt.find_first_not_of(" \n\t;") == std::string::npos) continue;
      SQLHSTMT h = nullptr;
      SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &h);
      const SQLRETURN r = SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(stmt.data()), SQL_NTS);
      if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) ADD_FAILURE() << "SQL failed: " << stmt;
      SQLFreeHandle(SQL_HANDLE_STMT, h);
    }
  }

  // The first column of the first row of a query, as a number (a failure, and -1, when none).
  long long QueryNumber(const std::string& sql) {
    SQLHSTMT h = nullptr;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &h);
    std::string text = sql;
    long long value = 0;
    SQLLEN ind = 0;
    const bool ok = SQL_SUCCEEDED(SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS)) &&
                    SQL_SUCCEEDED(SQLFetch(h)) && SQL_SUCCEEDED(SQLGetData(h, 1, SQL_C_SBIGINT, &value, 0, &ind)) &&
                    ind != SQL_NULL_DATA;
    SQLFreeHandle(SQL_HANDLE_STMT, h);
    if (ok) return value;
    ADD_FAILURE() << "query gave no number: " << sql;
    return -1;
  }

 private:
  std::string path_;
  SQLHENV env_ = nullptr;
  SQLHDBC dbc_ = nullptr;
  bool connected_ = false;
};

}  // namespace vdx::sqlitetest
