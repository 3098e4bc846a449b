#pragma once
// The robot's HTTP server on libmicrohttpd: a pool of threads polling the connections, each
// request's form read by the library's multipart parser, and limits on everything a client
// sends (see ServerLimits). The file name a browser sends with a file is read and dropped.
//
// The library bounds the silence on a connection, not the time its request takes: a watchdog
// thread keeps each open connection's deadline (its headers within HeaderSeconds, the whole
// request within RequestSeconds) and shuts down the socket of one that passes it, which the
// library then closes as a client gone. A limit passed inside a body is answered (413, 400) once
// the body has arrived, since the library answers a request only before its body or after it;
// what arrives meanwhile is read and dropped, up to four times the upload limit.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include "robot_app.h"

struct MHD_Daemon;

namespace vdx::robot {

struct ServerLimits {
  unsigned Connections = 256;                 // open at once
  unsigned IdleSeconds = 30;                  // a connection that sends nothing for this long is closed
  unsigned HeaderSeconds = 30;                // a request's header lines arrive within this
  unsigned RequestSeconds = 120;              // a request is read and answered within this, or cut
  std::size_t ConnectionMemory = 128 * 1024;  // a request's header lines, one line, the form parser's buffer
  std::size_t FieldBytes = 4096;              // a form field other than the log
  unsigned Fields = 64;
  unsigned Threads = 8;
};

// Whether the text is ADDR:PORT with an IPv4 or [IPv6] address and a port number.
bool ListenAddressForm(const std::string& listen);

class Server {
 public:
  // Listens on "ADDR:PORT" (port 0: one the system picks); raises std::runtime_error.
  Server(Robot& robot, const std::string& listen, ServerLimits limits = {});
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;
  std::uint16_t Port() const { return port_; }

  struct Connection;
  // An open connection as the watchdog sees it.
  struct Watched {
    int Fd = -1;
    std::chrono::steady_clock::time_point Deadline;
    bool Cut = false;
  };

 private:
  void Watch();
  // The connection's deadline `seconds` from now; none: no deadline until set again.
  void SetDeadline(const void* connection, std::optional<unsigned> seconds);
  Robot& robot_;
  ServerLimits limits_;
  std::mutex watchMutex_;
  std::condition_variable watchWake_;
  bool stopping_ = false;
  std::unordered_map<const void*, Watched> open_;  // by the library's connection
  std::thread watchdog_;
  MHD_Daemon* daemon_ = nullptr;
  std::uint16_t port_ = 0;
  friend struct Handler;
};

}  // namespace vdx::robot
