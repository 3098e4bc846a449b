// The deadline rush on vondrel-robot: the logs of a simulated contest (vondrel-sim, 3,000
// stations) uploaded by 50 clients at once over loopback HTTP, against vondrel-score scoring the
// same files one by one. Reports the ratio of the two times, the receipts' latency (median, p99),
// that every log was accepted with vondrel-score's score, and the robot's resident memory after
// each quarter of the logs (flat once warm: the logs live in the database, not in the process).
// The simulator dates a few logs a day or a year off: those are accepted too, with the warning
// that every QSO is outside the period.
//
// Memory is measured in a build without AddressSanitizer only (-DVDX_SANITIZE=OFF): its allocator
// keeps every freed block in a quarantine of up to 256 MB, which a process of a few thousand requests
// fills, so its resident memory grows with the requests served whatever the robot holds.
//
//   robot_rush_bench [logs] [clients]     (2000 and 50 by default)
//
// The contest is made once and kept in the build folder (robot-rush-v1/).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "benchmark failed: %s\n", what.c_str());
  std::exit(1);
}

pid_t Start(const std::vector<std::string>& args, const std::string& out, const std::string& in = "/dev/null") {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) Fail("cannot start " + args[0]);
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadWhole(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A multipart/form-data body of the fields, with a file name on the field "log".
std::string Form(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string body;
  for (const auto& [name, value] : fields)
    body += "--rush\r\nContent-Disposition: form-data; name=\"" + name + "\"" +
            (name == "log" ? "; filename=\"x.log\"" : "") + "\r\n\r\n" + value + "\r\n";
  return body + "--rush--\r\n";
}

// The whole answer, headers and body, to one request on a connection of its own.
std::string Exchange(int port, const std::string& method, const std::string& path, const std::string& cookie = {},
                     const std::vector<std::pair<std::string, std::string>>& fields = {}) {
  const std::string body = method == "POST" ? Form(fields) : std::string();
  std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
  if (method == "POST") request += "Accept: application/json\r\n";  // a page's form and its token: HTML
  if (!cookie.empty()) request += "Cookie: " + cookie + "\r\n";
  if (method == "POST")
    request +=
        "Content-Type: multipart/form-data; boundary=rush\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  request += "\r\n" + body;
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return {};
  }
  for (size_t sent = 0; sent < request.size();) {
    const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  std::string answer;
  char buffer[16384];
  for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<size_t>(n));
  close(fd);
  return answer;
}

std::string Post(int port, const std::string& log) {
  return Exchange(port, "POST", "/submit", {}, {{"log", log}, {"email", "op@example.org"}});
}

// "name=value" of the answer's Set-Cookie of that name.
std::string CookieOf(const std::string& answer, const std::string& name) {
  const size_t at = answer.find("Set-Cookie: " + name + "=");
  if (at == std::string::npos) return {};
  const size_t from = at + 12;
  return answer.substr(from, answer.find(';', from) - from);
}

std::string CsrfOf(const std::string& answer) {
  const std::string mark = "name=\"csrf\" value=\"";
  const size_t at = answer.find(mark);
  if (at == std::string::npos) return {};
  const size_t from = at + mark.size();
  return answer.substr(from, answer.find('"', from) - from);
}

// Logs in as the organisers and checks and publishes; whether it was published.
bool Publish(int port, const std::string& password) {
  const std::string form = Exchange(port, "GET", "/admin");
  const std::string login = CookieOf(form, "robot_login");
  const std::string session = CookieOf(
      Exchange(port, "POST", "/admin/login", login, {{"csrf", CsrfOf(form)}, {"password", password}}), "robot_session");
  const std::string admin = Exchange(port, "GET", "/admin", session);
  return Exchange(port, "POST", "/admin/publish", session, {{"csrf", CsrfOf(admin)}})
             .find("\"status\": \"published\"") != std::string::npos;
}

long RssKib(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("VmRSS:")) return std::atol(line.c_str() + 6);
  return 0;
}

