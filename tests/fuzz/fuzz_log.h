#pragma once
// The host's log for the entry-point target: a real SQLite file in the scratch folder, reached
// through the SQLite3 ODBC driver, with a few rows of the sample log in it. Rows that an input
// adds are removed again before the next input, so each input starts from the same log.
#include <sql.h>
#include <sqlext.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_support.h"

namespace vdx::fuzz {

class FuzzLog {
 public:
  // The table, then the first `rows` rows of the sample log's script.
  FuzzLog(const std::string& path, const std::string& sampleSql, int rows) {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
    std::string cs = "Driver={SQLite3};Database=" + path;
    FUZZ_CHECK(SQL_SUCCEEDED(SQLDriverConnect(dbc_, nullptr, reinterpret_cast<SQLCHAR*>(cs.data()), SQL_NTS, nullptr,
                                              0, nullptr, SQL_DRIVER_NOPROMPT)),
               "cannot open the log %s", path.c_str());
    std::ifstream in(sampleSql, std::ios::binary);
    FUZZ_CHECK(in.good(), "cannot read %s", sampleSql.c_str());
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string script = ss.str();
    int inserted = 0;
    for (size_t start = 0; start < script.size();) {
      size_t end = script.find(";\n", start);
      if (end == std::string::npos) end = script.size();
      const std::string stmt = script.substr(start, end - start);
      start = end + 2;
      const bool insert = stmt.find("INSERT INTO") != std::string::npos;
      if (stmt.find("CREATE TABLE") == std::string::npos && !(insert && inserted < rows)) continue;
      Exec(stmt);
      inserted += insert;
    }
    // Rows no host should write, but a log may hold: NULLs everywhere, texts past 255 bytes.
    Exec("INSERT INTO \"Log\" (\"CallSign\") VALUES (NULL)");
    Exec("INSERT INTO \"Log\" (\"CallSign\", \"DigiBand\", \"QSOMode\", \"QSOReportRecived\", \"DXCCPrefix\", "
         "\"Continent\") VALUES ('UT0ZZ', '14', 'CW', printf('%.300c', 'x') || ' ur05', printf('%.300c', 'P'), 'eu')");
    base_ = MaxId();
  }
  ~FuzzLog() {
    SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }
  FuzzLog(const FuzzLog&) = delete;
  FuzzLog& operator=(const FuzzLog&) = delete;

  SQLHDBC Handle() const { return dbc_; }

  // Adds a row; each value is bound as a parameter (none: NULL), so any bytes go in as they are.
  void AddRow(const std::vector<std::optional<std::string>>& values) {
    FUZZ_CHECK(values.size() == 8, "a row has eight values");
    static const char* const kColumns[] = {"CallSign", "DigiBand", "QSOMode", "QSOReportRecived",
                                           "DXCCPrefix", "MainPrefix", "Continent", "CQZone"};
    std::string sql = "INSERT INTO \"Log\" (";
    for (size_t i = 0; i < 8; ++i) sql += std::string(i ? ", \"" : "\"") + kColumns[i] + "\"";
    sql += ") VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    SQLHSTMT h = nullptr;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &h);
    SQLLEN lengths[8];
    for (size_t i = 0; i < 8; ++i) {
      const std::optional<std::string>& v = values[i];
      lengths[i] = v ? static_cast<SQLLEN>(v->size()) : SQL_NULL_DATA;
      SQLBindParameter(h, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 512, 0,
                       v ? const_cast<char*>(v->data()) : nullptr, 0, &lengths[i]);
    }
    SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS);
    SQLFreeHandle(SQL_HANDLE_STMT, h);
    dirty_ = true;
  }
  // Back to the rows the log had when it was made.
  void Reset() {
    if (!dirty_) return;
    Exec("DELETE FROM \"Log\" WHERE \"QSOId\" > " + std::to_string(base_));
    dirty_ = false;
  }

 private:
  void Exec(std::string sql) {
    SQLHSTMT h = nullptr;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &h);
    const SQLRETURN r = SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS);
    SQLFreeHandle(SQL_HANDLE_STMT, h);
    FUZZ_CHECK(SQL_SUCCEEDED(r) || r == SQL_NO_DATA, "statement failed: %s", sql.c_str());
  }
  long long MaxId() {
    SQLHSTMT h = nullptr;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &h);
    std::string sql = "SELECT MAX(\"QSOId\") FROM \"Log\"";
    long long id = 0;
    SQLLEN ind = 0;
    const bool ok = SQL_SUCCEEDED(SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS)) &&
                    SQL_SUCCEEDED(SQLFetch(h)) && SQL_SUCCEEDED(SQLGetData(h, 1, SQL_C_SBIGINT, &id, 0, &ind));
    SQLFreeHandle(SQL_HANDLE_STMT, h);
    FUZZ_CHECK(ok, "no row id in the log");
    return id;
  }

  SQLHENV env_ = nullptr;
  SQLHDBC dbc_ = nullptr;
  long long base_ = 0;
  bool dirty_ = false;
};

}  // namespace vdx::fuzz
