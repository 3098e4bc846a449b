#pragma once
// The few things the robot's store asks of a database, for SQLite (the embedded default) and
// PostgreSQL alike: a statement with its values bound as parameters (never spliced into the
// text), its rows as texts, and a transaction. Statements are written once, with '?' for each
// parameter; a backend whose server numbers them ($1, $2) renumbers them. Raises StoreError.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"

namespace vdx::robot {

struct StoreError : vdx::Error {
  using vdx::Error::Error;
};

struct SqlValue {
  enum Kind { Null, Integer, Text, Blob };
  Kind What = Null;
  std::int64_t Number = 0;
  std::string Bytes;
  static SqlValue Int(std::int64_t n) { return {Integer, n, {}}; }
  static SqlValue Str(std::string_view s) { return {Text, 0, std::string(s)}; }
  static SqlValue Bin(std::string_view s) { return {Blob, 0, std::string(s)}; }
};

// A row's columns as texts (integers in decimal, blobs as their bytes); nullopt for NULL.
using SqlRow = std::vector<std::optional<std::string>>;

class Database {
 public:
  virtual ~Database() = default;
  // "sqlite" or "postgresql": the schema's few words that differ.
  virtual std::string_view Dialect() const = 0;
  virtual std::vector<SqlRow> Query(std::string_view sql, const std::vector<SqlValue>& params = {}) = 0;
  virtual void Begin() = 0;
  // Returns once the transaction is durable.
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  // The database's own consistency check ("ok" when clean).
  virtual std::string IntegrityCheck() = 0;
};

// The SQLite file (made when missing), in WAL mode with full synchronous commits.
std::unique_ptr<Database> OpenSqlite(const std::string& path);
// A PostgreSQL server by a libpq URL (postgresql://user@host:port/db).
std::unique_ptr<Database> OpenPostgres(const std::string& url);

}  // namespace vdx::robot
