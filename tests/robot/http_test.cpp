#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "robot/digest.h"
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

std::string Example(const char* name) {
  return vdx::test::ReadWhole(std::filesystem::path(VDX_SOURCE_DIR) / "examples/contest/logs" / name);
}

// The exit status and the output of a shell command.
std::pair<int, std::string> RunShell(const std::string& command) {
  std::FILE* p = popen((command + " 2>&1").c_str(), "r");
  std::string out;
  char b[4096];
  for (size_t n; (n = std::fread(b, 1, sizeof b, p)) > 0;) out.append(b, n);
  const int status = pclose(p);
  return {WEXITSTATUS(status), out};
}

TEST(RobotProgram, BadOptionsEndWithOneLineAndStatus2) {
  const std::string robot = vdx::test::ShellQuote(VDX_ROBOT_BIN);
  const std::string data = test::FreshFolder("options").string();
  const std::string good =
      " --data " + data + " --period 2026-03-21T12:00 2026-03-22T12:00 --deadline 2026-03-29T12:00";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "no command"},
      {"serve --data " + data, "needs --period"},
      {"serve --data " + data + " --period 2026-03-21T12:00 2026-03-22T12:00", "needs --deadline"},
      {"serve" + good + " --listen localhost", "--listen takes ADDR:PORT"},
      {"serve" + good + " --listen 127.0.0.1:99999", "--listen takes ADDR:PORT"},
      {"serve --data " + data + " --period 2026-03-21 2026-03-22T12:00 --deadline 2026-03-29T12:00",
       "like 2026-03-21T12:00, not '2026-03-21'"},
      {"serve" + good + " --max-upload lots", "--max-upload takes"},
      {"serve --data " + data + " --period 2026-03-21T12:00 2026-03-22T12:00 --deadline 2026-03-29T12:00:75",
       "not '2026-03-29T12:00:75'"},
      // A day the month does not have is no day of the next.
      {"serve --data " + data + " --period 2026-03-21T12:00 2026-03-22T12:00 --deadline 2026-04-31T12:00",
       "not '2026-04-31T12:00'"},
      {"serve" + good + " --database mysql://db/robot", "--database takes postgresql://"},
      {"serve" + good + " --header-timeout 0", "--header-timeout takes"},
      {"serve" + good + " --frobnicate", "unknown option --frobnicate"},
      {"serve" + good + " --cty /nonexistent/cty.dat", "cty.dat"},
  };
  for (const auto& [args, says] : cases) {
    SCOPED_TRACE(args);
    const auto [status, out] = RunShell(robot + " " + args);
    EXPECT_EQ(status, 2);
    EXPECT_NE(out.find(says), std::string::npos) << out;
    EXPECT_EQ(out.find('\n'), out.size() - 1) << out;  // one line
  }
}

// A database server that takes the connection and never answers holds the start-up; SIGTERM (as
// Ctrl-C) still ends the robot then, instead of waiting for the server.
TEST(RobotProgram, ASigtermWhileTheDatabaseDoesNotAnswerEndsTheRobot) {
  const int silent = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(silent, 4), 0);  // connections wait in the backlog, never accepted
  ASSERT_EQ(getsockname(silent, reinterpret_cast<sockaddr*>(&a), &size), 0);
  const std::string data = test::FreshFolder("silent-database").string();
  const std::string script =
      vdx::test::ShellQuote(VDX_ROBOT_BIN) + " serve --data " + data +
      " --listen 127.0.0.1:0 --period 2026-03-21T12:00 2026-03-22T12:00 --deadline 2026-03-29T12:00"
      " --database postgresql://robot@127.0.0.1:" +
      std::to_string(ntohs(a.sin_port)) +
      "/robot >/dev/null 2>&1 & p=$!; sleep 1; kill -TERM $p;"
      " for i in $(seq 100); do kill -0 $p 2>/dev/null || break; sleep 0.1; done;"
      " if kill -0 $p 2>/dev/null; then kill -KILL $p; echo still running; else echo ended; fi";
  const auto [status, out] = RunShell("sh -c " + vdx::test::ShellQuote(script));
  close(silent);
  EXPECT_EQ(out, "ended\n");
}

class RobotHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = test::FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    robot_ = std::make_unique<RobotProcess>(data_, std::vector<std::string>{"--max-upload", "200000"});
    ASSERT_GT(robot_->Port(), 0) << robot_->Output();
  }
  void TearDown() override { EXPECT_EQ(robot_->Stop(), 0) << robot_->Output(); }
  int Port() const { return robot_->Port(); }

  std::filesystem::path data_;
  std::unique_ptr<RobotProcess> robot_;
};

TEST_F(RobotHttp, AnAcceptedLogGetsItsReceiptItsPageAndItsPlaceInTheList) {
  const std::string log = Example("4B0FZX.log");
  const test::HttpAnswer a = Post(
      Port(), "/submit", Form().File("log", "../../etc/evil name.log", log).Field("email", "op@example.org"), kJson);
  ASSERT_EQ(a.Status, 200) << a.Body;
  EXPECT_EQ(JsonValue(a.Body, "status"), "accepted");
  EXPECT_EQ(JsonValue(a.Body, "call"), "4B0FZX");
  EXPECT_EQ(JsonValue(a.Body, "category"), "SINGLE-OP ALL CW");
  EXPECT_EQ(JsonValue(a.Body, "qsos"), "15");
  EXPECT_EQ(JsonValue(a.Body, "claimed_score"), "1020");  // vondrel-score's, as the score test pins
  EXPECT_EQ(JsonValue(a.Body, "sha256"), Sha256Hex(log));
  EXPECT_TRUE(JsonValue(a.Body, "received").ends_with("Z"));
  const std::string link = JsonValue(a.Body, "link");
  ASSERT_TRUE(link.starts_with("/entry/"));
  EXPECT_TRUE(IsSecretForm(link.substr(7)));
  EXPECT_NE(a.Body.find("\"warnings\": []"), std::string::npos);
  EXPECT_NE(a.Header("content-security-policy").find("script-src 'self'"), std::string::npos);

  const test::HttpAnswer bytes = Http(Port(), "GET", link + "/log");
  EXPECT_EQ(bytes.Status, 200);
  EXPECT_EQ(bytes.Body, log);
  const test::HttpAnswer page = Http(Port(), "GET", link, kJson);
  EXPECT_EQ(page.Status, 200);
  EXPECT_EQ(JsonValue(page.Body, "call"), "4B0FZX");
  EXPECT_EQ(Http(Port(), "GET", "/entry/" + std::string(64, '0')).Status, 404);

  const test::HttpAnswer list = Http(Port(), "GET", "/received.json");
  EXPECT_EQ(JsonValue(list.Body, "count"), "1");
  EXPECT_EQ(JsonValue(list.Body, "claimed_score"), "1020");
  const test::HttpAnswer html = Http(Port(), "GET", "/received");
  EXPECT_NE(html.Body.find("<td>4B0FZX</td>"), std::string::npos);
  EXPECT_EQ(Http(Port(), "GET", "/health").Body, "ok submissions=1 entries=1 refused=0\n");
  // No name the browser sent reaches the disk: the data folder holds the robot's own files only.
  for (const auto& e : std::filesystem::recursive_directory_iterator(data_))
    EXPECT_TRUE(e.path().filename().string().starts_with("robot.db")) << e.path();
}

TEST_F(RobotHttp, ARefusedLogGetsItsErrorsWithLinesAndIsNoEntry) {
  std::string log = Example("4B0FZX.log");
  log.replace(log.find("CATEGORY-OPERATOR"), 17, "CATEGORY-OPERATR");
  const test::HttpAnswer a = Post(Port(), "/submit", Form().Field("text", log).Field("email", "op@example.org"), kJson);
  ASSERT_EQ(a.Status, 422) << a.Body;
  EXPECT_EQ(JsonValue(a.Body, "status"), "refused");
  EXPECT_NE(a.Body.find("{\"line\": 4, \"text\": \"CATEGORY-OPERATR: did you mean CATEGORY-OPERATOR?\""),
            std::string::npos)
      << a.Body;
  EXPECT_NE(a.Body.find("\"source\": \"CATEGORY-OPERATR: SINGLE-OP\""), std::string::npos);
  EXPECT_EQ(JsonValue(Http(Port(), "GET", "/received.json").Body, "count"), "0");
  EXPECT_EQ(Http(Port(), "GET", "/health").Body, "ok submissions=0 entries=0 refused=1\n");
  EXPECT_EQ(Post(Port(), "/submit", Form().Field("email", "op@example.org")).Status, 422);
}

