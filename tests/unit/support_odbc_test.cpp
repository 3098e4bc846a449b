// The ODBC helper that tests, tools and benchmarks share, against a real SQLite file.
#include <gtest/gtest.h>

#include <string>

#include "sqlite_fixture.h"
#include "support/odbc.h"

namespace vdx::support {
namespace {

TEST(SupportOdbc, ReadsTextsOfAnyLengthNullsAndNumbers) {
  sqlitetest::TempFolder dir;
  // Declared after the folder, so the connection is closed before the folder and the database in
  // it are removed.
  OdbcConnection db(SqliteConnectionString(dir.File("t.db"), true));
  // The inserted text ends in a single y, 5001 characters in all, so a lost or cut tail shows in
  // the comparison.
  const std::string longText(5000, 'x');
  db.Exec("CREATE TABLE t (s TEXT, n INTEGER)");
  db.Exec("INSERT INTO t VALUES ('" + longText + "y', 42), (NULL, NULL), ('', -7)");
  OdbcStatement st(db.Handle());
  st.Exec("SELECT s, n FROM t ORDER BY rowid");
  struct Row {
    std::string text;
    std::optional<long long> number;
  };
  // A NULL text reads as "", just like an empty one; only the number column tells NULL, as
  // nullopt, from a value.
  const Row expected[] = {{longText + "y", 42}, {"", std::nullopt}, {"", -7}};
  for (const Row& row : expected) {
    ASSERT_TRUE(st.Fetch());
    EXPECT_EQ(st.Text(1), row.text);
    EXPECT_EQ(st.Number(2), row.number);
  }
  EXPECT_FALSE(st.Fetch());
}

TEST(SupportOdbc, FailuresThrowWithTheDriversDiagnostic) {
  sqlitetest::TempFolder dir;
  try {
    OdbcConnection missing(SqliteConnectionString(dir.File("missing.db"), false));
    ADD_FAILURE() << "a missing file opened without mayCreate";
  } catch (const OdbcError& e) {
    // rfind with start position 0 can match only at the beginning, so this checks the prefix.
    EXPECT_EQ(std::string(e.what()).rfind("ODBC: cannot connect: ", 0), 0u) << e.what();
  }
  // A semicolon separates the attributes of an ODBC connection string, so such a path is refused
  // while the string is built, before any connection.
  EXPECT_THROW(SqliteConnectionString("/tmp/a;b.db", true), OdbcError);

  OdbcConnection db(SqliteConnectionString(dir.File("t.db"), true));
  try {
    db.Exec("SELECT * FROM NoSuchTable");
    ADD_FAILURE() << "no error for a missing table";
  } catch (const OdbcError& e) {
    EXPECT_NE(std::string(e.what()).find("no such table: NoSuchTable"), std::string::npos) << e.what();
  }
  // A failed try leaves the statement ready for the next.
  OdbcStatement st(db.Handle());
  std::string error;
  // TryExec reports through its result and the error text instead of throwing; the same statement
  // object is then used again.
  EXPECT_FALSE(st.TryExec("SELECT nothing FROM NoSuchTable", error));
  EXPECT_NE(error, "");
  EXPECT_TRUE(st.TryExec("SELECT 1", error));
  ASSERT_TRUE(st.Fetch());
  EXPECT_EQ(st.Number(1), 1);
}

}  // namespace
}  // namespace vdx::support
