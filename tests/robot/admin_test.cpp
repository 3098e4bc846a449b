#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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

const std::vector<std::pair<std::string, std::string>> kJson = {{"Accept", "application/json"}};
constexpr const char* kPassword = "a long organiser password";

int SetPassword(const std::filesystem::path& data, const std::string& password) {
  const std::string command = "printf '%s\\n' " + vdx::test::ShellQuote(password) + " | " +
                              vdx::test::ShellQuote(VDX_ROBOT_BIN) + " admin-password --data " +
                              vdx::test::ShellQuote(data.string()) + " >/dev/null 2>&1";
  return WEXITSTATUS(std::system(command.c_str()));
}

// NAME=value of the Set-Cookie header, or empty.
std::string Cookie(const test::HttpAnswer& a, const std::string& name) {
  const std::string c = a.Header("set-cookie");
  if (!c.starts_with(name + "=")) return {};
  return c.substr(0, c.find(';'));
}

std::string HiddenCsrf(const std::string& html) {
  const std::string mark = "name=\"csrf\" value=\"";
  const size_t at = html.find(mark);
  return at == std::string::npos ? std::string() : html.substr(at + mark.size(), 64);
}

std::vector<std::filesystem::path> ContestLogs(size_t count) {
  std::vector<std::filesystem::path> files;
  for (const auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(VDX_SOURCE_DIR) / "examples/contest/logs"))
    files.push_back(e.path());
  std::sort(files.begin(), files.end());
  files.resize(std::min(files.size(), count));
  return files;
}

TEST(RobotAdmin, LoginMarksAndCheckAndPublish) {
  const auto data = test::FreshFolder("admin");
  RobotProcess robot(data);
  const int port = robot.Port();
  ASSERT_GT(port, 0) << robot.Output();
  // Closed until a password is set.
  EXPECT_EQ(Http(port, "GET", "/admin").Status, 503);
  EXPECT_EQ(SetPassword(data, "short"), 2);
  ASSERT_EQ(SetPassword(data, kPassword), 0);

  const std::vector<std::filesystem::path> files = ContestLogs(12);
  std::string link;
  for (const auto& f : files) {
    const test::HttpAnswer a = Post(
        port, "/submit", Form().File("log", "x.log", vdx::test::ReadWhole(f)).Field("email", "op@example.org"), kJson);
    ASSERT_EQ(a.Status, 200) << f << a.Body;
    if (link.empty()) link = JsonValue(a.Body, "link");
  }

  const test::HttpAnswer loginPage = Http(port, "GET", "/admin");
  ASSERT_EQ(loginPage.Status, 200);
  const std::string loginCookie = Cookie(loginPage, "robot_login");
  ASSERT_FALSE(loginCookie.empty());
  EXPECT_NE(loginPage.Header("set-cookie").find("HttpOnly; SameSite=Strict"), std::string::npos);
  const std::string loginCsrf = HiddenCsrf(loginPage.Body);
  EXPECT_EQ(Post(port, "/admin/login", Form().Field("csrf", loginCsrf).Field("password", "wrong password!"),
                 {{"Cookie", loginCookie}})
                .Status,
            403);
  EXPECT_EQ(Post(port, "/admin/login", Form().Field("csrf", std::string(64, 'a')).Field("password", kPassword),
                 {{"Cookie", loginCookie}})
                .Status,
            403);  // a form that is not the one the robot gave
  const test::HttpAnswer login = Post(
      port, "/admin/login", Form().Field("csrf", loginCsrf).Field("password", kPassword), {{"Cookie", loginCookie}});
  ASSERT_EQ(login.Status, 303);
  const std::string session = Cookie(login, "robot_session");
  ASSERT_FALSE(session.empty());
  EXPECT_NE(login.Header("set-cookie").find("HttpOnly; SameSite=Strict"), std::string::npos);

  const test::HttpAnswer admin = Http(port, "GET", "/admin", {{"Cookie", session}, {"Accept", "application/json"}});
  ASSERT_EQ(admin.Status, 200);
  const std::string csrf = JsonValue(admin.Body, "csrf");
  ASSERT_EQ(csrf.size(), 64u);
  const std::string call = files[1].stem().string();

  // Every form needs the session's token.
  EXPECT_EQ(
      Post(port, "/admin/mark", Form().Field("call", call).Field("kind", "checklog"), {{"Cookie", session}}).Status,
      403);
  EXPECT_EQ(Post(port, "/admin/mark", Form().Field("call", call).Field("kind", "checklog").Field("csrf", csrf)).Status,
            403);  // no session
  EXPECT_EQ(Post(port, "/admin/mark", Form().Field("call", call).Field("kind", "checklog").Field("csrf", csrf),
                 {{"Cookie", session}})
                .Status,
            303);
  EXPECT_NE(Http(port, "GET", "/received.json").Body.find("\"mark\": \"checklog\""), std::string::npos);

  // A late log accepted by the organisers counts as a checklog.
  const std::string lateLog = vdx::test::ReadWhole(ContestLogs(13).back());
  const test::HttpAnswer late =
      Post(port, "/admin/late", Form().Field("text", lateLog).Field("email", "late@example.org").Field("csrf", csrf),
           {{"Cookie", session}, {"Accept", "application/json"}});
  ASSERT_EQ(late.Status, 200) << late.Body;
  EXPECT_EQ(JsonValue(late.Body, "category"), "CHECKLOG");

  EXPECT_EQ(Post(port, "/admin/publish", Form().Field("csrf", csrf), {{"Cookie", session}}).Status, 303);
  const test::HttpAnswer results = Http(port, "GET", "/results/");
  ASSERT_EQ(results.Status, 200);
  EXPECT_NE(results.Body.find(files[0].stem().string()), std::string::npos);
  // The check's page runs its own inline script, by its hash, and no other.
  EXPECT_NE(results.Header("content-security-policy").find("script-src 'sha256-"), std::string::npos);
  EXPECT_EQ(Http(port, "GET", "/results/results.json").Status, 200);
  EXPECT_EQ(Http(port, "GET", "/results/../robot.db").Status, 404);
  const test::HttpAnswer entry = Http(port, "GET", link, kJson);
  EXPECT_EQ(entry.Body.find("\"report\": null"), std::string::npos) << entry.Body;
  EXPECT_NE(Http(port, "GET", link).Body.find("<pre id=\"report\">"), std::string::npos);
  EXPECT_EQ(robot.Stop(), 0);
}

