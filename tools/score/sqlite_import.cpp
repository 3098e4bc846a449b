#include "sqlite_import.h"

#include <array>
#include <filesystem>

#include "failure.h"
#include "sqlite_connect.h"
#include "logdb/logquery.h"
#include "host/log_columns.h"

namespace vdx::score {
namespace {

// A prepared statement whose parameters are texts.
class Prepared {
 public:
  explicit Prepared(SQLHDBC dbc) : stmt_(dbc) {}
  void Prepare(std::string sql) { Check(SQLPrepare(stmt_.Handle(), reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS)); }
  // The bytes are read at Execute, by their length (a view need not end in a NUL); they must stay
  // until then.
  void BindText(SQLUSMALLINT n, std::string_view value, SQLLEN& length) {
    length = static_cast<SQLLEN>(value.size());
    Check(SQLBindParameter(stmt_.Handle(), n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, value.size() + 1, 0,
                           const_cast<char*>(value.empty() ? "" : value.data()), 0, &length));
  }
  void Execute() { Check(SQLExecute(stmt_.Handle())); }

 private:
  void Check(SQLRETURN rc) {
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
      throw Failure(support::OdbcDiagnostic(SQL_HANDLE_STMT, stmt_.Handle()));
  }
  support::OdbcStatement stmt_;
};

void Import(const std::vector<LogRow>& rows, const std::string& path, const std::string& table) {
  const auto db = ConnectSqlite(path, true);
  const Text name = QuoteIdentifier(table, "\"");
  db->Exec("BEGIN");
  std::string columns, marks;
  for (const std::string_view c : LogColumnNames) {
    columns += (columns.empty() ? "" : ", ") + QuoteIdentifier(c, "\"") + (c == "CQZone" ? " INTEGER" : " TEXT");
    marks += marks.empty() ? "?" : ", ?";
  }
  db->Exec("CREATE TABLE " + name + " (" + columns + ")");
  Prepared insert(db->Handle());
  insert.Prepare("INSERT INTO " + name + " VALUES (" + marks + ")");
  std::array<SQLLEN, LogColumnCount> lengths{};
  for (const LogRow& r : rows) {
    const std::array<std::string_view, LogColumnCount> values{r.ReportReceived, r.DxccPrefix, r.MainPrefix, r.CallSign,
                                                              r.Band,           r.Mode,       r.Continent,  r.CqZone};
    for (size_t c = 0; c < LogColumnCount; ++c) {
      insert.BindText(static_cast<SQLUSMALLINT>(c + 1), values[c], lengths[c]);
      if (c == LogColumnCount - 1 && values[c].empty()) lengths[c] = SQL_NULL_DATA;  // no zone
    }
    insert.Execute();
  }
  db->Exec("COMMIT");
}

}  // namespace

void ImportRows(const std::vector<LogRow>& rows, const std::string& path, const std::string& table) {
  std::error_code ec;
  const bool existed = std::filesystem::exists(path, ec);
  if (existed && !std::filesystem::is_regular_file(path, ec)) throw Failure(path + ": not a regular file");
  try {
    Import(rows, path, table);
  } catch (const std::exception& e) {
    if (!existed) std::filesystem::remove(path, ec);  // leave no half-made database behind
    throw Failure(path + ": " + e.what());
  }
}

}  // namespace vdx::score
