#include "sqlite_import.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <thread>

#include "base/paths.h"
#include "failure.h"
#include "base/errors.h"
#include "base/file_output.h"
#include "logs/band_mode.h"
#include "logs/file_bytes.h"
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
  bool Fetch() {
    const SQLRETURN rc = SQLFetch(stmt_.Handle());
    Check(rc);
    return rc != SQL_NO_DATA;
  }

 private:
  void Check(SQLRETURN rc) {
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) odbc::RaiseDiag(SQL_HANDLE_STMT, stmt_.Handle());
  }
  odbc::Statement stmt_;
};

bool TableExists(SQLHDBC dbc, const std::string& table) {
  Prepared query(dbc);
  query.Prepare("SELECT 1 FROM sqlite_master WHERE lower(name) = lower(?)");
  SQLLEN length = 0;
  query.BindText(1, table, length);
  query.Execute();
  return query.Fetch();
}

Text KhzOf(long long hz) { return hz > 0 ? logs::KhzText(hz) : Text(); }

void Import(const LogRows& log, const std::optional<StoredStation>& station, const std::string& path,
            const std::string& table, bool replace, int waitSeconds) {
  const Text name = QuoteIdentifier(table, "\"");
  // Every lock the transaction needs is taken at its start, so that nothing after it waits: a
  // deferred transaction that reads first would meet another writer's lock with no wait at all
  // (SQLite's answer to a deadlock). The wait for that lock is ours, tried until the limit: the
  // driver waits again for each statement that SQLite's own busy timeout gave up on, which would
  // make any bound of SQLite's count twice.
  const auto db = ConnectSqlite(path, false, waitSeconds > 0 ? 1 : 0);
  if (waitSeconds <= 0) {
    db->Exec("BEGIN EXCLUSIVE");
  } else {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
    odbc::Statement begin(db->Handle());
    for (Text error; !begin.TryExec("BEGIN EXCLUSIVE", error);) {
      if (error.find("database is locked") == Text::npos || std::chrono::steady_clock::now() >= deadline)
        throw EDatabaseError(error + (error.find("database is locked") == Text::npos
                                          ? ""
                                          : ": another program held a lock on it for all of --timeout " +
                                                std::to_string(waitSeconds) + " s"));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  if (TableExists(db->Handle(), table)) {
    if (!replace)
      throw Failure("a table \"" + table + "\" is there already; import --replace writes it anew, its rows lost");
    db->Exec("DROP TABLE " + name);
  }
  std::string columns, marks;
  for (const std::string_view c : LogColumnNames) {
    columns += (columns.empty() ? "" : ", ") + QuoteIdentifier(c, "\"") + (c == "CQZone" ? " INTEGER" : " TEXT");
    marks += marks.empty() ? "?" : ", ?";
  }
  for (const std::string_view c : kRecordColumns) {
    columns += ", " + QuoteIdentifier(c, "\"") + " TEXT";
    marks += ", ?";
  }
  db->Exec("CREATE TABLE " + name + " (" + columns + ")");
  Prepared insert(db->Handle());
  insert.Prepare("INSERT INTO " + name + " VALUES (" + marks + ")");
  constexpr size_t kColumns = LogColumnCount + kRecordColumns.size();
  std::array<SQLLEN, kColumns> lengths{};
  for (size_t i = 0; i < log.Rows.size(); ++i) {
    const SourcedRow& r = log.Rows[i];
    const logs::FileQso& q = log.Qsos[i];
    const Text khz = KhzOf(q.FrequencyHz);
    // The log row's columns in their order, then the record's.
    std::array<std::string_view, kColumns> values{};
    std::copy(r.Texts.begin(), r.Texts.end(), values.begin());
    const std::array<std::string_view, kRecordColumns.size()> record{
        q.Date, q.Time, khz, q.RstSent, q.ExchangeSent, q.RstReceived, q.ExchangeReceived};
    std::copy(record.begin(), record.end(), values.begin() + LogColumnCount);
    for (size_t c = 0; c < kColumns; ++c) {
      insert.BindText(static_cast<SQLUSMALLINT>(c + 1), values[c], lengths[c]);
      if (values[c].empty() && c >= LogColumnCount) lengths[c] = SQL_NULL_DATA;      // not in the log
      if (c == LogColumnCount - 1 && values[c].empty()) lengths[c] = SQL_NULL_DATA;  // no zone
    }
    insert.Execute();
  }
  // The station a table of this name had before goes with it, kept or not anew.
  const Text stations = QuoteIdentifier(kStationTable, "\"");
  if (TableExists(db->Handle(), Text(kStationTable))) {
    Prepared drop(db->Handle());
    drop.Prepare("DELETE FROM " + stations + " WHERE lower(\"LogTable\") = lower(?)");
    SQLLEN length = 0;
    drop.BindText(1, table, length);
    drop.Execute();
  }
  if (station) {
    db->Exec("CREATE TABLE IF NOT EXISTS " + stations +
             " (\"LogTable\" TEXT PRIMARY KEY, \"CallSign\" TEXT, \"DXCCPrefix\" TEXT, \"Continent\" TEXT)");
    Prepared put(db->Handle());
    put.Prepare("INSERT OR REPLACE INTO " + stations + " VALUES (?, ?, ?, ?)");
    std::array<SQLLEN, 4> l{};
    put.BindText(1, table, l[0]);
    put.BindText(2, station->CallSign, l[1]);
    put.BindText(3, station->DxccPrefix, l[2]);
    put.BindText(4, station->Continent, l[3]);
    put.Execute();
  }
  db->Exec("COMMIT");
}

}  // namespace

void ImportRows(const LogRows& log, const std::optional<StoredStation>& station, const std::string& path,
                const std::string& table, bool replace, int waitSeconds) {
  std::error_code ec;
  const auto status = std::filesystem::status(Utf8Path(path), ec);
  try {
    if (std::filesystem::exists(status)) {
      // A database already there: one transaction of its own, all rows or none; the file is never
      // removed, whatever fails.
      if (!std::filesystem::is_regular_file(status)) throw Failure("not a regular file");
      Import(log, station, path, table, replace, waitSeconds);
      return;
    }
    // A new database is built in a file of this run's own beside it, and takes the name only if
    // no other program made a file of that name meanwhile: a failure, or another import into the
    // same new name at once, removes nothing but this run's own file.
    TFileBeside made(path);
    made.Close();
    Import(log, station, made.Path(), table, replace, waitSeconds);
    made.Publish();
  } catch (const EFileError& e) {
    throw Failure(std::string(e.what()) + "; nothing imported");
  } catch (const Failure& e) {
    throw Failure(path + ": " + e.what());
  } catch (const std::exception& e) {
    // A database error (a lock held past --timeout, a full disk): the transaction is rolled back.
    throw Failure(path + ": " + e.what() + "; nothing imported");
  }
}

}  // namespace vdx::score
