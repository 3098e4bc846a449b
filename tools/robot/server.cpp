#include "server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

#include "base/escape.h"
#include "free_memory.h"
#include "robot/moments.h"

namespace vdx::robot {

namespace {

constexpr const char* kPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; form-action 'self'; "
    "base-uri 'none'; frame-ancestors 'none'";

// A body from which the request's work frees far more than a page: read, validated, diffed.
constexpr std::size_t kLargeRequest = 1024 * 1024;

bool IsLoopback(const std::string& a) { return a.starts_with("127.") || a == "::1"; }

}  // namespace

struct Server::Connection {
  Request Req;
  MHD_PostProcessor* Post = nullptr;
  std::size_t Received = 0;
  bool LargeWork = false;  // the answer's work held much memory (Response::Large)
  std::chrono::steady_clock::time_point Started = std::chrono::steady_clock::now();
  bool Answered = false;  // refused at its headers: the rest of it is not read
  // A limit passed inside the body: the rest is read and dropped, then this status is the answer.
  int Refusal = 0;
  std::string RefusalText;
  Server* Owner = nullptr;
  void Refuse(int status, std::string text) {
    if (Refusal != 0) return;
    Refusal = status;
    RefusalText = std::move(text);
  }
  ~Connection() {
    if (Post != nullptr) MHD_destroy_post_processor(Post);
  }
};

struct Handler {
  static MHD_Result Send(MHD_Connection* c, const Response& r) {
    MHD_Response* m =
        MHD_create_response_from_buffer(r.Body.size(), const_cast<char*>(r.Body.data()), MHD_RESPMEM_MUST_COPY);
    if (m == nullptr) return MHD_NO;
    MHD_add_response_header(m, "Content-Type", r.ContentType.c_str());
    MHD_add_response_header(m, "Content-Security-Policy", r.Policy.empty() ? kPolicy : r.Policy.c_str());
    MHD_add_response_header(m, "X-Content-Type-Options", "nosniff");
    MHD_add_response_header(m, "X-Frame-Options", "DENY");
    // The entrants' links hold their secret: no page hands its address to another site.
    MHD_add_response_header(m, "Referrer-Policy", "no-referrer");
    bool cached = false;
    for (const auto& [name, value] : r.Headers) {
      MHD_add_response_header(m, name.c_str(), value.c_str());
      cached = cached || name == "Cache-Control";
    }
    if (!cached) MHD_add_response_header(m, "Cache-Control", "no-store");
    if (r.Close) MHD_add_response_header(m, "Connection", "close");
    const MHD_Result ok = MHD_queue_response(c, static_cast<unsigned>(r.Status), m);
    MHD_destroy_response(m);
    return ok;
  }

  static MHD_Result Refuse(MHD_Connection* c, const Request& req, int status, const std::string& text) {
    Response r;
    r.Status = status;
    r.Close = true;
    if (req.WantsJson()) {
      r.ContentType = "application/json";
      r.Body = "{\"status\": \"error\", \"error\": " + JsonString(text) + "}\n";
    } else {
      r.ContentType = "text/plain; charset=utf-8";
      r.Body = text + "\n";
    }
    return Send(c, r);
  }

  static MHD_Result Field(void* cls, MHD_ValueKind, const char* key, const char* /*filename: never used*/, const char*,
                          const char*, const char* data, uint64_t, size_t size) {
    auto* conn = static_cast<Server::Connection*>(cls);
    const ServerLimits& limits = conn->Owner->limits_;
    const std::string name(key == nullptr ? "" : key);
    auto it = conn->Req.Fields.find(name);
    if (it == conn->Req.Fields.end()) {
      if (conn->Req.Fields.size() >= limits.Fields) {
        conn->Refuse(400, "a form of more than " + std::to_string(limits.Fields) + " fields");
        return MHD_NO;
      }
      it = conn->Req.Fields.emplace(name, std::string()).first;
    }
    const bool log = name == "log" || name == "text";
    const std::size_t limit = log ? conn->Owner->robot_.Options().MaxUpload : limits.FieldBytes;
    if (it->second.size() + size > limit) {
      conn->Refuse(
          413, log ? "the log is larger than " + std::to_string(limit) + " bytes"
                   : "the form field '" + name.substr(0, 40) + "' is longer than " + std::to_string(limit) + " bytes");
      return MHD_NO;
    }
    it->second.append(data, size);
    return MHD_YES;
  }

  static MHD_Result Header(void* cls, MHD_ValueKind, const char* key, const char* value) {
    auto* q = static_cast<std::map<std::string, std::string>*>(cls);
    if (q->size() < 16 && key != nullptr) (*q)[key] = value == nullptr ? "" : value;
    return MHD_YES;
  }

