#pragma once
// The names the log query's statement uses, as the database spells them: the table as its
// catalog lists it, the order column as the table's result names it.
#include "logdb/lock_wait.h"

namespace vdx::odbc {

// The table itself when the catalog lists one of exactly that name; else the one table whose name
// equals it ignoring case; else the name unchanged (the statement then fails with the database's
// own text).
Text CatalogTableName(SQLHDBC dbc, const Text& table, const LockWait& wait);
// The column of the table's result whose name equals column ignoring case; the name unchanged
// when there is none. quotedTable is the table as it goes into a statement.
Text ResultColumnName(SQLHDBC dbc, const Text& quotedTable, const Text& column, const LockWait& wait);

}  // namespace vdx::odbc
