#pragma once
// How long the statements of one open of the log query wait for a lock that another connection
// holds on the log, bounded without leaving a trace on the host's connection. Each driver needs
// its own way:
// - PostgreSQL (psqlODBC): the session's statement_timeout, set for the open and put back to the
//   host's own value after it. psqlODBC's statement attribute works through the same setting but
//   leaves it at 0 afterwards, which would drop a value the host chose, so it is not used there.
// - SQLite (its ODBC driver ignores the statement attribute and SQLCancel; its lock wait is an
//   option of the connection, 100 s unless the host's connection string says otherwise, spent
//   once per step of a statement): a connection of our own to the same file, whose waits add up
//   to the limit, reads the schema first. A lock that outlasts the limit fails the open with the
//   database's own text; one taken after that check is waited for as the host's connection says.
// - Any other driver: the statement attribute SQL_ATTR_QUERY_TIMEOUT on each statement.
#include "logdb/odbc_handles.h"

namespace vdx::odbc {

class LockWait {
 public:
  // seconds <= 0: no bound of our own. Raises EDatabaseError when the log stays locked longer.
  LockWait(SQLHDBC dbc, int seconds);
  ~LockWait();
  LockWait(const LockWait&) = delete;
  LockWait& operator=(const LockWait&) = delete;
  // Bounds one statement of ours on the host's connection, where the driver honours that.
  void Apply(SQLHSTMT stmt) const;

 private:
  void BoundPostgres();
  void ProbeSqlite() const;

  SQLHDBC dbc_;
  int seconds_;
  bool statementAttribute_ = false;
  bool restore_ = false;
  Text savedTimeout_;
};

}  // namespace vdx::odbc
