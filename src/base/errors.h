#pragma once
#include <stdexcept>
#include <string>

namespace vdx {

// An error raised by the platform layer or the plug-in; its text is what the operator sees.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failure of the log database (connection, statement, missing column).
class EDatabaseError : public Error {
 public:
  using Error::Error;
};

// A file that exists but cannot be opened or read.
class EFileError : public Error {
 public:
  using Error::Error;
};

}  // namespace vdx
