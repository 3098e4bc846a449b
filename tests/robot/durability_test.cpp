#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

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

// A robot killed with SIGKILL while clients upload keeps every submission it gave a receipt for,
// byte for byte, and its database passes the integrity check; a few rounds, at random moments.
TEST(RobotDurability, AKillMidUploadLosesNoReceiptedSubmission) {
  std::vector<std::string> logs;
  for (const auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(VDX_SOURCE_DIR) / "examples/contest/logs"))
    logs.push_back(vdx::test::ReadWhole(e.path()));
  const auto data = test::FreshFolder("durability");
  std::mt19937 random(20260321);
  struct Receipt {
    std::string Link, Sha, Bytes;
  };
  std::vector<Receipt> receipts;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    RobotProcess robot(data);
    ASSERT_GT(robot.Port(), 0) << robot.Output();
    std::mutex m;
    std::atomic<bool> stop{false};
    std::vector<std::thread> clients;
    for (int c = 0; c < 6; ++c)
      clients.emplace_back([&, c] {
        for (size_t i = static_cast<size_t>(c); !stop; i += 6) {
          // Each upload a log of its own bytes, so that each receipt names one version.
          const std::string bytes = logs[i % logs.size()] + "\n" + std::string(i % 7 + round, '\n');
          const test::HttpAnswer a =
              Post(robot.Port(), "/submit", Form().Field("text", bytes).Field("email", "op@example.org"),
                   {{"Accept", "application/json"}});
          if (a.Status != 200) continue;  // cut by the kill: no receipt, no promise
          std::lock_guard lock(m);
          receipts.push_back({JsonValue(a.Body, "link"), JsonValue(a.Body, "sha256"), bytes});
        }
      });
    std::this_thread::sleep_for(std::chrono::milliseconds(150 + random() % 400));
    robot.Stop(SIGKILL);
    stop = true;
    for (std::thread& t : clients) t.join();
  }
  ASSERT_GT(receipts.size(), 10u);
  {
    // Every receipt's submission, byte for byte, under the hash of its link's token.
    std::unique_ptr<Store> store = OpenStore(data.string(), "");
    EXPECT_EQ(store->IntegrityCheck(), "ok");
    for (const Receipt& r : receipts) {
      const std::optional<Submission> s = store->ByTokenHash(TokenHash(r.Link.substr(7)));
      ASSERT_TRUE(s) << r.Link;
      EXPECT_EQ(s->Bytes, r.Bytes);
      EXPECT_EQ(s->Sha256, r.Sha);
    }
    EXPECT_GE(store->Counts().Submissions, static_cast<std::int64_t>(receipts.size()));
  }
  // And the robot starts again on it.
  RobotProcess robot(data);
  ASSERT_GT(robot.Port(), 0);
  EXPECT_EQ(Http(robot.Port(), "GET", "/health").Status, 200);
  EXPECT_EQ(robot.Stop(), 0);
}

}  // namespace
}  // namespace vdx::robot