  static std::string Peer(MHD_Connection* c) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (info == nullptr || info->client_addr == nullptr) return "unknown";
    char text[INET6_ADDRSTRLEN] = {};
    const sockaddr* a = info->client_addr;
    if (a->sa_family == AF_INET)
      inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, text, sizeof text);
    else if (a->sa_family == AF_INET6)
      inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr, text, sizeof text);
    return text;
  }

  static MHD_Result Access(void* cls, MHD_Connection* c, const char* url, const char* method, const char*,
                           const char* upload, size_t* uploadSize, void** state) {
    auto* server = static_cast<Server*>(cls);
    auto* conn = static_cast<Server::Connection*>(*state);
    if (conn == nullptr) {
      conn = new Server::Connection;
      conn->Owner = server;
      *state = conn;
      server->SetDeadline(c, server->limits_.RequestSeconds);
      Request& r = conn->Req;
      r.Method = method;
      r.Path = url;
      const char* accept = MHD_lookup_connection_value(c, MHD_HEADER_KIND, "Accept");
      const char* cookie = MHD_lookup_connection_value(c, MHD_HEADER_KIND, "Cookie");
      r.Accept = accept ? accept : "";
      r.Cookie = cookie ? cookie : "";
      MHD_get_connection_values(c, MHD_GET_ARGUMENT_KIND, &Header, &r.Query);
      r.Address = Peer(c);
      // Behind a proxy on this machine (nginx for TLS) the client is the address it forwards, the
      // last one of the list, which the proxy appended.
      if (IsLoopback(r.Address))
        if (const char* f = MHD_lookup_connection_value(c, MHD_HEADER_KIND, "X-Forwarded-For")) {
          std::string list(f);
          const size_t comma = list.rfind(',');
          const std::string last(TrimView(comma == std::string::npos ? list : list.substr(comma + 1)));
          if (!last.empty() && last.size() < 64) r.Address = "forwarded " + last;
        }
      if (r.Method == "POST") {
        const char* length = MHD_lookup_connection_value(c, MHD_HEADER_KIND, "Content-Length");
        // A form's fields and boundaries on top of the log.
        const std::size_t limit = server->robot_.Options().MaxUpload + 64 * 1024;
        if (length != nullptr && std::strtoull(length, nullptr, 10) > limit) {
          conn->Answered = true;
          return Refuse(c, r, 413, "the upload is larger than " + std::to_string(limit) + " bytes");
        }
        // Each address counts, a client behind the proxy on this machine by the address the proxy
        // forwards; the machine's own clients do not (an organiser's script that uploads a whole
        // contest, a deadline rush tried on this host).
        if (r.Path == "/submit" && !IsLoopback(r.Address) && !server->robot_.AllowAttempt(r.Address)) {
          conn->Answered = true;
          return Refuse(c, r, 429, "too many submissions from your address: wait a minute");
        }
        conn->Post = MHD_create_post_processor(c, 32 * 1024, &Field, conn);
        if (conn->Post == nullptr) {
          const char* type = MHD_lookup_connection_value(c, MHD_HEADER_KIND, "Content-Type");
          if (type != nullptr && *type != '\0') {
            conn->Answered = true;
            return Refuse(c, r, 415, "send the form as multipart/form-data");
          }
        }
      }
      return MHD_YES;
    }
    if (conn->Answered) {
      *uploadSize = 0;
      return MHD_NO;
    }
    if (*uploadSize > 0) {
      conn->Received += *uploadSize;
      const std::size_t limit = server->robot_.Options().MaxUpload + 64 * 1024;
      if (conn->Received > limit) conn->Refuse(413, "the upload is larger than " + std::to_string(limit) + " bytes");
      if (conn->Refusal == 0 && conn->Post != nullptr && MHD_post_process(conn->Post, upload, *uploadSize) != MHD_YES)
        conn->Refuse(400, "the form cannot be read as multipart/form-data");
      *uploadSize = 0;
      // A client that goes on sending long past the limit is cut without its answer.
      return conn->Refusal != 0 && conn->Received > 4 * limit ? MHD_NO : MHD_YES;
    }
    if (conn->Refusal != 0) return Refuse(c, conn->Req, conn->Refusal, conn->RefusalText);
    // The robot's own work (a check and publish of many logs) is no client's slowness: the clock
    // stops while it runs and starts again for the answer's sending.
    server->SetDeadline(c, std::nullopt);
    const Response response = server->robot_.Handle(conn->Req);
    conn->LargeWork = response.Large;
    server->SetDeadline(c, server->limits_.RequestSeconds);
    return Send(c, response);
  }

  static void Completed(void* cls, MHD_Connection* c, void** state, MHD_RequestTerminationCode) {
    auto* done = static_cast<Server::Connection*>(*state);
    const bool large = done != nullptr && (done->Received >= kLargeRequest || done->LargeWork);
    delete done;
    *state = nullptr;
    if (large) ReturnFreedMemory();
    // A connection kept alive waits for its next request's headers.
    auto* server = static_cast<Server*>(cls);
    server->SetDeadline(c, server->limits_.HeaderSeconds);
  }

  static void Notify(void* cls, MHD_Connection* c, void**, MHD_ConnectionNotificationCode code) {
    auto* server = static_cast<Server*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
      const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD);
      if (info == nullptr) return;
      std::lock_guard lock(server->watchMutex_);
      server->open_[c] = {info->connect_fd,
                          std::chrono::steady_clock::now() + std::chrono::seconds(server->limits_.HeaderSeconds)};
    } else {
      // Called before the library closes the socket: the watchdog never touches a number reused.
      std::lock_guard lock(server->watchMutex_);
      server->open_.erase(c);
    }
  }
};

