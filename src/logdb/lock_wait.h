#pragma once
// How long the statements of one open of the log query wait for a lock that another connection
// holds on the log, bounded without leaving a trace on the host's connection. Only the wait for a
// lock is bounded, never the work: a slow view or a large table is read to its end. Each driver
// needs its own way:
// - PostgreSQL (psqlODBC): the session's lock_timeout, set for the open and put back to the
//   host's own value after it. (statement_timeout, which psqlODBC's statement attribute sets,
//   would cancel a query that is merely slow.)
// - SQLite (its ODBC driver ignores the statement attribute and SQLCancel; its lock wait is an
//   option of the connection, 100 s unless the host's connection string says otherwise, spent
//   once per step of a statement): a connection of our own to the same file, whose waits add up
//   to the limit, reads the schema first. A lock that outlasts the limit fails the open with the
//   database's own text; one taken after that check is waited for as the host's connection says.
//   A connection whose busy timeout its owner set to the limit needs no such check.
// - Any other driver: the statement attribute SQL_ATTR_QUERY_TIMEOUT on each statement, the one
//   bound ODBC has; it cannot tell a lock from work.
#include "logdb/odbc.h"

namespace vdx::odbc {

class LockWait {
 public:
  // seconds <= 0: no bound of our own. Raises EDatabaseError when the log stays locked longer.
  // connectionBounds: the connection is the caller's own and its lock wait already set to the
  // limit (SQLite's busy timeout), so no check of our own is needed there.
  LockWait(SQLHDBC dbc, int seconds, bool connectionBounds = false);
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