// The organisers' pages speak JSON to a script as every page does: the login form, the login, a
// mark and the logout. Logins stay limited per address with submissions unlimited (as the test
// robot runs): the password is never open to guessing at speed.
TEST(RobotAdmin, TheOrganisersPagesAnswerJsonAndLoginsStayLimited) {
  const auto data = test::FreshFolder("admin-json");
  RobotProcess robot(data);
  const int port = robot.Port();
  ASSERT_GT(port, 0) << robot.Output();
  ASSERT_EQ(SetPassword(data, kPassword), 0);
  const std::string log = vdx::test::ReadWhole(ContestLogs(1).front());
  ASSERT_EQ(Post(port, "/submit", Form().Field("text", log).Field("email", "op@example.org")).Status, 200);
  const std::string call = ContestLogs(1).front().stem().string();

  const test::HttpAnswer form = Http(port, "GET", "/admin", kJson);
  ASSERT_EQ(form.Status, 200);
  EXPECT_TRUE(form.Header("content-type").starts_with("application/json")) << form.Body;
  EXPECT_EQ(JsonValue(form.Body, "status"), "login");
  const std::string loginCsrf = JsonValue(form.Body, "csrf");
  const std::string loginCookie = Cookie(form, "robot_login");
  ASSERT_EQ(loginCookie, "robot_login=" + loginCsrf);
  const test::HttpAnswer login =
      Post(port, "/admin/login", Form().Field("csrf", loginCsrf).Field("password", kPassword),
           {{"Cookie", loginCookie}, {"Accept", "application/json"}});
  ASSERT_EQ(login.Status, 200) << login.Body;
  EXPECT_EQ(JsonValue(login.Body, "status"), "logged in");
  const std::string session = Cookie(login, "robot_session");
  ASSERT_FALSE(session.empty());
  const std::string csrf =
      JsonValue(Http(port, "GET", "/admin", {{"Cookie", session}, {"Accept", "application/json"}}).Body, "csrf");
  const test::HttpAnswer mark =
      Post(port, "/admin/mark", Form().Field("csrf", csrf).Field("call", call).Field("kind", "disqualified"),
           {{"Cookie", session}, {"Accept", "application/json"}});
  ASSERT_EQ(mark.Status, 200) << mark.Body;
  EXPECT_EQ(JsonValue(mark.Body, "mark"), "disqualified");
  EXPECT_EQ(JsonValue(Http(port, "GET", "/received.json").Body, "mark"), "disqualified");
  const test::HttpAnswer logout =
      Post(port, "/admin/logout", Form().Field("csrf", csrf), {{"Cookie", session}, {"Accept", "application/json"}});
  EXPECT_EQ(logout.Status, 200) << logout.Body;
  EXPECT_EQ(JsonValue(logout.Body, "status"), "logged out");
  EXPECT_EQ(Http(port, "GET", "/admin", {{"Cookie", session}, {"Accept", "application/json"}}).Status, 200);

  // Guesses from one address: the first minute's share is answered, then 429.
  int wrong = 0, limited = 0;
  for (int i = 0; i < 24; ++i) {
    const int status = Post(port, "/admin/login",
                            Form().Field("csrf", loginCsrf).Field("password", "a wrong guess " + std::to_string(i)),
                            {{"Cookie", loginCookie}})
                           .Status;
    if (status == 429) ++limited;
    if (status == 403) ++wrong;
  }
  EXPECT_EQ(wrong, 19);  // 20 a minute, the login above one of them
  EXPECT_EQ(limited, 5);
  EXPECT_EQ(robot.Stop(), 0);
}