TEST_F(RobotHttp, EveryValueIsEscapedInThePages) {
  const std::string hostile = "<script>alert('x')</script>";
  const test::HttpAnswer a = Post(Port(), "/submit", Form().Field("text", hostile).Field("email", "x@example.org"));
  EXPECT_EQ(a.Status, 422);
  EXPECT_EQ(a.Body.find(hostile), std::string::npos);
  EXPECT_NE(a.Body.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"), std::string::npos) << a.Body;
  EXPECT_EQ(a.Body.find("<script>"), std::string::npos);  // the page's only script is its file
  const test::HttpAnswer js = Http(Port(), "GET", "/static/robot.js");
  EXPECT_EQ(js.Status, 200);
  EXPECT_TRUE(js.Header("content-type").starts_with("text/javascript"));
  EXPECT_EQ(Http(Port(), "GET", "/static/../robot.db").Status, 404);
}

TEST_F(RobotHttp, AnUploadOverTheLimitIsRefusedAtOnceAndTheConnectionClosed) {
  const test::HttpAnswer a =
      Post(Port(), "/submit", Form().File("log", "big.log", std::string(400000, 'a')).Field("email", "x@example.org"));
  EXPECT_EQ(a.Status, 413);
  EXPECT_EQ(a.Header("connection"), "close");
  // The robot goes on serving.
  EXPECT_EQ(Http(Port(), "GET", "/health").Status, 200);
  // A body that is no form.
  EXPECT_EQ(Http(Port(), "POST", "/submit", {{"Content-Type", "application/octet-stream"}}, "x").Status, 415);
}

TEST_F(RobotHttp, SlowAndMalformedClientsGetTheirStatusWhileOthersAreServed) {
  // Clients that open a request and then send nothing hold a connection each, no thread.
  std::vector<int> slow;
  for (int i = 0; i < 40; ++i) {
    const int fd = test::Connect(Port());
    ASSERT_GE(fd, 0);
    const std::string partial = "POST /submit HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Len";
    send(fd, partial.data(), partial.size(), MSG_NOSIGNAL);
    slow.push_back(fd);
  }
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(Http(Port(), "GET", "/health").Status, 200);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
  for (const int fd : slow) close(fd);
  // A multipart body without its boundary, and one whose parts never close.
  EXPECT_EQ(Http(Port(), "POST", "/submit", {{"Content-Type", "multipart/form-data"}}, "x").Status, 415);
  const test::HttpAnswer open =
      Http(Port(), "POST", "/submit", {{"Content-Type", Form::Type()}},
           "--" + Form::Type().substr(30) + "\r\nContent-Disposition: form-data; name=\"text\"\r\n\r\nab");
  EXPECT_EQ(open.Status, 422) << open.Body;  // what arrived of the part, judged
  // A header line past the connection's memory.
  EXPECT_GE(Http(Port(), "GET", "/health", {{"X-Long", std::string(200000, 'a')}}).Status, 400);
  EXPECT_EQ(Http(Port(), "GET", "/health").Status, 200);
}

// Sends the bytes as they are (chunks, drips, cut bodies) and reads the answer to the end of the
// connection: empty when the robot closed it without one.
test::HttpAnswer Raw(int port, const std::string& request, std::chrono::milliseconds drip = {}) {
  const int fd = test::Connect(port);
  if (fd < 0) return {};
  if (drip.count() == 0) {
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  } else {
    for (const char c : request) {
      if (send(fd, &c, 1, MSG_NOSIGNAL) != 1) break;
      std::this_thread::sleep_for(drip);
    }
  }
  std::string raw;
  char buffer[65536];
  for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) raw.append(buffer, static_cast<size_t>(n));
  close(fd);
  return test::ParseAnswer(raw);
}

std::string Chunked(const std::string& body) {
  std::string out;
  for (size_t at = 0; at < body.size(); at += 60000) {
    const std::string part = body.substr(at, 60000);
    char size[16];
    std::snprintf(size, sizeof size, "%zx\r\n", part.size());
    out += size + part + "\r\n";
  }
  return out + "0\r\n\r\n";
}

