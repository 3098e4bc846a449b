// The ODBC wrapper that the plug-in, the tools and the tests share, against a real SQLite file.
#include "logdb/odbc.h"

#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "sqlite_fixture.h"

namespace vdx::odbc {
namespace {

TEST(Odbc, ReadsTextsOfAnyLengthNullsAndNumbers) {
  sqlitetest::TempFolder dir;
  Connection db(SqliteConnectionString(dir.File("t.db"), true));
  const std::string longText(5000, 'x');
  db.Exec("CREATE TABLE t (s TEXT, n INTEGER)");
  db.Exec("INSERT INTO t VALUES ('" + longText + "y', 42), (NULL, NULL), ('', -7)");
  Statement st(db.Handle());
  st.Exec("SELECT s, n FROM t ORDER BY rowid");
  struct Row {
    std::string text;
    std::optional<long long> number;
  };
  const Row expected[] = {{longText + "y", 42}, {"", std::nullopt}, {"", -7}};
  for (const Row& row : expected) {
    ASSERT_TRUE(st.Fetch());
    EXPECT_EQ(st.TextAt(1), row.text);
    EXPECT_EQ(st.NumberAt(2), row.number);
  }
  EXPECT_FALSE(st.Fetch());
}

// The error's text is the database's own, with no context of ours; its SQLSTATE tells the kind.
TEST(Odbc, FailuresRaiseTheDatabasesOwnTextAndState) {
  sqlitetest::TempFolder dir;
  try {
    Connection missing(SqliteConnectionString(dir.File("missing.db"), false));
    ADD_FAILURE() << "a missing file opened without mayCreate";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("ODBC", 0), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()), "") << e.what();
    EXPECT_NE(e.SqlState(), "");
  }
  EXPECT_THROW(SqliteConnectionString("/tmp/a;b.db", true), EDatabaseError);

  Connection db(SqliteConnectionString(dir.File("t.db"), true));
  try {
    db.Exec("SELECT * FROM NoSuchTable");
    ADD_FAILURE() << "no error for a missing table";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(std::string(e.what()), "[SQLite]no such table: NoSuchTable (1)");
    EXPECT_EQ(e.SqlState(), "HY000");
  }
  // A failed try leaves the statement ready for the next.
  Statement st(db.Handle());
  std::string error;
  EXPECT_FALSE(st.TryExec("SELECT x FROM NoSuchTable", error));
  EXPECT_EQ(error, "[SQLite]no such table: NoSuchTable (1)");
  EXPECT_TRUE(st.TryExec("SELECT 1", error));
  ASSERT_TRUE(st.Fetch());
  EXPECT_EQ(st.NumberAt(1), 1);
}

}  // namespace
}  // namespace vdx::odbc
