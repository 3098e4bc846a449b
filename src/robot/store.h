#pragma once
// What the robot keeps, on one Database (SQLite or PostgreSQL), append-only: every accepted
// submission with its original bytes, their SHA-256, the time, the sender's address and the hash
// of its link token (never the token); the organisers' marks and withdrawals as events; refusals
// as a count with their reason. The entry in force of a callsign is its latest accepted
// submission, unless that one was withdrawn. Each write is one transaction and returns after its
// COMMIT, so that a receipt is only ever given for a submission on the disk.
//
// One connection behind a mutex: a write waits for the one before it (SQLite writes one at a
// time anyway); a submission's validation and scoring run before, outside it.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "robot/database.h"

namespace vdx::robot {

struct Submission {
  std::int64_t Id = 0;
  std::int64_t Received = 0;  // seconds since 1970, UTC
  Text Address, Email, Call, Category, Format;
  bool Checklog = false, Late = false;
  std::int64_t Qsos = 0, ClaimedScore = 0;
  Text Sha256, TokenHash;
  Text Warnings;         // the receipt's warnings as a JSON array
  std::string Bytes;     // the bytes received (only where asked for)
  std::string Cabrillo;  // the Cabrillo log made of an ADIF upload; empty for a Cabrillo upload
  Text Mark;             // the organisers' latest mark of the callsign: "", "checklog", "disqualified"
  bool Withdrawn = false;
  // The log as Cabrillo: what the check reads.
  const std::string& LogText() const { return Cabrillo.empty() ? Bytes : Cabrillo; }
};

struct Publication {
  std::int64_t Id = 0, At = 0;
  Text Folder;  // the results folder's name under the data folder's results/
};

struct StoreCounts {
  std::int64_t Submissions = 0, Entries = 0, Refused = 0;
};

class Store {
 public:
  explicit Store(std::unique_ptr<Database> db);

  // Stores the submission (Id ignored) and returns its id once committed.
  std::int64_t Append(const Submission& s);
  void AppendRefusal(std::int64_t at, const Text& address, const Text& sha256, const Text& reason);
  // The entries in force, newest first; withBytes: their logs too.
  std::vector<Submission> InForce(bool withBytes);
  std::optional<Submission> InForceOf(const Text& call, bool withBytes);
  // The submission whose token hashes so, with its bytes.
  std::optional<Submission> ByTokenHash(const Text& tokenHash);
  // Every accepted version of the callsign's log, oldest first; the latest `withBytes` of them
  // with their bytes, so that a callsign sent a thousand times costs no thousand logs' memory.
  std::vector<Submission> History(const Text& call, std::size_t withBytes = SIZE_MAX);
  // The log of one submission as Cabrillo (Submission::LogText), or empty for no such id: one
  // version at a time, for a history read a version after another.
  std::string LogTextOf(std::int64_t submission);
  // "withdraw" (the submission given), "checklog", "disqualified" or "clear" (a mark of the call).
  void AddEvent(std::int64_t at, const Text& call, const Text& kind, std::int64_t submission, const Text& by);
  StoreCounts Counts();

  std::optional<Text> Setting(const Text& name);
  void SetSetting(const Text& name, const Text& value);

  void AddSession(const Text& idHash, const Text& csrf, std::int64_t expires);
  // The session's CSRF token, when the session is known and not expired at `now`.
  std::optional<Text> SessionCsrf(const Text& idHash, std::int64_t now);
  void EndSession(const Text& idHash);

  // A publication with each entrant's report; returns its id.
  std::int64_t AddPublication(std::int64_t at, const Text& folder, const std::vector<std::pair<Text, Text>>& reports);
  std::optional<Publication> LatestPublication();
  std::optional<Text> ReportOf(std::int64_t publication, const Text& call);

  std::string IntegrityCheck();
  std::string_view Dialect() const { return db_->Dialect(); }

 private:
  std::vector<SqlRow> Run(std::string_view sql, const std::vector<SqlValue>& params = {});
  template <typename F>
  auto InTransaction(F&& f);
  std::unique_ptr<Database> db_;
  std::mutex mutex_;
};

// The store named by --database: a postgresql:// URL, else a SQLite file, its path as it is or
// after sqlite:// or sqlite: (default: robot.db in the data folder).
std::unique_ptr<Store> OpenStore(const std::string& dataFolder, const std::string& databaseUrl);

}  // namespace vdx::robot
