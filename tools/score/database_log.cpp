#include "database_log.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "failure.h"
#include "logdb/odbc.h"
#include "server_check.h"
#include "sqlite_connect.h"
#include "support/wine_paths.h"

namespace vdx::score {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// What the reading thread and the watching thread share.
struct Reading {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::optional<DatabaseRead> read;
  std::exception_ptr error;
  std::atomic<bool> connected{false};
  std::atomic<long long> progress{0};  // bumped by each step of the reading: the open, each row
  std::atomic<long long> backendPid{0};
  std::string server;  // the server's name, set before `connected`
};

std::string SecondsText(milliseconds ms) {
  const long long tenths = (ms.count() + 50) / 100;
  return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "") + " s";
}

DatabaseRead Read(const DatabaseLog& log, Reading& r) {
  const auto start = Clock::now();
  const long long limitMs = static_cast<long long>(log.waitSeconds) * 1000;
  std::unique_ptr<odbc::Connection> db;
  if (!log.file.empty()) {
    db = ConnectSqlite(log.file, false, static_cast<int>(limitMs));
  } else {
    try {
      db = std::make_unique<odbc::Connection>(limitMs > 0 ? WithSqliteLockWait(log.odbc, limitMs) : log.odbc,
                                              log.waitSeconds);
    } catch (const EDatabaseError& e) {
      throw EDatabaseError(std::string("ODBC: cannot connect: ") + e.what(), e.SqlState());
    }
  }
  const SQLHDBC dbc = db->Handle();
  const Text dbms = odbc::InfoText(dbc, SQL_DBMS_NAME);
  r.server = odbc::InfoText(dbc, SQL_SERVER_NAME);
  r.connected = true;
  bool bounded = false;
  if (dbms == "SQLite" && limitMs > 0) {
    // The connect waited for a lock too (and then succeeds all the same): what is left of the
    // limit is the wait of every statement after it.
    const auto spent = std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
    db->Exec("PRAGMA busy_timeout = " + std::to_string(std::max(1LL, limitMs - spent)));
    bounded = true;
  } else if (dbms == "PostgreSQL") {
    odbc::Statement s(dbc);
    s.Exec("SELECT pg_backend_pid()");
    if (s.Fetch()) r.backendPid = s.NumberAt(1).value_or(0);
  }
  std::string file;
  if (dbms == "SQLite") {
    // The file the database has open, however the connection named it (a DSN, braces, a link).
    odbc::Statement s(dbc);
    s.Exec("PRAGMA database_list");
    while (s.Fetch())
      if (s.TextAt(2) == "main") file = s.TextAt(3);
#ifdef _WIN32
    file = support::ToWindowsPath(file);  // under Wine the driver is the Linux one
#endif
  }
  r.progress++;
  DatabaseRead read{RowsFromTable(dbc, log.table, log.waitSeconds, bounded, &r.progress), std::nullopt, file};
  read.station = ReadStoredStation(dbc, log.table, log.waitSeconds, bounded);
  return read;
}

[[noreturn]] void Abandon(std::thread& reader, const std::string& why) {
  reader.detach();  // it holds its own share of the state
  throw Unanswered(why);
}

}  // namespace

std::vector<ConnectionAttribute> ConnectionAttributes(std::string_view cs) {
  std::vector<ConnectionAttribute> out;
  for (size_t i = 0; i < cs.size();) {
    const size_t eq = cs.find('=', i), semicolon = cs.find(';', i);
    if (eq == std::string_view::npos || semicolon < eq) {
      if (semicolon == std::string_view::npos) break;
      i = semicolon + 1;  // a part without '=' names nothing
      continue;
    }
    ConnectionAttribute a;
    a.key = UpperAscii(TrimControl(cs.substr(i, eq - i)));
    const size_t rawEnd = std::min(cs.find(';', eq + 1), cs.size());
    a.raw = std::string(cs.substr(eq + 1, rawEnd - eq - 1));
    size_t end = eq + 1;
    while (end < cs.size() && cs[end] == ' ') ++end;
    if (end < cs.size() && cs[end] == '{') {
      // Up to the '}' that is not doubled; a ';' inside belongs to the value.
      for (++end; end < cs.size(); ++end) {
        if (cs[end] != '}') {
          a.value += cs[end];
        } else if (end + 1 < cs.size() && cs[end + 1] == '}') {
          a.value += '}';
          ++end;
        } else {
          ++end;
          break;
        }
      }
      end = std::min(cs.find(';', end), cs.size());
    } else {
      end = rawEnd;
      a.value = a.raw;
    }
    out.push_back(std::move(a));
    i = end + 1;
  }
  return out;
}