TEST(RobotAdmin, PublishedResultsAreVondrelScoreChecksForTheSameLogs) {
  const auto data = test::FreshFolder("admin-same");
  const std::vector<std::filesystem::path> files = ContestLogs(100);
  // The check as vondrel-score runs it.
  std::string command = vdx::test::ShellQuote(VDX_SCORE_BIN) + " check";
  for (const auto& f : files) command += " " + vdx::test::ShellQuote(f.string());
  const std::filesystem::path expected = data.string() + "-expected";
  std::filesystem::remove_all(expected);
  command += " --out " + vdx::test::ShellQuote(expected.string()) +
             " --period 2026-03-21T12:00 2026-03-22T12:00 >/dev/null 2>&1";
  ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0);

  RobotProcess robot(data);
  ASSERT_GT(robot.Port(), 0);
  ASSERT_EQ(SetPassword(data, kPassword), 0);
  for (const auto& f : files)
    ASSERT_EQ(
        Post(robot.Port(), "/submit", Form().Field("text", vdx::test::ReadWhole(f)).Field("email", "op@example.org"))
            .Status,
        200);
  const test::HttpAnswer page = Http(robot.Port(), "GET", "/admin");
  const test::HttpAnswer login =
      Post(robot.Port(), "/admin/login", Form().Field("csrf", HiddenCsrf(page.Body)).Field("password", kPassword),
           {{"Cookie", Cookie(page, "robot_login")}});
  const std::string session = Cookie(login, "robot_session");
  const std::string csrf = JsonValue(
      Http(robot.Port(), "GET", "/admin", {{"Cookie", session}, {"Accept", "application/json"}}).Body, "csrf");
  ASSERT_EQ(Post(robot.Port(), "/admin/publish", Form().Field("csrf", csrf),
                 {{"Cookie", session}, {"Accept", "application/json"}})
                .Status,
            200);
  EXPECT_EQ(Http(robot.Port(), "GET", "/results/results.csv").Body, vdx::test::ReadWhole(expected / "results.csv"));
  EXPECT_EQ(Http(robot.Port(), "GET", "/results/qsos.csv").Body, vdx::test::ReadWhole(expected / "qsos.csv"));
  EXPECT_EQ(robot.Stop(), 0);
}

}  // namespace
}  // namespace vdx::robot
