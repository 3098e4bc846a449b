/*
 * Finds the spelling under which the database knows a table and a column, so that the names still
 * match once they are quoted. Both functions run one statement of their own under the caller's
 * lock wait, return at once on an exact match and otherwise settle for a name that differs only in
 * case.
 */
#include "logdb/log_names.h"

#include <vector>

namespace vdx::odbc {

namespace {
// A text column of the current row (NULL: empty).
Text ColumnText(SQLHSTMT stmt, SQLUSMALLINT column) {
  char buf[512] = {};
  SQLLEN ind = 0;
  if (!SQL_SUCCEEDED(SQLGetData(stmt, column, SQL_C_CHAR, buf, sizeof buf, &ind)) || ind == SQL_NULL_DATA) return {};
  return Text(buf);
}
}  // namespace

Text CatalogTableName(SQLHDBC dbc, const Text& table, const LockWait& wait) {
  Statement s(dbc);
  wait.Apply(s.Handle());
  SQLCHAR types[] = "TABLE,VIEW";
  // A driver that cannot list its tables raises nothing here: the name goes on as given.
  if (!SQL_SUCCEEDED(SQLTables(s.Handle(), nullptr, 0, nullptr, 0, nullptr, 0, types, SQL_NTS))) return table;
  const Text folded = FoldCaseLocale(table);
  std::vector<Text> alike;
  for (SQLRETURN r = SQLFetch(s.Handle()); SQL_SUCCEEDED(r); r = SQLFetch(s.Handle())) {
    Text name = ColumnText(s.Handle(), 3);  // TABLE_NAME
    if (name == table) return table;
    // Comparing with the first hit is enough: a name listed twice, say in two schemas, stays one
    // candidate, and a second spelling makes the size at least 2.
    if (FoldCaseLocale(name) == folded && (alike.empty() || alike.front() != name)) alike.push_back(std::move(name));
  }
  // With "Log" and "LOG" both listed for "log", either would be a guess.
  return alike.size() == 1 ? alike.front() : table;
}

Text ResultColumnName(SQLHDBC dbc, const Text& quotedTable, const Text& column, const LockWait& wait) {
  Statement s(dbc);
  wait.Apply(s.Handle());
  s.Exec("SELECT * FROM " + quotedTable + " WHERE 1=0");
  SQLSMALLINT n = 0;
  SQLNumResultCols(s.Handle(), &n);
  const Text folded = FoldCaseLocale(column);
  Text alike;
  for (SQLSMALLINT i = 1; i <= n; ++i) {
    SQLCHAR name[256] = {};
    SQLSMALLINT len = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (!SQL_SUCCEEDED(SQLDescribeCol(s.Handle(), static_cast<SQLUSMALLINT>(i), name, sizeof name, &len, &type, &size,
                                      &digits, &nullable)))
      continue;
    const Text found(reinterpret_cast<const char*>(name));
    if (found == column) return column;
    // The first match in another case is kept, but the loop goes on because a later column may
    // match exactly.
    if (alike.empty() && FoldCaseLocale(found) == folded) alike = found;
  }
  return alike.empty() ? column : alike;
}

}  // namespace vdx::odbc
