#pragma once
// The host's log for the entry-point target: a real SQLite file in the scratch folder, reached
// through the SQLite3 ODBC driver, with a few rows of the sample log in it. Rows that an input
// adds are removed again before the next input, so each input starts from the same log.
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "logdb/odbc.h"

namespace vdx::fuzz {

class FuzzLog {
 public:
  // The table, then the first `rows` rows of the sample log's script.
  FuzzLog(const std::string& path, const std::string& sampleSql, int rows)
      : db_(odbc::SqliteConnectionString(path, true)) {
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
      db_.Exec(stmt);
      inserted += insert;
    }
    // Rows no host should write, but a log may hold: NULLs everywhere, texts past 255 bytes.
    db_.Exec("INSERT INTO \"Log\" (\"CallSign\") VALUES (NULL)");
    db_.Exec(
        "INSERT INTO \"Log\" (\"CallSign\", \"DigiBand\", \"QSOMode\", \"QSOReportRecived\", \"DXCCPrefix\", "
        "\"Continent\") VALUES ('UT0ZZ', '14', 'CW', printf('%.300c', 'x') || ' ur05', printf('%.300c', 'P'), 'eu')");
    odbc::Statement max(db_.Handle());
    max.Exec("SELECT MAX(\"QSOId\") FROM \"Log\"");
    FUZZ_CHECK(max.Fetch(), "no row id in the log");
    base_ = max.NumberAt(1).value_or(0);
  }

  SQLHDBC Handle() const { return db_.Handle(); }

  // Adds a row; each value is bound as a parameter (none: NULL), so any bytes go in as they are.
  void AddRow(const std::vector<std::optional<std::string>>& values) {
    FUZZ_CHECK(values.size() == 8, "a row has eight values");
    static const char* const kColumns[] = {"CallSign",   "DigiBand",   "QSOMode",   "QSOReportRecived",
                                           "DXCCPrefix", "MainPrefix", "Continent", "CQZone"};
    std::string sql = "INSERT INTO \"Log\" (";
    for (size_t i = 0; i < 8; ++i) sql += std::string(i ? ", \"" : "\"") + kColumns[i] + "\"";
    sql += ") VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    odbc::Statement st(db_.Handle());
    SQLLEN lengths[8];
    for (size_t i = 0; i < 8; ++i) {
      const std::optional<std::string>& v = values[i];
      lengths[i] = v ? static_cast<SQLLEN>(v->size()) : SQL_NULL_DATA;
      SQLBindParameter(st.Handle(), static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 512, 0,
                       v ? const_cast<char*>(v->data()) : nullptr, 0, &lengths[i]);
    }
    std::string error;
    FUZZ_CHECK(st.TryExec(sql, error), "cannot add a row: %s", error.c_str());
    dirty_ = true;
  }
  // Back to the rows the log had when it was made.
  void Reset() {
    if (!dirty_) return;
    db_.Exec("DELETE FROM \"Log\" WHERE \"QSOId\" > " + std::to_string(base_));
    dirty_ = false;
  }

 private:
  odbc::Connection db_;
  long long base_ = 0;
  bool dirty_ = false;
};

}  // namespace vdx::fuzz
