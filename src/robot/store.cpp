#include "robot/store.h"

#include <filesystem>
#include <utility>

namespace vdx::robot {
namespace {

// The schema; KEY and BYTES are the words that differ between the dialects.
constexpr std::string_view kSchema[] = {
    "CREATE TABLE IF NOT EXISTS submissions (id KEY, received BIGINT NOT NULL, address TEXT NOT NULL,"
    " email TEXT NOT NULL, callsign TEXT NOT NULL, category TEXT NOT NULL, checklog INTEGER NOT NULL,"
    " late INTEGER NOT NULL, format TEXT NOT NULL, qsos BIGINT NOT NULL, claimed_score BIGINT NOT NULL,"
    " sha256 TEXT NOT NULL, token_hash TEXT NOT NULL UNIQUE, warnings TEXT NOT NULL, bytes BYTES NOT NULL,"
    " cabrillo BYTES NOT NULL)",
    "CREATE INDEX IF NOT EXISTS submissions_by_call ON submissions (callsign, id)",
    "CREATE TABLE IF NOT EXISTS events (id KEY, at BIGINT NOT NULL, callsign TEXT NOT NULL, kind TEXT NOT NULL,"
    " submission BIGINT NOT NULL, by_whom TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS events_by_call ON events (callsign, id)",
    "CREATE TABLE IF NOT EXISTS refusals (id KEY, at BIGINT NOT NULL, address TEXT NOT NULL, sha256 TEXT NOT NULL,"
    " reason TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS settings (name TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS sessions (id_hash TEXT PRIMARY KEY, csrf TEXT NOT NULL, expires BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS publications (id KEY, at BIGINT NOT NULL, folder TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS reports (publication BIGINT NOT NULL, callsign TEXT NOT NULL, report TEXT NOT NULL,"
    " PRIMARY KEY (publication, callsign))",
};

std::string InDialect(std::string_view sql, std::string_view dialect) {
  std::string s(sql);
  const bool pg = dialect == "postgresql";
  for (const auto& [word, sqlite, postgres] :
       {std::tuple{"id KEY", "id INTEGER PRIMARY KEY", "id BIGSERIAL PRIMARY KEY"},
        std::tuple{"BYTES", "BLOB", "BYTEA"}}) {
    const std::string_view w = word;
    for (size_t at = s.find(w); at != std::string::npos; at = s.find(w, at + 1))
      s.replace(at, w.size(), pg ? postgres : sqlite);
  }
  return s;
}

constexpr std::string_view kColumns =
    "s.id, s.received, s.address, s.email, s.callsign, s.category, s.checklog, s.late, s.format, s.qsos,"
    " s.claimed_score, s.sha256, s.token_hash, s.warnings,"
    " (SELECT e.kind FROM events e WHERE e.callsign = s.callsign AND e.kind <> 'withdraw' ORDER BY e.id DESC LIMIT 1),"
    " (SELECT COUNT(*) FROM events w WHERE w.kind = 'withdraw' AND w.submission = s.id)";
constexpr std::string_view kBytes = ", s.bytes, s.cabrillo";
constexpr size_t kColumnCount = 16;

std::int64_t Number(const std::optional<std::string>& s) {
  long long n = 0;
  return s && TryTextToInt(*s, n) ? n : 0;
}

Submission FromRow(SqlRow& r) {
  Submission s;
  s.Id = Number(r[0]);
  s.Received = Number(r[1]);
  s.Address = r[2].value_or("");
  s.Email = r[3].value_or("");
  s.Call = r[4].value_or("");
  s.Category = r[5].value_or("");
  s.Checklog = Number(r[6]) != 0;
  s.Late = Number(r[7]) != 0;
  s.Format = r[8].value_or("");
  s.Qsos = Number(r[9]);
  s.ClaimedScore = Number(r[10]);
  s.Sha256 = r[11].value_or("");
  s.TokenHash = r[12].value_or("");
  s.Warnings = r[13].value_or("[]");
  s.Mark = r[14].value_or("");
  if (s.Mark == "clear") s.Mark.clear();
  s.Withdrawn = Number(r[15]) != 0;
  if (r.size() > kColumnCount) {
    s.Bytes = std::move(r[16]).value_or("");
    s.Cabrillo = std::move(r[17]).value_or("");
  }
  return s;
}

std::string Select(bool withBytes, std::string_view where) {
  return "SELECT " + std::string(kColumns) + (withBytes ? std::string(kBytes) : "") + " FROM submissions s " +
         std::string(where);
}

// The latest submission of each callsign, unless withdrawn.
constexpr std::string_view kInForce =
    "WHERE s.id IN (SELECT MAX(id) FROM submissions GROUP BY callsign)"
    " AND NOT EXISTS (SELECT 1 FROM events w WHERE w.kind = 'withdraw' AND w.submission = s.id)";

}  // namespace

Store::Store(std::unique_ptr<Database> db) : db_(std::move(db)) {
  for (const std::string_view sql : kSchema) db_->Query(InDialect(sql, db_->Dialect()));
}

std::vector<SqlRow> Store::Run(std::string_view sql, const std::vector<SqlValue>& params) {
  return db_->Query(sql, params);
}

template <typename F>
auto Store::InTransaction(F&& f) {
  db_->Begin();
  try {
    auto result = f();
    db_->Commit();
    return result;
  } catch (...) {
    db_->Rollback();
    throw;
  }
}

std::int64_t Store::Append(const Submission& s) {
  std::lock_guard lock(mutex_);
  return InTransaction([&] {
    const std::vector<SqlRow> rows =
        Run("INSERT INTO submissions (received, address, email, callsign, category, checklog, late, format, qsos,"
            " claimed_score, sha256, token_hash, warnings, bytes, cabrillo)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
            {SqlValue::Int(s.Received), SqlValue::Str(s.Address), SqlValue::Str(s.Email), SqlValue::Str(s.Call),
             SqlValue::Str(s.Category), SqlValue::Int(s.Checklog ? 1 : 0), SqlValue::Int(s.Late ? 1 : 0),
             SqlValue::Str(s.Format), SqlValue::Int(s.Qsos), SqlValue::Int(s.ClaimedScore), SqlValue::Str(s.Sha256),
             SqlValue::Str(s.TokenHash), SqlValue::Str(s.Warnings), SqlValue::Bin(s.Bytes), SqlValue::Bin(s.Cabrillo)});
    if (rows.empty() || rows[0].empty()) throw StoreError("the store gave no id for the submission");
    return Number(rows[0][0]);
  });
}

void Store::AppendRefusal(std::int64_t at, const Text& address, const Text& sha256, const Text& reason) {
  std::lock_guard lock(mutex_);
  Run("INSERT INTO refusals (at, address, sha256, reason) VALUES (?, ?, ?, ?)",
      {SqlValue::Int(at), SqlValue::Str(address), SqlValue::Str(sha256), SqlValue::Str(reason)});
}

std::vector<Submission> Store::InForce(bool withBytes) {
  std::lock_guard lock(mutex_);
  std::vector<SqlRow> rows = Run(Select(withBytes, std::string(kInForce) + " ORDER BY s.id DESC"));
  std::vector<Submission> out;
  out.reserve(rows.size());
  for (SqlRow& r : rows) out.push_back(FromRow(r));
  return out;
}

std::optional<Submission> Store::InForceOf(const Text& call, bool withBytes) {
  std::lock_guard lock(mutex_);
  std::vector<SqlRow> rows = Run(Select(withBytes,
                                        "WHERE s.id = (SELECT MAX(id) FROM submissions WHERE callsign = ?)"
                                        " AND NOT EXISTS (SELECT 1 FROM events w WHERE w.kind = 'withdraw'"
                                        " AND w.submission = s.id)"),
                                 {SqlValue::Str(call)});
  if (rows.empty()) return std::nullopt;
  return FromRow(rows[0]);
}

std::optional<Submission> Store::ByTokenHash(const Text& tokenHash) {
  std::lock_guard lock(mutex_);
  std::vector<SqlRow> rows = Run(Select(true, "WHERE s.token_hash = ?"), {SqlValue::Str(tokenHash)});
  if (rows.empty()) return std::nullopt;
  return FromRow(rows[0]);
}

std::vector<Submission> Store::History(const Text& call, std::size_t withBytes) {
  std::lock_guard lock(mutex_);
  std::vector<SqlRow> rows = Run(Select(false, "WHERE s.callsign = ? ORDER BY s.id"), {SqlValue::Str(call)});
  std::vector<Submission> out;
  out.reserve(rows.size());
  for (SqlRow& r : rows) out.push_back(FromRow(r));
  if (withBytes == 0 || out.empty()) return out;
  const std::size_t from = out.size() > withBytes ? out.size() - withBytes : 0;
  std::vector<SqlRow> latest =
      Run("SELECT s.id, s.bytes, s.cabrillo FROM submissions s WHERE s.callsign = ? AND s.id >= ? ORDER BY s.id",
          {SqlValue::Str(call), SqlValue::Int(out[from].Id)});
  for (std::size_t i = from, k = 0; i < out.size() && k < latest.size(); ++i)
    if (Number(latest[k][0]) == out[i].Id) {
      out[i].Bytes = std::move(latest[k][1]).value_or("");
      out[i].Cabrillo = std::move(latest[k][2]).value_or("");
      ++k;
    }
  return out;
}

std::string Store::LogTextOf(std::int64_t submission) {
  std::lock_guard lock(mutex_);
  std::vector<SqlRow> rows =
      Run("SELECT s.bytes, s.cabrillo FROM submissions s WHERE s.id = ?", {SqlValue::Int(submission)});
  if (rows.empty()) return {};
  std::string cabrillo = std::move(rows[0][1]).value_or("");
  return cabrillo.empty() ? std::move(rows[0][0]).value_or("") : cabrillo;
}

void Store::AddEvent(std::int64_t at, const Text& call, const Text& kind, std::int64_t submission, const Text& by) {
  std::lock_guard lock(mutex_);
  Run("INSERT INTO events (at, callsign, kind, submission, by_whom) VALUES (?, ?, ?, ?, ?)",
      {SqlValue::Int(at), SqlValue::Str(call), SqlValue::Str(kind), SqlValue::Int(submission), SqlValue::Str(by)});
}

StoreCounts Store::Counts() {
  std::lock_guard lock(mutex_);
  StoreCounts c;
  c.Submissions = Number(Run("SELECT COUNT(*) FROM submissions").at(0).at(0));
  c.Entries = Number(Run("SELECT COUNT(*) FROM submissions s " + std::string(kInForce)).at(0).at(0));
  c.Refused = Number(Run("SELECT COUNT(*) FROM refusals").at(0).at(0));
  return c;
}

std::optional<Text> Store::Setting(const Text& name) {
  std::lock_guard lock(mutex_);
  const std::vector<SqlRow> rows = Run("SELECT value FROM settings WHERE name = ?", {SqlValue::Str(name)});
  if (rows.empty()) return std::nullopt;
  return rows[0].at(0).value_or("");
}

void Store::SetSetting(const Text& name, const Text& value) {
  std::lock_guard lock(mutex_);
  InTransaction([&] {
    Run("DELETE FROM settings WHERE name = ?", {SqlValue::Str(name)});
    Run("INSERT INTO settings (name, value) VALUES (?, ?)", {SqlValue::Str(name), SqlValue::Str(value)});
    return 0;
  });
}

void Store::AddSession(const Text& idHash, const Text& csrf, std::int64_t expires) {
  std::lock_guard lock(mutex_);
  Run("INSERT INTO sessions (id_hash, csrf, expires) VALUES (?, ?, ?)",
      {SqlValue::Str(idHash), SqlValue::Str(csrf), SqlValue::Int(expires)});
}

std::optional<Text> Store::SessionCsrf(const Text& idHash, std::int64_t now) {
  std::lock_guard lock(mutex_);
  const std::vector<SqlRow> rows =
      Run("SELECT csrf FROM sessions WHERE id_hash = ? AND expires > ?", {SqlValue::Str(idHash), SqlValue::Int(now)});
  if (rows.empty()) return std::nullopt;
  return rows[0].at(0).value_or("");
}

void Store::EndSession(const Text& idHash) {
  std::lock_guard lock(mutex_);
  Run("DELETE FROM sessions WHERE id_hash = ?", {SqlValue::Str(idHash)});
}

std::int64_t Store::AddPublication(std::int64_t at, const Text& folder,
                                   const std::vector<std::pair<Text, Text>>& reports) {
  std::lock_guard lock(mutex_);
  return InTransaction([&] {
    const std::int64_t id = Number(Run("INSERT INTO publications (at, folder) VALUES (?, ?) RETURNING id",
                                       {SqlValue::Int(at), SqlValue::Str(folder)})
                                       .at(0)
                                       .at(0));
    for (const auto& [call, report] : reports)
      Run("INSERT INTO reports (publication, callsign, report) VALUES (?, ?, ?)",
          {SqlValue::Int(id), SqlValue::Str(call), SqlValue::Str(report)});
    return id;
  });
}

std::optional<Publication> Store::LatestPublication() {
  std::lock_guard lock(mutex_);
  const std::vector<SqlRow> rows = Run("SELECT id, at, folder FROM publications ORDER BY id DESC LIMIT 1");
  if (rows.empty()) return std::nullopt;
  return Publication{Number(rows[0][0]), Number(rows[0][1]), rows[0][2].value_or("")};
}

std::optional<Text> Store::ReportOf(std::int64_t publication, const Text& call) {
  std::lock_guard lock(mutex_);
  const std::vector<SqlRow> rows = Run("SELECT report FROM reports WHERE publication = ? AND callsign = ?",
                                       {SqlValue::Int(publication), SqlValue::Str(call)});
  if (rows.empty()) return std::nullopt;
  return rows[0].at(0).value_or("");
}

std::string Store::IntegrityCheck() {
  std::lock_guard lock(mutex_);
  return db_->IntegrityCheck();
}

std::unique_ptr<Store> OpenStore(const std::string& dataFolder, const std::string& databaseUrl) {
  if (databaseUrl.starts_with("postgresql://") || databaseUrl.starts_with("postgres://"))
    return std::make_unique<Store>(OpenPostgres(databaseUrl));
  std::string_view file = databaseUrl;
  for (const std::string_view scheme : {"sqlite://", "sqlite:"})
    if (file.starts_with(scheme)) {
      file.remove_prefix(scheme.size());
      break;
    }
  if (file.find("://") != std::string_view::npos)
    throw StoreError("--database takes postgresql://... or a SQLite file, not '" + databaseUrl + "'");
  const std::string path = file.empty() ? (std::filesystem::path(dataFolder) / "robot.db").string() : std::string(file);
  return std::make_unique<Store>(OpenSqlite(path));
}

}  // namespace vdx::robot
