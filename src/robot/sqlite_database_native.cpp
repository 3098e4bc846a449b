#include <sqlite3.h>

#include "robot/database.h"

namespace vdx::robot {
namespace {

class SqliteDatabase final : public Database {
 public:
  explicit SqliteDatabase(const std::string& path) {
    const int rc = sqlite3_open_v2(path.c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      const std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      sqlite3_close(db_);
      throw StoreError(path + ": " + why);
    }
    sqlite3_busy_timeout(db_, 10000);
    Query("PRAGMA journal_mode=WAL", {});
    // A commit is on the disk before it returns, so that a receipt outlives a power cut too.
    Query("PRAGMA synchronous=FULL", {});
  }
  ~SqliteDatabase() override { sqlite3_close(db_); }
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  std::string_view Dialect() const override { return "sqlite"; }

  std::vector<SqlRow> Query(std::string_view sql, const std::vector<SqlValue>& params) override {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) Fail("prepare");
    struct Finalizer {
      sqlite3_stmt* s;
      ~Finalizer() { sqlite3_finalize(s); }
    } statement{raw};
    for (size_t i = 0; i < params.size(); ++i) {
      const int at = static_cast<int>(i + 1);
      const SqlValue& p = params[i];
      int rc = SQLITE_OK;
      switch (p.What) {
        case SqlValue::Null: rc = sqlite3_bind_null(raw, at); break;
        case SqlValue::Integer: rc = sqlite3_bind_int64(raw, at, p.Number); break;
        case SqlValue::Text:
          rc = sqlite3_bind_text64(raw, at, p.Bytes.data(), p.Bytes.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
          break;
        case SqlValue::Blob: rc = sqlite3_bind_blob64(raw, at, p.Bytes.data(), p.Bytes.size(), SQLITE_TRANSIENT); break;
      }
      if (rc != SQLITE_OK) Fail("bind");
    }
    std::vector<SqlRow> rows;
    for (;;) {
      const int rc = sqlite3_step(raw);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) Fail("step");
      const int n = sqlite3_column_count(raw);
      SqlRow& row = rows.emplace_back(static_cast<size_t>(n));
      for (int c = 0; c < n; ++c) {
        if (sqlite3_column_type(raw, c) == SQLITE_NULL) continue;
        const void* data = sqlite3_column_blob(raw, c);
        const int size = sqlite3_column_bytes(raw, c);
        row[static_cast<size_t>(c)] = std::string(static_cast<const char*>(data), static_cast<size_t>(size));
      }
    }
    return rows;
  }

  void Begin() override { Query("BEGIN IMMEDIATE", {}); }
  void Commit() override { Query("COMMIT", {}); }
  void Rollback() override {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  std::string IntegrityCheck() override {
    const std::vector<SqlRow> rows = Query("PRAGMA integrity_check", {});
    std::string out;
    for (const SqlRow& r : rows) out += (out.empty() ? "" : "; ") + r.at(0).value_or("");
    return out;
  }

 private:
  [[noreturn]] void Fail(const char* step) {
    throw StoreError(std::string("SQLite ") + step + ": " + sqlite3_errmsg(db_));
  }
  sqlite3* db_ = nullptr;
};

}  // namespace

std::unique_ptr<Database> OpenSqlite(const std::string& path) { return std::make_unique<SqliteDatabase>(path); }

}  // namespace vdx::robot
