#include "robot/store.h"

#include <gtest/gtest.h>

#include <string>

#include "robot/digest.h"
#include "robot_test_support.h"
#include "../unit/tool_run.h"

namespace vdx::robot {
namespace {

Submission Sent(const Text& call, const std::string& bytes, std::int64_t at, bool checklog = false) {
  Submission s;
  s.Received = at;
  s.Address = "192.0.2.1";
  s.Email = "op@example.org";
  s.Call = call;
  s.Category = checklog ? "CHECKLOG" : "SINGLE-OP ALL CW";
  s.Checklog = checklog;
  s.Format = "cabrillo";
  s.Qsos = 3;
  s.ClaimedScore = 42;
  s.Sha256 = Sha256Hex(bytes);
  s.TokenHash = TokenHash(NewSecret());
  s.Warnings = "[]";
  s.Bytes = bytes;
  return s;
}

TEST(RobotStore, OneVersionsLogIsReadByItsId) {
  const auto folder = test::FreshFolder("store-version");
  std::unique_ptr<Store> store = OpenStore(folder.string(), "");
  const std::int64_t cabrillo = store->Append(Sent("UT0ZZ", "START-OF-LOG: 3.0\r\n", 100));
  Submission adif = Sent("UT1ZZ", "<call:6>DL1ZZZ<eor>", 160);
  adif.Format = "adif";
  adif.Cabrillo = "START-OF-LOG: 3.0\n";  // what the robot made of it
  const std::int64_t made = store->Append(adif);
  EXPECT_EQ(store->LogTextOf(cabrillo), "START-OF-LOG: 3.0\r\n");
  EXPECT_EQ(store->LogTextOf(made), "START-OF-LOG: 3.0\n");
  EXPECT_EQ(store->LogTextOf(made + 1000), "");
}

TEST(RobotStore, TheEntryInForceIsTheLatestPerCallUnlessWithdrawn) {
  const auto folder = test::FreshFolder("store");
  {
    std::unique_ptr<Store> store = OpenStore(folder.string(), "");
    const std::string bytes = std::string("a log\r\n") + std::string(1, '\0') + "with every byte \xff";
    const std::int64_t first = store->Append(Sent("UT0ZZ", bytes, 100));
    const Submission second = Sent("UT0ZZ", "second", 200);
    store->Append(second);
    store->Append(Sent("DL1ZZZ", "other", 150));
    std::vector<Submission> inForce = store->InForce(true);
    ASSERT_EQ(inForce.size(), 2u);
    EXPECT_EQ(inForce[0].Call, "DL1ZZZ");  // newest first (by arrival in the store)
    EXPECT_EQ(inForce[1].Bytes, "second");
    EXPECT_EQ(store->History("UT0ZZ").size(), 2u);
    EXPECT_EQ(store->History("UT0ZZ")[0].Bytes, bytes);  // the bytes unchanged
    // The latest version only with its bytes: the older ones without.
    const std::vector<Submission> latest = store->History("UT0ZZ", 1);
    ASSERT_EQ(latest.size(), 2u);
    EXPECT_TRUE(latest[0].Bytes.empty());
    EXPECT_EQ(latest[1].Bytes, "second");
    EXPECT_EQ(store->ByTokenHash(second.TokenHash)->Received, 200);
    EXPECT_EQ(store->LogTextOf(first), bytes);  // one version's log by its id

    store->AddEvent(300, "DL1ZZZ", "disqualified", 0, "admin");
    store->AddEvent(301, "UT0ZZ", "withdraw", inForce[1].Id, "entrant");
    inForce = store->InForce(false);
    ASSERT_EQ(inForce.size(), 1u);
    EXPECT_EQ(inForce[0].Mark, "disqualified");
    EXPECT_TRUE(inForce[0].Bytes.empty());
    EXPECT_FALSE(store->InForceOf("UT0ZZ", false));
    store->AddEvent(302, "DL1ZZZ", "clear", 0, "admin");
    EXPECT_EQ(store->InForceOf("DL1ZZZ", false)->Mark, "");
    EXPECT_NE(first, 0);

    // A new version after a withdrawal is in force again.
    store->Append(Sent("UT0ZZ", "third", 400));
    EXPECT_EQ(store->InForceOf("UT0ZZ", true)->Bytes, "third");
    EXPECT_EQ(store->Counts().Submissions, 4);
    EXPECT_EQ(store->Counts().Entries, 2);
    EXPECT_EQ(store->IntegrityCheck(), "ok");
  }
  // Reopened: all of it is there, and the file holds no token, only hashes.
  std::unique_ptr<Store> again = OpenStore(folder.string(), "");
  EXPECT_EQ(again->Counts().Submissions, 4);
}

TEST(RobotStore, SettingsSessionsAndPublications) {
  const auto folder = test::FreshFolder("store-settings");
  std::unique_ptr<Store> store = OpenStore(folder.string(), "");
  EXPECT_FALSE(store->Setting("admin_password"));
  store->SetSetting("admin_password", "x");
  store->SetSetting("admin_password", "y");
  EXPECT_EQ(store->Setting("admin_password"), "y");
  store->AddSession("h", "csrf", 1000);
  EXPECT_EQ(store->SessionCsrf("h", 999), "csrf");
  EXPECT_FALSE(store->SessionCsrf("h", 1000));  // expired
  store->EndSession("h");
  EXPECT_FALSE(store->SessionCsrf("h", 0));
  EXPECT_FALSE(store->LatestPublication());
  const std::int64_t id = store->AddPublication(5, "1", {{"UT0ZZ", "report of UT0ZZ"}});
  EXPECT_EQ(store->LatestPublication()->Folder, "1");
  EXPECT_EQ(store->ReportOf(id, "UT0ZZ"), "report of UT0ZZ");
  EXPECT_FALSE(store->ReportOf(id, "DL1ZZZ"));
}

TEST(RobotStore, StatementsTakeHostileTextsAsValues) {
  const auto folder = test::FreshFolder("store-hostile");
  std::unique_ptr<Store> store = OpenStore(folder.string(), "");
  const Text call = "X'); DROP TABLE submissions; --";
  store->Append(Sent(call, "log", 1));
  EXPECT_EQ(store->InForceOf(call, false)->Call, call);
  EXPECT_EQ(store->Counts().Submissions, 1);
}

TEST(RobotDigest, SecretsAndPasswords) {
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  const Text a = NewSecret(), b = NewSecret();
  EXPECT_TRUE(IsSecretForm(a));
  EXPECT_NE(a, b);
  EXPECT_FALSE(IsSecretForm(a.substr(1)));
  EXPECT_FALSE(IsSecretForm(Text(64, 'G')));
  const Text hash = PasswordHash("correct horse");
  EXPECT_TRUE(hash.starts_with("$argon2id$"));
  EXPECT_TRUE(PasswordMatches(hash, "correct horse"));
  EXPECT_FALSE(PasswordMatches(hash, "correct horsf"));
  EXPECT_FALSE(PasswordMatches("", ""));
}

}  // namespace
}  // namespace vdx::robot
