#include "logdb/lock_wait.h"

#include "base/errors.h"

namespace vdx::odbc {

namespace {

bool EndsWithIgnoringCase(std::string_view s, std::string_view end) {
  return !end.empty() && EndsWithIgnoringAsciiCase(s, end);
}

// The name a driver is registered under, found by the file name the driver reports for itself
// ("sqlite3odbc.so" for ".../libsqlite3odbc.so"); empty when no registered driver matches.
Text RegisteredDriver(SQLHENV env, const Text& driverFile) {
  SQLCHAR name[256], attrs[2048];
  SQLSMALLINT nameLen = 0, attrsLen = 0;
  for (SQLUSMALLINT dir = SQL_FETCH_FIRST;; dir = SQL_FETCH_NEXT) {
    const SQLRETURN r = SQLDrivers(env, dir, name, sizeof name, &nameLen, attrs, sizeof attrs, &attrsLen);
    if (!SQL_SUCCEEDED(r)) return {};
    // The attributes: "key=value" texts, each ended by a zero byte, the list by a second one.
    for (const char* a = reinterpret_cast<const char*>(attrs); *a != '\0'; a += std::string_view(a).size() + 1) {
      const std::string_view kv(a);
      if (kv.size() > 7 && StartsWithIgnoringAsciiCase(kv, "DRIVER=") && EndsWithIgnoringCase(kv.substr(7), driverFile))
        return Text(reinterpret_cast<const char*>(name));
    }
  }
}

}  // namespace

LockWait::LockWait(SQLHDBC dbc, int seconds, bool connectionBounds) : dbc_(dbc), seconds_(seconds) {
  if (seconds_ <= 0) return;
  const Text dbms = InfoText(dbc_, SQL_DBMS_NAME);
  if (dbms == "PostgreSQL") BoundPostgres();
  else if (dbms != "SQLite") statementAttribute_ = true;
  else if (!connectionBounds) ProbeSqlite();
}

LockWait::~LockWait() {
  if (!restore_) return;
  try {
    Text quoted = "'";
    for (const char c : savedTimeout_) quoted += c == '\'' ? Text("''") : Text(1, c);
    Statement s(dbc_);
    s.Exec("SET lock_timeout = " + quoted + "'");
  } catch (...) {
    // The connection failed under the open; its error is the one the operator sees.
  }
}

void LockWait::Apply(SQLHSTMT stmt) const {
  if (statementAttribute_)
    SQLSetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds_)), 0);
}

void LockWait::BoundPostgres() {
  Statement s(dbc_);
  s.Exec("SHOW lock_timeout");
  savedTimeout_ = s.FirstValue();
  s.Exec("SET lock_timeout = " + IntToText(static_cast<long long>(seconds_) * 1000));
  restore_ = true;
}

void LockWait::ProbeSqlite() const {
  const Text path = InfoText(dbc_, SQL_DATABASE_NAME);
  const Text driverFile = InfoText(dbc_, SQL_DRIVER_NAME);
  if (path.empty() || path == ":memory:" || path.find_first_of(";{}") != Text::npos || driverFile.empty()) return;
  std::optional<Connection> made;
  try {
    made.emplace();
  } catch (const EDatabaseError&) {
    return;  // no handles for a check: the host's connection still reads the log
  }
  Connection& probe = *made;
  // Under the lock the driver's connect waits once and the check's statement once more.
  const Text options = ";Database=" + path + ";NoCreat=1;Timeout=" + IntToText(static_cast<long long>(seconds_) * 500);
  auto connect = [&](const Text& driver) {
    return !driver.empty() && driver.find_first_of(";{}") == Text::npos &&
           probe.TryConnectAnsi("Driver={" + driver + "}" + options) &&
           InfoText(probe.Handle(), SQL_DRIVER_NAME) == driverFile;
  };
  // The names the driver registers itself under (unixODBC; its Windows installer), before the
  // list of every installed driver, which unixODBC reads anew, and keeps, on each call.
  if (!connect("SQLite3") && !connect("SQLite3 ODBC Driver") && !connect(RegisteredDriver(probe.Env(), driverFile)))
    return;  // no check then: the host's connection still reads the log
  Statement s(probe.Handle());
  s.Exec("SELECT count(*) FROM sqlite_master");
  s.FirstValue();
}

}  // namespace vdx::odbc
