// vondrel-score reading a log on a PostgreSQL server (--odbc, psqlODBC): the wait limit bounds
// waiting, never work. A slow view is scored whole under a shorter limit; a lock another
// connection holds ends the run at the limit with the server's error; a server that stops
// answering, before the run or in the middle of it, ends the run at the limit with an error that
// names it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pg_fixture.h"
#include "private_server.h"
#include "tool_run.h"

namespace vdx::pgtest {
namespace {

struct Outcome : test::Outcome {
  double seconds = 0;
};

Outcome Score(const std::vector<std::string>& args) {
  std::vector<std::string> argv{VDX_SCORE_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  Outcome o;
  const auto t0 = std::chrono::steady_clock::now();
  static_cast<test::Outcome&>(o) = test::RunTool(argv);
  o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return o;
}

const Layout kQuoted;
const std::string kRows = kQuoted.Insert(
    "('UT1AA','14','CW','599 UR05','UR','UT1','EU','16'),('DL1AA','7','CW','599 001','DL','DL','EU','14')");
const char* const kScoreLine = "Score: 3*(1+2)=9\n";
// The log behind a view that works for `seconds` before its first row.
std::string SlowView(int seconds) {
  return "CREATE VIEW \"Slow\" AS SELECT l.* FROM \"Log\" l, (SELECT pg_sleep(" + std::to_string(seconds) + ")) s;\n";
}

TEST(PgScoreCli, ASlowViewIsScoredWholeUnderAShorterLimit) {
  const std::string dir = ServerDir();
  ASSERT_FALSE(dir.empty()) << "no test server: run under ctest (fixture pg) or set VDX_PG_STATE";
  PgLog log(dir, kQuoted.Create() + kRows + SlowView(4));
  const Outcome o = Score({"--odbc", log.ConnectionStringFor(), "--table", "Slow", "--timeout", "2"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find(kScoreLine), std::string::npos) << o.out;
  std::istringstream err(o.err);
  for (std::string line; std::getline(err, line);) EXPECT_EQ(line.rfind("vondrel-score: warning: ", 0), 0u) << line;
}

TEST(PgScoreCli, ALockHeldByAnotherConnectionEndsTheRunAtTheLimit) {
  const std::string dir = ServerDir();
  ASSERT_FALSE(dir.empty()) << "no test server: run under ctest (fixture pg) or set VDX_PG_STATE";
  PgLog log(dir, kQuoted.Create() + kRows);
  HostConnection other(log.ConnectionStringFor());
  other.Exec("BEGIN;\nLOCK TABLE \"Log\" IN ACCESS EXCLUSIVE MODE");
  const int limit = 2;
  const Outcome o = Score({"--odbc", log.ConnectionStringFor(), "--timeout", std::to_string(limit)});
  EXPECT_LT(o.seconds, limit + 8);  // loose for a loaded machine; the server itself would wait for the lock without end
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err.rfind("vondrel-score: ERROR: canceling statement due to lock timeout", 0), 0u) << o.err;
  other.Exec("COMMIT");
  EXPECT_NE(Score({"--odbc", log.ConnectionStringFor(), "--timeout", std::to_string(limit)}).out.find(kScoreLine),
            std::string::npos);
}

TEST(PgScoreCli, AServerThatStopsAnsweringEndsTheRunAtTheLimitNamingIt) {
  PrivateServer server;
  ASSERT_TRUE(server.Ok());
  PgLog log(server.Dir(), kQuoted.Create() + kRows + SlowView(6));
  const int limit = 2;
  const struct {
    const char* name;
    const char* table;
    double freezeAfter;  // seconds into the run; < 0: before it
    const char* error;   // a part of the one line on stderr
  } cases[] = {
      {"before the run", "Log", -1, "failed: timeout expired"},
      {"during the run", "Slow", 0.5, " does not answer: our statement has waited "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.freezeAfter < 0) {
      ASSERT_TRUE(server.Freeze());
    }
    std::thread freezer([&] {
      if (c.freezeAfter < 0) return;
      std::this_thread::sleep_for(std::chrono::duration<double>(c.freezeAfter));
      EXPECT_TRUE(server.Freeze());
    });
    const Outcome o =
        Score({"--odbc", log.ConnectionStringFor(), "--table", c.table, "--timeout", std::to_string(limit)});
    freezer.join();
    ASSERT_TRUE(server.Thaw());
    EXPECT_LT(o.seconds,
              limit + 8);  // loose for a loaded machine; unbounded before: as long as the server stays stopped
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err.rfind("vondrel-score: ", 0), 0u) << o.err;
    EXPECT_NE(o.err.find(c.error), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(server.Dir()), std::string::npos) << o.err;  // the server is named
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
  }
  // Answering again, the server scores the log.
  EXPECT_NE(Score({"--odbc", log.ConnectionStringFor(), "--timeout", std::to_string(limit)}).out.find(kScoreLine),
            std::string::npos);
}

}  // namespace
}  // namespace vdx::pgtest
