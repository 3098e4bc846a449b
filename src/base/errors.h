#pragma once
#include <stdexcept>
#include <string>
#include <utility>

namespace vdx {

// An error raised by the platform layer or the plug-in; its text is what the operator sees.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failure of the log database (connection, statement, missing column). Its text is the
// database's own; the SQLSTATE of its diagnostic, when it had one, tells failures apart
// ("IM002": no such driver, class "08": no connection).
class EDatabaseError : public Error {
 public:
  explicit EDatabaseError(const std::string& text, std::string sqlState = {})
      : Error(text), sqlState_(std::move(sqlState)) {}
  const std::string& SqlState() const { return sqlState_; }

 private:
  std::string sqlState_;
};

// A file that exists but cannot be opened or read.
class EFileError : public Error {
 public:
  using Error::Error;
};

}  // namespace vdx
