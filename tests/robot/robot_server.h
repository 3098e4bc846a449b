#pragma once
// The robot as a real process on a free loopback port, and a small HTTP/1.1 client for it: one
// request per connection, the whole answer read back. Only 127.0.0.1 is ever spoken to.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace vdx::robot::test {

struct HttpAnswer {
  int Status = 0;
  std::map<std::string, std::string> Headers;  // names in lower case
  std::string Body;
  std::string Header(const std::string& name) const {
    const auto it = Headers.find(name);
    return it == Headers.end() ? std::string() : it->second;
  }
};

// A multipart/form-data body.
class Form {
 public:
  Form& Field(const std::string& name, const std::string& value) {
    body_ += "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    return *this;
  }
  Form& File(const std::string& name, const std::string& fileName, const std::string& bytes) {
    body_ += "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"; filename=\"" + fileName +
             "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + bytes + "\r\n";
    return *this;
  }
  std::string Body() const { return body_ + "--" + kBoundary + "--\r\n"; }
  static std::string Type() { return "multipart/form-data; boundary=" + kBoundary; }

 private:
  inline static const std::string kBoundary = "----vondrel-robot-test-7b1c";
  std::string body_;
};

inline int Connect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  timeval t{10, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
  return fd;
}

inline HttpAnswer ParseAnswer(const std::string& raw) {
  HttpAnswer a;
  const size_t end = raw.find("\r\n\r\n");
  if (raw.size() < 12 || end == std::string::npos) return a;
  a.Status = std::stoi(raw.substr(9, 3));
  size_t at = raw.find("\r\n") + 2;
  while (at < end) {
    const size_t eol = raw.find("\r\n", at);
    const std::string line = raw.substr(at, eol - at);
    const size_t colon = line.find(':');
    std::string name = line.substr(0, colon);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t v = line.find_first_not_of(' ', colon + 1);
    a.Headers[name] = v == std::string::npos ? "" : line.substr(v);
    at = eol + 2;
  }
  a.Body = raw.substr(end + 4);
  return a;
}

// Sends the request whole (or as much as the server reads before it answers) and reads the
// answer to the end of the connection.
inline HttpAnswer Http(int port, const std::string& method, const std::string& path,
                       std::vector<std::pair<std::string, std::string>> headers = {}, const std::string& body = {}) {
  const int fd = Connect(port);
  if (fd < 0) return {};
  std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
  for (const auto& [n, v] : headers) request += n + ": " + v + "\r\n";
  if (!body.empty() || method == "POST") request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  request += "\r\n" + body;
  for (size_t sent = 0; sent < request.size();) {
    const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;  // the server closed early (an upload refused before its end)
    sent += static_cast<size_t>(n);
  }
  std::string raw;
  char buffer[65536];
  for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) raw.append(buffer, static_cast<size_t>(n));
  close(fd);
  return ParseAnswer(raw);
}

inline HttpAnswer Post(int port, const std::string& path, const Form& form,
                       std::vector<std::pair<std::string, std::string>> headers = {}) {
  headers.push_back({"Content-Type", Form::Type()});
  return Http(port, "POST", path, std::move(headers), form.Body());
}

// The value of a JSON member with a string or number value, read plainly (the robot's own
// JSON, one member of the name).
inline std::string JsonValue(const std::string& json, const std::string& name) {
  const size_t at = json.find("\"" + name + "\": ");
  if (at == std::string::npos) return {};
  size_t v = at + name.size() + 4;
  if (json[v] != '"') return json.substr(v, json.find_first_of(",}]", v) - v);
  std::string out;
  for (++v; v < json.size() && json[v] != '"'; ++v) {
    if (json[v] == '\\') ++v;
    out += json[v];
  }
  return out;
}

// One vondrel-robot process: serve on 127.0.0.1, port 0 (the system picks), its output in a file.
class RobotProcess {
 public:
  RobotProcess(const std::filesystem::path& data, std::vector<std::string> extra = {},
               std::string deadline = "2099-01-01T00:00")
      : out_(data.string() + ".out") {
    std::vector<std::string> args = {VDX_ROBOT_BIN, "serve", "--data", data.string(), "--listen", "127.0.0.1:0",
                                     "--period", "2026-03-21T12:00", "2026-03-22T12:00", "--deadline", deadline,
                                     // Tests upload many logs from this machine; the cap's own
                                     // test gives one.
                                     "--submissions-per-minute", "0"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    if (posix_spawn(&pid_, VDX_ROBOT_BIN, &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (port_ == 0 && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      const std::string text = Output();
      const size_t at = text.find("127.0.0.1:");
      if (at != std::string::npos && text.find("/\n", at) != std::string::npos) port_ = std::stoi(text.substr(at + 10));
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
    }
  }
  ~RobotProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  RobotProcess(const RobotProcess&) = delete;
  RobotProcess& operator=(const RobotProcess&) = delete;

  int Port() const { return port_; }
  std::string Output() const {
    std::FILE* f = std::fopen(out_.c_str(), "rb");
    if (f == nullptr) return {};
    std::string s;
    char b[4096];
    for (size_t n; (n = std::fread(b, 1, sizeof b, f)) > 0;) s.append(b, n);
    std::fclose(f);
    return s;
  }
  // Sends the signal and returns the exit status (-1 when it did not end within 10 s).
  int Stop(int signal = SIGTERM) {
    if (pid_ <= 0) return -1;
    kill(pid_, signal);
    for (int i = 0; i < 500; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

 private:
  std::string out_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace vdx::robot::test