bool ListenAddressForm(const std::string& listen) {
  const size_t colon = listen.rfind(':');
  if (colon == std::string::npos) return false;
  std::string host = listen.substr(0, colon);
  long long port = -1;
  if (!TryTextToInt(listen.substr(colon + 1), port) || port < 0 || port > 65535) return false;
  in6_addr a6{};
  in_addr a4{};
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    return inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &a6) == 1;
  return inet_pton(AF_INET, host.c_str(), &a4) == 1;
}

Server::Server(Robot& robot, const std::string& listen, ServerLimits limits) : robot_(robot), limits_(limits) {
  const size_t colon = listen.rfind(':');
  if (colon == std::string::npos) throw std::runtime_error("--listen takes ADDR:PORT, not '" + listen + "'");
  std::string host = listen.substr(0, colon);
  const std::string portText = listen.substr(colon + 1);
  long long port = -1;
  if (!TryTextToInt(portText, port) || port < 0 || port > 65535)
    throw std::runtime_error("--listen: '" + portText + "' is no port number");
  sockaddr_in v4{};
  sockaddr_in6 v6{};
  const sockaddr* address = nullptr;
  unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ERROR_LOG;
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (inet_pton(AF_INET, host.c_str(), &v4.sin_addr) == 1) {
    v4.sin_family = AF_INET;
    v4.sin_port = htons(static_cast<std::uint16_t>(port));
    address = reinterpret_cast<const sockaddr*>(&v4);
  } else if (inet_pton(AF_INET6, host.c_str(), &v6.sin6_addr) == 1) {
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(static_cast<std::uint16_t>(port));
    address = reinterpret_cast<const sockaddr*>(&v6);
    flags |= MHD_USE_IPv6;
  } else {
    throw std::runtime_error("--listen: '" + host + "' is no IP address (such as 127.0.0.1)");
  }
  daemon_ = MHD_start_daemon(flags, static_cast<std::uint16_t>(port), nullptr, nullptr, &Handler::Access, this,
                             MHD_OPTION_SOCK_ADDR, address, MHD_OPTION_NOTIFY_COMPLETED, &Handler::Completed, this,
                             MHD_OPTION_NOTIFY_CONNECTION, &Handler::Notify, this, MHD_OPTION_CONNECTION_LIMIT,
                             limits_.Connections, MHD_OPTION_CONNECTION_TIMEOUT, limits_.IdleSeconds,
                             MHD_OPTION_CONNECTION_MEMORY_LIMIT, limits_.ConnectionMemory, MHD_OPTION_THREAD_POOL_SIZE,
                             limits_.Threads, MHD_OPTION_END);
  if (daemon_ == nullptr) throw std::runtime_error("cannot listen on " + listen + ": " + std::strerror(errno));
  const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
  port_ = info != nullptr ? info->port : static_cast<std::uint16_t>(port);
  watchdog_ = std::thread([this] { Watch(); });
}

Server::~Server() {
  {
    std::lock_guard lock(watchMutex_);
    stopping_ = true;
  }
  watchWake_.notify_all();
  if (watchdog_.joinable()) watchdog_.join();
  if (daemon_ != nullptr) MHD_stop_daemon(daemon_);
}

void Server::SetDeadline(const void* connection, std::optional<unsigned> seconds) {
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(watchMutex_);
  const auto it = open_.find(connection);
  if (it != open_.end())
    it->second.Deadline = seconds ? now + std::chrono::seconds(*seconds) : std::chrono::steady_clock::time_point::max();
}

void Server::Watch() {
  std::unique_lock lock(watchMutex_);
  while (!stopping_) {
    watchWake_.wait_for(lock, std::chrono::milliseconds(250));
    const auto now = std::chrono::steady_clock::now();
    for (auto& [connection, w] : open_)
      if (!w.Cut && now > w.Deadline) {
        shutdown(w.Fd, SHUT_RDWR);
        w.Cut = true;
      }
  }
}

}  // namespace vdx::robot
