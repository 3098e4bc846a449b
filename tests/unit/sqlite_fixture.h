#pragma once
// A real SQLite log file, made from SQL text in a temporary folder and reached through the
// SQLite3 ODBC driver, with the connection open for as long as the object lives.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/log_table.h"
#include "logdb/odbc.h"
#include "test_support.h"

namespace vdx::sqlitetest {

using test::TempFolder;

// name as a delimited SQL identifier, embedded quotes doubled.
inline std::string QuoteName(const std::string& name) {
  std::string out = "\"";
  for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// The host's log table: an id and the mapped columns, the latter in the order of InsertSql's
// tuples (CallSign, DigiBand, QSOMode, QSOReportRecived, DXCCPrefix, MainPrefix, Continent, CQZone).
inline std::string LogTableSql(const std::string& table = "Log", const std::string& callSignDecl = "TEXT") {
  return support::CreateLogTableSql({.name = table, .callSign = callSignDecl}) + ";\n";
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
    try {
      db_ = std::make_unique<odbc::Connection>(odbc::SqliteConnectionString(path_, true));
    } catch (const EDatabaseError& e) {
      ADD_FAILURE() << "cannot connect to " << path_ << ": " << e.what();
      return;
    }
    Exec(sql);
  }

  SQLHDBC Handle() const { return db_ ? db_->Handle() : SQL_NULL_HDBC; }
  const std::string& Path() const { return path_; }

  void Exec(const std::string& sql) {
    size_t start = 0;
    while (start < sql.size()) {
      size_t end = sql.find(";\n", start);
      if (end == std::string::npos) end = sql.size();
      const std::string stmt = sql.substr(start, end - start);
      start = end + 2;
      if (stmt.find_first_not_of(" \n\t;") == std::string::npos) continue;
      try {
        if (db_) db_->Exec(stmt);
      } catch (const EDatabaseError& e) {
        ADD_FAILURE() << e.what();
      }
    }
  }

  // The first column of the first row of a query, as a number (a failure, and -1, when none).
  long long QueryNumber(const std::string& sql) {
    try {
      odbc::Statement st(Handle());
      st.Exec(sql);
      if (st.Fetch())
        if (const auto n = st.NumberAt(1)) return *n;
    } catch (const EDatabaseError& e) {
      ADD_FAILURE() << e.what();
    }
    ADD_FAILURE() << "query gave no number: " << sql;
    return -1;
  }

 private:
  std::string path_;
  std::unique_ptr<odbc::Connection> db_;
};

}  // namespace vdx::sqlitetest
