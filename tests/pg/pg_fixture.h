#pragma once
// The tests' PostgreSQL server and the logs on it. ctest starts one private server for the whole
// run (tools/pg-server, the fixture "pg"), whose state folder the build names (VDX_PG_STATE in the
// environment overrides it); each test makes a database of its own there, so tests run in
// parallel without seeing each other's tables.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "logdb/odbc.h"
#ifdef _WIN32
#include "support/wine_paths.h"
#else
#include <unistd.h>
#endif

namespace vdx::pgtest {

// The folder of the server's socket, from the state folder that tools/pg-server wrote.
inline std::string ServerDirOf(const std::string& state) {
#ifdef _WIN32
  std::ifstream in(support::ToWindowsPath(state + "/server-dir"));
#else
  std::ifstream in(state + "/server-dir");
#endif
  std::string dir;
  std::getline(in, dir);
  return dir;
}
inline std::string ServerDir() {
  const char* state = std::getenv("VDX_PG_STATE");
#ifdef VDX_PG_TEST_STATE
  if (state == nullptr) state = VDX_PG_TEST_STATE;
#endif
  return state == nullptr ? std::string() : ServerDirOf(state);
}

// psqlODBC's connection string for a database on the server at socket folder dir.
inline std::string ConnectionString(const std::string& dir, const std::string& database,
                                    const std::string& options = "") {
  return "Driver={PostgreSQL ANSI};Servername=" + dir + ";Port=5432;Database=" + database + ";UID=vdx;" + options;
}

// A host's connection: its own environment and connection handle. Like a host that reconnects
// after losing its server, it can connect the same handle again.
class HostConnection {
 public:
  explicit HostConnection(std::string cs) : cs_(std::move(cs)) {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
    if (!Connect()) ADD_FAILURE() << "cannot connect: " << odbc::DiagText(SQL_HANDLE_DBC, dbc_);
  }
  ~HostConnection() {
    if (connected_) SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }
  HostConnection(const HostConnection&) = delete;
  HostConnection& operator=(const HostConnection&) = delete;

  SQLHDBC Handle() const { return dbc_; }
  bool Reconnect() {
    if (connected_) SQLDisconnect(dbc_);
    return Connect();
  }
  // Runs each statement of sql (separated by ";\n"); a failure is a test failure.
  void Exec(const std::string& sql) {
    size_t start = 0;
    while (start < sql.size()) {
      size_t end = sql.find(";\n", start);
      if (end == std::string::npos) end = sql.size();
      const std::string stmt = sql.substr(start, end - start);
      start = end + 2;
      if (stmt.find_first_not_of(" \n\t;") == std::string::npos) continue;
      odbc::Statement s(dbc_);
      std::string error;
      if (!s.TryExec(stmt, error)) ADD_FAILURE() << stmt << ": " << error;
    }
  }
  // The first column of a query's first row, as text.
  std::string Value(const std::string& sql) {
    odbc::Statement s(dbc_);
    s.Exec(sql);
    return s.Fetch() ? s.TextAt(1) : std::string("(no row)");
  }

 private:
  bool Connect() {
    std::string cs = cs_;
    connected_ = SQL_SUCCEEDED(SQLDriverConnect(dbc_, nullptr, reinterpret_cast<SQLCHAR*>(cs.data()), SQL_NTS, nullptr,
                                                0, nullptr, SQL_DRIVER_NOPROMPT));
    return connected_;
  }
  std::string cs_;
  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  bool connected_ = false;
};

// A database of its own on the server at dir, made from sql, with a host's connection to it;
// dropped with the object.
class PgLog {
 public:
  PgLog(std::string dir, const std::string& sql, const std::string& options = "") : dir_(std::move(dir)) {
    static std::atomic<int> counter{0};
#ifdef _WIN32
    const unsigned long pid = GetCurrentProcessId();
#else
    const long pid = getpid();
#endif
    name_ = "vdx_" + std::to_string(pid) + "_" + std::to_string(counter++);
    {
      HostConnection admin(ConnectionString(dir_, "postgres"));
      admin.Exec("CREATE DATABASE " + name_);
    }
    host_ = std::make_unique<HostConnection>(ConnectionString(dir_, name_, options));
    host_->Exec(sql);
  }
  ~PgLog() {
    host_.reset();
    HostConnection admin(ConnectionString(dir_, "postgres"));
    admin.Exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  }
  PgLog(const PgLog&) = delete;
  PgLog& operator=(const PgLog&) = delete;

  HostConnection& Host() { return *host_; }
  SQLHDBC Handle() const { return host_->Handle(); }
  const std::string& Name() const { return name_; }
  std::string ConnectionStringFor(const std::string& options = "") const {
    return ConnectionString(dir_, name_, options);
  }

 private:
  std::string dir_, name_;
  std::unique_ptr<HostConnection> host_;
};

// The host's log table in one of the two ways a host may create it: with quoted mixed-case
// names ("Log", "CallSign", ...), or unquoted, which PostgreSQL keeps in lower case. The mapped
// columns come in the order of the tuples given to Insert (CallSign, DigiBand, QSOMode,
// QSOReportRecived, DXCCPrefix, MainPrefix, Continent, CQZone).
struct Layout {
  bool quoted = true;
  std::string callSignType = "text";

  std::string Name(const std::string& n) const { return quoted ? "\"" + n + "\"" : n; }
  std::string Columns() const {
    std::string out;
    for (const char* c :
         {"CallSign", "DigiBand", "QSOMode", "QSOReportRecived", "DXCCPrefix", "MainPrefix", "Continent", "CQZone"})
      out += (out.empty() ? "" : ", ") + Name(c);
    return out;
  }
  std::string Create(const std::string& table = "Log") const {
    return "CREATE TABLE " + Name(table) + " (" + Name("QSOId") + " serial PRIMARY KEY, " + Name("CallSign") + " " +
           callSignType + ", " + Name("DigiBand") + " text, " + Name("QSOMode") + " text, " + Name("QSOReportRecived") +
           " text, " + Name("DXCCPrefix") + " text, " + Name("MainPrefix") + " text, " + Name("Continent") + " text, " +
           Name("CQZone") + " text);\n";
  }
  std::string Insert(const std::string& tuples, const std::string& table = "Log") const {
    return "INSERT INTO " + Name(table) + " (" + Columns() + ") VALUES " + tuples + ";\n";
  }
};

}  // namespace vdx::pgtest
