#pragma once
// The robot's HTTP server on libmicrohttpd: a pool of threads polling the connections, each
// request's form read by the library's multipart parser, and limits on everything a client
// sends (see ServerLimits). The file name a browser sends with a file is read and dropped.
#include <cstdint>
#include <memory>
#include <string>

#include "robot_app.h"

struct MHD_Daemon;

namespace vdx::robot {

struct ServerLimits {
  unsigned Connections = 256;                 // open at once
  unsigned IdleSeconds = 30;                  // a connection that sends nothing for this long is closed
  unsigned RequestSeconds = 120;              // a request that is still arriving after this long is cut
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

 private:
  Robot& robot_;
  ServerLimits limits_;
  MHD_Daemon* daemon_ = nullptr;
  std::uint16_t port_ = 0;
  friend struct Handler;
};

}  // namespace vdx::robot
