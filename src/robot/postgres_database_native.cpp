#include <libpq-fe.h>

#include "robot/database.h"

namespace vdx::robot {
namespace {

constexpr Oid kByteaOid = 17;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A bytea in the server's hex output ("\x4142").
std::string FromHex(const char* s, size_t n) {
  std::string out;
  if (n < 2 || s[0] != '\\' || s[1] != 'x') return std::string(s, n);
  out.reserve((n - 2) / 2);
  for (size_t i = 2; i + 1 < n; i += 2) out += static_cast<char>(HexDigit(s[i]) * 16 + HexDigit(s[i + 1]));
  return out;
}

// '?' placeholders as $1, $2 ...; the statements hold no '?' in a literal.
std::string Numbered(std::string_view sql) {
  std::string out;
  int n = 0;
  for (const char c : sql) {
    if (c == '?') out += "$" + std::to_string(++n);
    else out += c;
  }
  return out;
}

class PostgresDatabase final : public Database {
 public:
  explicit PostgresDatabase(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
    if (conn_ == nullptr || PQstatus(conn_) != CONNECTION_OK) {
      const std::string why = conn_ != nullptr ? PQerrorMessage(conn_) : "out of memory";
      PQfinish(conn_);
      throw StoreError("PostgreSQL: " + OneLine(why));
    }
    Query("SET client_min_messages TO WARNING", {});
  }
  ~PostgresDatabase() override { PQfinish(conn_); }
  PostgresDatabase(const PostgresDatabase&) = delete;
  PostgresDatabase& operator=(const PostgresDatabase&) = delete;

  std::string_view Dialect() const override { return "postgresql"; }

  std::vector<SqlRow> Query(std::string_view sql, const std::vector<SqlValue>& params) override {
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size());
    std::vector<int> lengths(params.size()), formats(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
      const SqlValue& p = params[i];
      if (p.What == SqlValue::Null) continue;
      texts[i] = p.What == SqlValue::Integer ? std::to_string(p.Number) : p.Bytes;
      values[i] = texts[i].data();
      lengths[i] = static_cast<int>(texts[i].size());
      formats[i] = p.What == SqlValue::Blob ? 1 : 0;
    }
    const std::string text = Numbered(sql);
    PGresult* raw = PQexecParams(conn_, text.c_str(), static_cast<int>(params.size()), nullptr, values.data(),
                                 lengths.data(), formats.data(), 0);
    struct Clearer {
      PGresult* r;
      ~Clearer() { PQclear(r); }
    } result{raw};
    const ExecStatusType status = PQresultStatus(raw);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
      throw StoreError("PostgreSQL: " + OneLine(PQresultErrorMessage(raw)));
    std::vector<SqlRow> rows;
    const int n = PQntuples(raw), columns = PQnfields(raw);
    rows.reserve(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
      SqlRow& row = rows.emplace_back(static_cast<size_t>(columns));
      for (int c = 0; c < columns; ++c) {
        if (PQgetisnull(raw, r, c)) continue;
        const char* v = PQgetvalue(raw, r, c);
        const auto size = static_cast<size_t>(PQgetlength(raw, r, c));
        row[static_cast<size_t>(c)] = PQftype(raw, c) == kByteaOid ? FromHex(v, size) : std::string(v, size);
      }
    }
    return rows;
  }

  void Begin() override { Query("BEGIN", {}); }
  void Commit() override { Query("COMMIT", {}); }
  void Rollback() override { PQclear(PQexec(conn_, "ROLLBACK")); }
  // The server keeps its own pages consistent (checksums, WAL); what the store can ask is that
  // it answers.
  std::string IntegrityCheck() override { return Query("SELECT 1", {}).empty() ? "no answer" : "ok"; }

 private:
  static std::string OneLine(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    for (char& c : s)
      if (c == '\n') c = ' ';
    return s;
  }
  PGconn* conn_;
};

}  // namespace

std::unique_ptr<Database> OpenPostgres(const std::string& url) { return std::make_unique<PostgresDatabase>(url); }

}  // namespace vdx::robot
