// The robot on PostgreSQL: the private server the tests start (tools/pg-server, the fixture
// "pg"), a database of its own per test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "robot/database.h"
#include "robot/digest.h"
#include "robot/store.h"
#include "robot_server.h"
#include "robot_test_support.h"
#include "../unit/tool_run.h"

namespace vdx::robot {
namespace {

using test::Form;
using test::Http;
using test::JsonValue;
using test::Post;
using test::RobotProcess;

std::string ServerDir() {
  std::ifstream in(std::string(VDX_PG_TEST_STATE) + "/server-dir");
  std::string dir;
  std::getline(in, dir);
  return dir;
}

std::string DatabaseUrl(const std::string& database) {
  return "postgresql:///" + database + "?host=" + ServerDir() + "&port=5432&user=vdx";
}

// A database of its own, dropped with the object.
class PgDatabase {
 public:
  PgDatabase() {
    static std::atomic<int> counter{0};
    name_ = "robot_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    OpenPostgres(DatabaseUrl("postgres"))->Query("CREATE DATABASE " + name_);
  }
  ~PgDatabase() { OpenPostgres(DatabaseUrl("postgres"))->Query("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)"); }
  PgDatabase(const PgDatabase&) = delete;
  PgDatabase& operator=(const PgDatabase&) = delete;
  std::string Url() const { return DatabaseUrl(name_); }

 private:
  std::string name_;
};

TEST(RobotPostgres, TheStoreKeepsEveryByteAndTheEntriesInForce) {
  const PgDatabase db;
  std::unique_ptr<Store> store = OpenStore("", db.Url());
  EXPECT_EQ(store->Dialect(), "postgresql");
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  Submission s;
  s.Call = "X'); DROP TABLE submissions; --";
  s.Category = "SINGLE-OP ALL CW";
  s.Format = "cabrillo";
  s.Sha256 = Sha256Hex(every);
  s.TokenHash = TokenHash(NewSecret());
  s.Warnings = "[]";
  s.Bytes = every;
  s.Received = 10;
  const std::int64_t id = store->Append(s);
  std::optional<Submission> back = store->ByTokenHash(s.TokenHash);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Bytes, every);
  EXPECT_EQ(back->Call, s.Call);
  s.TokenHash = TokenHash(NewSecret());
  s.Bytes = "second";
  store->Append(s);
  EXPECT_EQ(store->InForceOf(s.Call, true)->Bytes, "second");
  EXPECT_EQ(store->History(s.Call).size(), 2u);
  store->AddEvent(20, s.Call, "withdraw", id + 1, "entrant");
  EXPECT_FALSE(store->InForceOf(s.Call, false));
  EXPECT_EQ(store->Counts().Submissions, 2);
  EXPECT_EQ(store->Counts().Entries, 0);
  store->SetSetting("admin_password", "h");
  EXPECT_EQ(store->Setting("admin_password"), "h");
}

// The robot's JSON without the times of arrival and the links, which differ run to run.
std::string Steady(const std::string& json) {
  static const std::regex times("\"(received|link)\": \"[^\"]*\"");
  return std::regex_replace(json, times, "\"$1\": \"\"");
}

TEST(RobotPostgres, TheSameLogsGiveTheSamePagesAsOnSqlite) {
  const PgDatabase db;
  const auto sqliteData = test::FreshFolder("same-sqlite"), pgData = test::FreshFolder("same-pg");
  RobotProcess sqlite(sqliteData), pg(pgData, {"--database", db.Url()});
  ASSERT_GT(sqlite.Port(), 0) << sqlite.Output();
  ASSERT_GT(pg.Port(), 0) << pg.Output();
  std::vector<std::filesystem::path> files;
  for (const auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(VDX_SOURCE_DIR) / "examples/contest/logs"))
    files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::vector<std::string> links[2];
  for (const auto& f : files) {
    const std::string log = vdx::test::ReadWhole(f);
    for (int i = 0; i < 2; ++i) {
      const test::HttpAnswer a =
          Post(i == 0 ? sqlite.Port() : pg.Port(), "/submit",
               Form().Field("text", log).Field("email", "op@example.org"), {{"Accept", "application/json"}});
      ASSERT_EQ(a.Status, 200) << a.Body;
      links[i].push_back(JsonValue(a.Body, "link"));
    }
  }
  // A resubmission and a withdrawal on both.
  const std::string again = vdx::test::ReadWhole(files[3]) + "\n";
  EXPECT_EQ(Post(sqlite.Port(), "/submit", Form().Field("text", again).Field("email", "op@example.org")).Status, 200);
  EXPECT_EQ(Post(pg.Port(), "/submit", Form().Field("text", again).Field("email", "op@example.org")).Status, 200);
  EXPECT_EQ(Post(sqlite.Port(), links[0][5] + "/withdraw", Form()).Status, 303);
  EXPECT_EQ(Post(pg.Port(), links[1][5] + "/withdraw", Form()).Status, 303);

  const std::vector<std::pair<std::string, std::string>> json = {{"Accept", "application/json"}};
  EXPECT_EQ(Steady(Http(sqlite.Port(), "GET", "/received.json").Body),
            Steady(Http(pg.Port(), "GET", "/received.json").Body));
  EXPECT_EQ(Http(sqlite.Port(), "GET", "/health").Body, Http(pg.Port(), "GET", "/health").Body);
  for (const size_t k : {size_t{3}, size_t{5}, size_t{7}})
    EXPECT_EQ(Steady(Http(sqlite.Port(), "GET", links[0][k], json).Body),
              Steady(Http(pg.Port(), "GET", links[1][k], json).Body));
  EXPECT_EQ(sqlite.Stop(), 0);
  EXPECT_EQ(pg.Stop(), 0);
}

}  // namespace
}  // namespace vdx::robot
