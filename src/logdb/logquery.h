#pragma once
// The log query: a forward-only read of the host's log table over the ODBC connection handle
// the host lends us. The connection is borrowed: it is never freed or disconnected here, and
// nothing the query does stays behind on it.
#include <memory>
#include <string_view>

#include "base/component.h"

namespace vdx {

class TLogQuery : public TComponent {
 public:
  // How long an open waits for a lock another connection holds on the log, unless told otherwise.
  static constexpr int kDefaultWaitSeconds = 5;

  TLogQuery(TComponent* owner, Text name);
  ~TLogQuery() override;

  void SetConnection(void* hdbc) { connection_ = hdbc; }
  void* Connection() const { return connection_; }
  // seconds <= 0: as long as the database makes us wait.
  void SetWaitLimit(int seconds) { waitSeconds_ = seconds; }
  int WaitLimit() const { return waitSeconds_; }
  // The connection is the caller's own, and its lock wait (SQLite's busy timeout) already set to
  // the limit: the open then checks no lock of its own on it.
  void SetConnectionBoundsLockWait(bool bounds) { connectionBounds_ = bounds; }

  // The statement: every column of the table, ascending by one column. A table of exactly that
  // name is read, else the one the catalog names the same ignoring case (a database that folds
  // unquoted names keeps "Log" as "log"); the order column is the result's column of that name
  // ignoring case. Both names go in as delimited identifiers in the driver's quote character, so
  // no name changes what the statement does.
  void SetSelectAllOrderedBy(Text table, Text orderColumn);
  // The statement the last open ran (empty before the first).
  const Text& StatementText() const { return statement_; }

  void Open();
  void Close();
  bool Active() const;
  bool Eof() const { return eof_; }
  void Next();
  // The position of a column found by name ignoring case. Raises "LogQuery: Field 'X' not found".
  int FieldIndex(std::string_view column) const;
  // The current row's value of that column as text (NULL: empty, longer values cut after 255
  // characters); valid until the next row.
  std::string_view FieldView(int index) const;

 private:
  struct Result;
  void Fetch();

  void* connection_ = nullptr;
  int waitSeconds_ = kDefaultWaitSeconds;
  bool connectionBounds_ = false;
  bool eof_ = true;
  Text table_, orderColumn_, statement_;
  std::unique_ptr<Result> result_;
};

// Quotes an identifier for a driver whose quote character is q (blank or empty: none).
Text QuoteIdentifier(std::string_view name, std::string_view q);

}  // namespace vdx
