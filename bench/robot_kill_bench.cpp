// vondrel-robot killed with SIGKILL at random moments while 20 clients upload the logs of a
// simulated contest (the one robot_rush_bench makes), 20 times on one data folder. After each kill
// the store is opened as a restarted robot opens it: its integrity check must be clean, and every
// submission that got a receipt, in any round so far, must be there under its link's token hash,
// byte for byte with the SHA-256 the receipt gave. Reports the receipts, the losses and the
// rounds; exit status 1 on any loss, change or integrity fault.
//
//   robot_kill_bench [rounds] [clients]     (20 and 20 by default)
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
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "robot/digest.h"
#include "robot/store.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "benchmark failed: %s\n", what.c_str());
  std::exit(1);
}

pid_t Start(const std::vector<std::string>& args, const std::string& out) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) Fail("cannot start " + args[0]);
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

std::string ReadWhole(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The answer to one submission, or empty when the connection broke (the robot killed).
std::string Post(int port, const std::string& log) {
  const std::string boundary = "----kill";
  const std::string body =
      "--" + boundary + "\r\nContent-Disposition: form-data; name=\"log\"; filename=\"x.log\"\r\n\r\n" + log +
      "\r\n--" + boundary + "\r\nContent-Disposition: form-data; name=\"email\"\r\n\r\nop@example.org\r\n--" +
      boundary + "--\r\n";
  const std::string request =
      "POST /submit HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nAccept: "
      "application/json\r\nContent-Type: multipart/form-data; boundary=" +
      boundary + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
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

std::string JsonText(const std::string& s, const std::string& name) {
  const size_t at = s.find("\"" + name + "\": \"");
  if (at == std::string::npos) return {};
  const size_t from = at + name.size() + 5;
  return s.substr(from, s.find('"', from) - from);
}

struct Receipt {
  std::string Token, Sha, Bytes;
};

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
  const int clients = argc > 2 ? std::atoi(argv[2]) : 20;
  const fs::path work = fs::path(VDX_BENCH_DATA_DIR) / "robot-rush-v1";
  if (!fs::exists(work / "logs")) {
    fs::create_directories(work);
    int status = 0;
    waitpid(Start({VDX_SIM_BIN, "--out", work.string(), "--stations", "3000", "--seed", "7"}, "/dev/null"), &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail("vondrel-sim");
  }
  std::vector<std::string> logs;
  for (const auto& e : fs::directory_iterator(work / "logs")) logs.push_back(ReadWhole(e.path()));
  if (logs.empty()) Fail("no logs");
  const fs::path data = work / "kill-data";
  fs::remove_all(data);
  const std::string out = (work / "kill.out").string();

  std::mt19937 random(20260321);
  std::vector<Receipt> receipts;
  long long missing = 0, changed = 0, unclean = 0, cut = 0, refused = 0;
  size_t next = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (int round = 0; round < rounds; ++round) {
    const pid_t robot = Start(
        {VDX_ROBOT_BIN, "serve", "--data", data.string(), "--listen", "127.0.0.1:0", "--period", "2026-03-21T12:00",
         "2026-03-22T12:00", "--deadline", "2099-01-01T00:00", "--submissions-per-minute", "0"},
        out);
    int port = 0;
    for (int i = 0; i < 500 && port == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const std::string text = ReadWhole(out);
      const size_t at = text.find("127.0.0.1:");
      if (at != std::string::npos && text.find("/\n", at) != std::string::npos)
        port = std::atoi(text.c_str() + at + 10);
    }
    if (port == 0) Fail("the robot did not start in round " + std::to_string(round));
    std::mutex m;
    std::atomic<bool> stop{false};
    std::atomic<size_t> counter{next};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
      threads.emplace_back([&] {
        while (!stop) {
          const size_t i = counter++;
          // Bytes of their own per upload (a comment line of its number), so that each receipt
          // names exactly one version.
          std::string log = logs[i % logs.size()];
          log.insert(log.find('\n') + 1, "X-UPLOAD: " + std::to_string(i) + "\n");
          const std::string answer = Post(port, log);
          if (!answer.starts_with("HTTP/1.1 200")) {
            std::lock_guard lock(m);
            ++(answer.empty() ? cut : refused);  // cut by the kill (or no robot listening yet), or answered otherwise
            continue;
          }
          const std::string link = JsonText(answer, "link");
          std::lock_guard lock(m);
          receipts.push_back({link.substr(link.rfind('/') + 1), JsonText(answer, "sha256"), std::move(log)});
        }
      });
    std::this_thread::sleep_for(std::chrono::milliseconds(300 + random() % 1700));
    kill(robot, SIGKILL);
    stop = true;
    waitpid(robot, nullptr, 0);
    for (std::thread& t : threads) t.join();
    next = counter;

    // The store as the robot restarted opens it.
    std::unique_ptr<vdx::robot::Store> store = vdx::robot::OpenStore(data.string(), "");
    if (store->IntegrityCheck() != "ok") ++unclean;
    for (const Receipt& r : receipts) {
      const std::optional<vdx::robot::Submission> s = store->ByTokenHash(vdx::robot::TokenHash(r.Token));
      if (!s) ++missing;
      else if (s->Bytes != r.Bytes || s->Sha256 != r.Sha || vdx::robot::Sha256Hex(s->Bytes) != r.Sha) ++changed;
    }
    std::printf("round %d: %zu receipts so far\n", round + 1, receipts.size());
    std::fflush(stdout);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf(
      "robot kill -9, %d rounds of %d clients: %zu receipts, %lld uploads cut, %lld answered otherwise, %lld "
      "lost, %lld changed, %lld integrity faults (%.1f s)\n",
      rounds, clients, receipts.size(), cut, refused, missing, changed, unclean, seconds);
  return receipts.empty() || refused != 0 || missing != 0 || changed != 0 || unclean != 0 ? 1 : 0;
}