// Whether no QSO line of the log is dated inside [start, end) ("2026-03-21 1200"): the simulator
// dates a few logs a day or a year off, whose receipts warn so.
bool NoQsoInPeriod(const std::string& log, const std::string& start, const std::string& end) {
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("QSO:")) continue;
    std::istringstream fields(line);
    std::string tag, frequency, mode, date, time;
    fields >> tag >> frequency >> mode >> date >> time;
    const std::string at = date + " " + time;
    if (at >= start && at < end) return false;
  }
  return true;
}

constexpr bool kAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

long long JsonNumber(const std::string& s, const std::string& name) {
  const size_t at = s.find("\"" + name + "\": ");
  return at == std::string::npos ? -1 : std::atoll(s.c_str() + at + name.size() + 4);
}

}  // namespace

int main(int argc, char** argv) {
  const size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 2000;
  const int clients = argc > 2 ? std::atoi(argv[2]) : 50;
  const fs::path work = fs::path(VDX_BENCH_DATA_DIR) / "robot-rush-v1";
  if (!fs::exists(work / "logs")) {
    fs::create_directories(work);
    if (Wait(Start({VDX_SIM_BIN, "--out", work.string(), "--stations", "3000", "--seed", "7"}, "/dev/null")) != 0)
      Fail("vondrel-sim");
  }
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(work / "logs")) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  if (files.size() < count) Fail("the contest has " + std::to_string(files.size()) + " logs only");
  files.resize(count);
  // vondrel-score, one file after the other, as an organiser's script would.
  std::vector<long long> scores(count);
  const auto s0 = Clock::now();
  for (size_t i = 0; i < count; ++i) {
    const std::string out = (work / "score.json").string();
    if (Wait(Start({VDX_SCORE_BIN, "--json", files[i].string()}, out)) > 2) Fail("vondrel-score " + files[i].string());
    scores[i] = JsonNumber(ReadWhole(out), "score");
  }
  const double scorerSeconds = std::chrono::duration<double>(Clock::now() - s0).count();

  const fs::path data = work / "robot-data";
  fs::remove_all(data);
  const std::string out = (work / "robot.out").string();
  const std::string password = "rush-organisers-1";
  {
    const std::string in = (work / "password.txt").string();
    std::ofstream(in) << password << "\n";
    if (Wait(Start({VDX_ROBOT_BIN, "admin-password", "--data", data.string()}, "/dev/null", in)) != 0)
      Fail("vondrel-robot admin-password");
  }
  const pid_t robot =
      Start({VDX_ROBOT_BIN, "serve", "--data", data.string(), "--listen", "127.0.0.1:0", "--period", "2026-03-21T12:00",
             "2026-03-22T12:00", "--deadline", "2099-01-01T00:00", "--submissions-per-minute", "0"},
            out);
  int port = 0;
  for (int i = 0; i < 500 && port == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string text = ReadWhole(out);
    const size_t at = text.find("127.0.0.1:");
    if (at != std::string::npos && text.find("/\n", at) != std::string::npos) port = std::atoi(text.c_str() + at + 10);
  }
  if (port == 0) Fail("the robot did not start");

  std::vector<std::string> logs(count);
  std::vector<bool> dated(count);
  size_t datedCount = 0;
  for (size_t i = 0; i < count; ++i) {
    logs[i] = ReadWhole(files[i]);
    dated[i] = NoQsoInPeriod(logs[i], "2026-03-21 1200", "2026-03-22 1200");
    datedCount += dated[i] ? 1 : 0;
  }
  std::vector<double> latency(count);
  std::atomic<size_t> accepted{0}, sameScore{0}, warnedDated{0};
  std::mutex wrongMutex;
  std::vector<std::string> wrong;  // logs answered otherwise than expected
  // Uploads logs [0, n) by the clients at once; the first time, with each one's latency and the
  // memory after each quarter.
  const auto rush = [&](size_t n, bool first, std::atomic<long>* rss) {
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
      threads.emplace_back([&] {
        for (size_t i; (i = next++) < n;) {
          const auto t0 = Clock::now();
          const std::string answer = Post(port, logs[i]);
          if (first) latency[i] = std::chrono::duration<double>(Clock::now() - t0).count();
          // A log dated wholly outside the period (its clock a day or a year off) is taken too,
          // with a warning that says so.
          const bool ok = answer.starts_with("HTTP/1.1 200") &&
                          answer.find("\"status\": \"accepted\"") != std::string::npos &&
                          JsonNumber(answer, "claimed_score") == scores[i] &&
                          (!dated[i] || answer.find("every QSO is outside the contest period") != std::string::npos);
          if (first && answer.starts_with("HTTP/1.1 200")) ++accepted;
          if (first && ok) ++(dated[i] ? warnedDated : sameScore);
          if (!ok) {
            const size_t body = answer.find("\r\n\r\n");
            std::lock_guard lock(wrongMutex);
            wrong.push_back(files[i].filename().string() + ": " +
                            (body == std::string::npos
                                 ? answer
                                 : answer.substr(0, answer.find('\r')) + " " + answer.substr(body + 4, 300)));
          }
          if (rss != nullptr)
            for (size_t q = 1; q < 4; ++q)
              if (i == n * q / 4) rss[q - 1] = RssKib(robot);
        }
      });
    for (std::thread& t : threads) t.join();
  };
  std::atomic<long> rss[4] = {0, 0, 0, 0};  // after each quarter of the logs
  const auto r0 = Clock::now();
  rush(count, true, rss);
  const double robotSeconds = std::chrono::duration<double>(Clock::now() - r0).count();
  rss[3] = RssKib(robot);
  // The organisers' check and publish reads every log in force at once, and frees it: the memory
  // after it, and after a rush of resubmissions of half the logs that follows it.
  const bool published = Publish(port, password);
  const long afterPublish = RssKib(robot);
  rush(count / 2, false, nullptr);
  const long afterResubmissions = RssKib(robot);
  kill(robot, SIGTERM);
  const int status = Wait(robot);

  for (size_t i = 0; i < wrong.size() && i < 10; ++i) std::fprintf(stderr, "unexpected answer: %s\n", wrong[i].c_str());
  std::sort(latency.begin(), latency.end());
  const double median = latency[count / 2], p99 = latency[std::min(count - 1, count * 99 / 100)];
  char memory[400];
  if (kAddressSanitizer)
    std::snprintf(memory, sizeof memory,
                  "memory not measured (an AddressSanitizer build: its quarantine of freed blocks grows to 256 MB)");
  else
    std::snprintf(memory, sizeof memory,
                  "memory after each quarter of the logs %ld, %ld, %ld, %ld KiB (the last %.2f x the first, the second "
                  "half %.2f x the first), after a check and publish %ld KiB, after %zu resubmissions then %ld KiB",
                  rss[0].load(), rss[1].load(), rss[2].load(), rss[3].load(),
                  rss[0] > 0 ? static_cast<double>(rss[3]) / static_cast<double>(rss[0]) : 0.0,
                  rss[1] > 0 ? static_cast<double>(rss[3]) / static_cast<double>(rss[1]) : 0.0, afterPublish, count / 2,
                  afterResubmissions);
  std::printf(
      "robot rush %zu logs, %d clients: %.2f s, %.2f x vondrel-score one by one (%.2f s); receipts median %.0f ms, "
      "p99 %.0f ms; %zu accepted, %zu with vondrel-score's score and %zu of the %zu dated outside the period with "
      "their warning and score too; "
      "%s; exit %d\n",
      count, clients, robotSeconds, robotSeconds / scorerSeconds, scorerSeconds, median * 1000, p99 * 1000,
      accepted.load(), sameScore.load(), warnedDated.load(), datedCount, memory, status);
  if (!published) std::fprintf(stderr, "the check and publish failed\n");
  return wrong.empty() && published && status == 0 ? 0 : 1;
}