std::vector<std::string> DatabaseFilesNamed(std::string_view connectionString) {
  std::vector<std::string> files;
  for (const ConnectionAttribute& a : ConnectionAttributes(connectionString)) {
    if (a.key != "DATABASE") continue;
    for (const std::string& name : {a.value, a.raw, std::string(TrimControl(a.value))})
      if (!name.empty() && std::find(files.begin(), files.end(), name) == files.end()) files.push_back(name);
  }
  return files;
}

std::string WithSqliteLockWait(const std::string& connectionString, long long ms) {
  bool sqlite = false;
  for (const ConnectionAttribute& a : ConnectionAttributes(connectionString)) {
    if (a.key == "TIMEOUT") return connectionString;
    if (a.key == "DRIVER" && UpperAscii(a.value).find("SQLITE") != std::string::npos) sqlite = true;
  }
  if (!sqlite) return connectionString;
  std::string out = connectionString;
  if (!out.empty() && out.back() != ';') out += ';';
  return out + "Timeout=" + std::to_string(ms) + ";";
}

DatabaseRead ReadDatabaseLog(const DatabaseLog& log) {
  if (log.waitSeconds <= 0) {
    Reading r;
    return Read(log, r);
  }
  auto r = std::make_shared<Reading>();
  std::thread reader;
  try {
    reader = std::thread([log, r] {
      std::optional<DatabaseRead> read;
      std::exception_ptr error;
      try {
        read = Read(log, *r);
      } catch (...) {
        error = std::current_exception();
      }
      const std::lock_guard lock(r->m);
      r->read = std::move(read);
      r->error = error;
      r->done = true;
      r->cv.notify_all();
    });
  } catch (const std::system_error&) {
    // No thread to read on (the user's process limit reached): the read runs here, its wait
    // for a lock bounded by the SQLite driver's own lock timeout alone.
    return Read(log, *r);
  }

  const milliseconds limit(static_cast<long long>(log.waitSeconds) * 1000);
  const auto start = Clock::now();
  auto lastStep = start;
  long long seen = r->progress;
  std::unique_lock lock(r->m);
  while (!r->cv.wait_for(lock, milliseconds(100), [&] { return r->done; })) {
    const auto now = Clock::now();
    if (r->progress != seen) {
      seen = r->progress;
      lastStep = now;
      continue;
    }
    if (!r->connected) {
      // A driver with a login timeout of its own reports by the limit; this is for the others.
      if (now - start >= limit + milliseconds(900))
        Abandon(reader, "no connection to the database within " + SecondsText(limit) +
                            ": its server does not answer, or another program holds a lock on it");
      continue;
    }
    if (r->backendPid == 0 || log.odbc.empty() || now - lastStep < limit / 2) continue;
    const long long pid = r->backendPid;
    lock.unlock();
    const ServerAnswer answer = AskServer(log.odbc, pid, limit - limit / 2);
    lock.lock();
    if (r->done) break;
    if (r->progress != seen) continue;
    const std::string server = r->server.empty() ? "the database server" : "the database server " + r->server;
    const std::string waited = SecondsText(std::chrono::duration_cast<milliseconds>(Clock::now() - lastStep));
    if (answer == ServerAnswer::None)
      Abandon(reader, server + " does not answer: our statement has waited " + waited +
                          " for it, and a new connection got no answer within " + SecondsText(limit - limit / 2));
    // At work, or waiting for a lock that its own timeout ends, or done with the statement while
    // the driver still takes in a large result (psqlODBC's cache of every row): an answering
    // server is waited for.
    lastStep = Clock::now();
  }
  lock.unlock();
  reader.join();
  if (r->error) std::rethrow_exception(r->error);
  return std::move(*r->read);
}

}  // namespace vdx::score
