#pragma once
// One HTTP request as the robot's pages see it, and the answer they give; the server
// (server.cpp) turns libmicrohttpd's calls into the one and the other into its response.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vdx::robot {

struct Request {
  std::string Method, Path;  // the path decoded, without its query
  std::map<std::string, std::string> Query;
  std::map<std::string, std::string> Fields;  // form fields; a file's bytes under its field's name
  std::string Accept, Cookie;
  std::string Address;  // the client: the peer, or behind a proxy on this machine the address it forwards
  bool WantsJson() const;
  // The cookie's value, or empty.
  std::string CookieValue(const std::string& name) const;
  std::string Field(const std::string& name) const {
    const auto it = Fields.find(name);
    return it == Fields.end() ? std::string() : it->second;
  }
};

struct Response {
  int Status = 200;
  std::string ContentType = "text/html; charset=utf-8";
  std::string Body;
  std::vector<std::pair<std::string, std::string>> Headers;
  // The Content-Security-Policy: none given means the robot's own (scripts and styles of its
  // own files only).
  std::string Policy;
  bool Close = false;
  // The work behind the answer held much memory (the versions of a large log): the server gives
  // the freed pages back to the system once the answer is sent.
  bool Large = false;
};

}  // namespace vdx::robot