TEST_F(RobotHttp, ALimitPassedInsideTheBodyGetsItsStatusOnceTheBodyHasArrived) {
  const std::string head =
      "POST /submit HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: " + Form::Type() + "\r\n";
  auto sized = [&](const std::string& body) {
    return head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  };
  Form manyFields;
  for (int i = 0; i < 100; ++i) manyFields.Field("f" + std::to_string(i), "v");
  const std::string big(300000, 'a');  // over --max-upload 200000
  const struct {
    const char* what;
    std::string request;
    int status;
  } cases[] = {
      {"a log over the limit with no Content-Length",
       head + "Transfer-Encoding: chunked\r\n\r\n" + Chunked(Form().File("log", "a.log", big).Body()), 413},
      {"a log field over the limit in a body within the slack for the form",
       sized(Form().File("log", "a.log", std::string(210000, 'a')).Field("email", "x@example.org").Body()), 413},
      {"an email field of 5000 bytes", sized(Form().Field("text", "x").Field("email", std::string(5000, 'e')).Body()),
       413},
      {"a form of 100 fields", sized(manyFields.Body()), 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const test::HttpAnswer a = Raw(Port(), c.request);
    EXPECT_EQ(a.Status, c.status) << a.Body;
    EXPECT_EQ(a.Header("connection"), "close");
    EXPECT_EQ(Http(Port(), "GET", "/health").Status, 200);
  }
  // The field's name, the client's text, is escaped in the JSON answer.
  const test::HttpAnswer named = Raw(
      Port(), head + "Accept: application/json\r\n" +
                  sized(Form().Field("text", "x").Field("a\\b", std::string(5000, 'e')).Body()).substr(head.size()));
  EXPECT_EQ(named.Status, 413);
  EXPECT_NE(named.Body.find("'a\\\\b'"), std::string::npos) << named.Body;
  EXPECT_EQ(JsonValue(Http(Port(), "GET", "/received.json").Body, "count"), "0");
}

TEST(RobotDeadlines, HeadersThatDripAndBodiesThatStallAreCutByTheirDeadlines) {
  const auto data = test::FreshFolder("deadlines");
  RobotProcess robot(data, {"--header-timeout", "2", "--request-timeout", "3"});
  ASSERT_GT(robot.Port(), 0) << robot.Output();
  const auto t0 = std::chrono::steady_clock::now();
  auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); };
  double dripEnded = 0, stallEnded = 0;
  test::HttpAnswer drip, stall;
  // Header lines a byte at a time, each well within the idle limit: cut by the header deadline.
  std::thread dripper([&] {
    drip = Raw(robot.Port(), "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + std::string(200, 'a') + "\r\n\r\n",
               std::chrono::milliseconds(100));
    dripEnded = seconds();
  });
  // A body that stops half way: cut by the request deadline, long before the idle limit.
  std::thread staller([&] {
    const std::string body = Form().Field("text", std::string(1000, 'x')).Body();
    stall =
        Raw(robot.Port(), "POST /submit HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + Form::Type() +
                              "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body.substr(0, 500));
    stallEnded = seconds();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(Http(robot.Port(), "GET", "/health").Status, 200);  // the others are served meanwhile
  dripper.join();
  staller.join();
  EXPECT_EQ(drip.Status, 0);
  EXPECT_EQ(stall.Status, 0);
  EXPECT_GE(dripEnded, 1.9);
  EXPECT_LT(dripEnded, 10.0);  // the drip alone would take 20 s
  EXPECT_GE(stallEnded, 2.9);
  EXPECT_LT(stallEnded, 10.0);  // the idle limit is 30 s
  EXPECT_EQ(robot.Stop(), 0) << robot.Output();
}

TEST(RobotLimits, SubmissionsPerAddressPerMinuteAreCapped) {
  const auto data = test::FreshFolder("rate-limit");
  RobotProcess robot(data, {"--submissions-per-minute", "20"});
  ASSERT_GT(robot.Port(), 0) << robot.Output();
  // Behind the proxy on this machine the address it forwards is capped (the last of a list, which
  // the proxy appended); a client of the machine itself is not.
  for (const char* forwarded : {"198.51.100.7", "203.0.113.9, 198.51.100.9", ""}) {
    SCOPED_TRACE(forwarded);
    std::vector<std::pair<std::string, std::string>> headers;
    if (*forwarded != '\0') headers.emplace_back("X-Forwarded-For", forwarded);
    int limited = 0, counted = 0;
    for (int i = 0; i < 24; ++i) {
      const int status =
          Post(robot.Port(), "/submit", Form().Field("text", "x").Field("email", "x@example.org"), headers).Status;
      (status == 429 ? limited : counted) += 1;
    }
    EXPECT_EQ(counted, *forwarded != '\0' ? 20 : 24);
    EXPECT_EQ(limited, *forwarded != '\0' ? 4 : 0);
  }
  // Another address is not held up.
  EXPECT_EQ(Post(robot.Port(), "/submit", Form().Field("text", "x").Field("email", "x@example.org"),
                 {{"X-Forwarded-For", "198.51.100.8"}})
                .Status,
            422);
  EXPECT_EQ(robot.Stop(), 0) << robot.Output();
}

TEST_F(RobotHttp, AResubmissionShowsItsDiffAndAWithdrawalTakesTheEntryOut) {
  const std::string first = Example("4B0FZX.log");
  std::string second = first;
  second.replace(second.find("599 6\r\n"), 5, "599 7");  // an exchange corrected
  const size_t last = second.find("QSO: 14054");
  second.erase(last, second.find('\n', last) + 1 - last);  // a QSO removed
  const test::HttpAnswer a =
      Post(Port(), "/submit", Form().Field("text", first).Field("email", "op@example.org"), kJson);
  const test::HttpAnswer b =
      Post(Port(), "/submit", Form().Field("text", second).Field("email", "op@example.org"), kJson);
  ASSERT_EQ(a.Status, 200);
  ASSERT_EQ(b.Status, 200);
  const std::string link = JsonValue(b.Body, "link");
  const std::string page = Http(Port(), "GET", link, kJson).Body;
  EXPECT_NE(page.find("{\"kind\": \"changed\", \"old_line\": 8, \"new_line\": 8"), std::string::npos) << page;
  EXPECT_NE(page.find("{\"kind\": \"removed\", \"old_line\": 22, \"new_line\": 0"), std::string::npos) << page;
  EXPECT_EQ(JsonValue(Http(Port(), "GET", "/received.json").Body, "qsos"), "14");
  // The first link still opens the entry, and its log is the one in force now.
  EXPECT_EQ(Http(Port(), "GET", JsonValue(a.Body, "link") + "/log").Body, second);

  EXPECT_EQ(Post(Port(), link + "/withdraw", Form(), kJson).Status, 200);
  EXPECT_NE(Http(Port(), "GET", link, kJson).Body.find("\"in_force\": null"), std::string::npos);
  EXPECT_EQ(JsonValue(Http(Port(), "GET", "/received.json").Body, "count"), "0");
  EXPECT_EQ(Http(Port(), "GET", link + "/log").Status, 404);
}

TEST_F(RobotHttp, AnAdifLogIsShownAsCabrillo) {
  const std::string adif =
      "<EOH>\n<CALL:6>DL1ZZZ <BAND:3>20m <MODE:2>CW <QSO_DATE:8>20260321 <TIME_ON:4>1300 <SRX:3>001 <EOR>\n";
  const test::HttpAnswer a = Post(Port(), "/submit",
                                  Form()
                                      .File("log", "mine.adi", adif)
                                      .Field("email", "op@example.org")
                                      .Field("call", "ut0zz")
                                      .Field("category-operator", "SINGLE-OP")
                                      .Field("category-band", "20M")
                                      .Field("category-mode", "CW"));
  ASSERT_EQ(a.Status, 200) << a.Body;
  EXPECT_NE(a.Body.find("<pre id=\"cabrillo\">START-OF-LOG: 3.0"), std::string::npos);
  EXPECT_NE(a.Body.find("CATEGORY-BAND: 20M"), std::string::npos);
  EXPECT_NE(a.Body.find("<td id=\"call\">UT0ZZ</td>"), std::string::npos);
}

}  // namespace
}  // namespace vdx::robot
