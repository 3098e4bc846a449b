#include "support/odbc.h"

namespace vdx::support {

SQLRETURN DriverConnectUtf8(SQLHDBC dbc, const std::string& connectionString) {
  std::string in = connectionString;
  return SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(in.data()), SQL_NTS, nullptr, 0, nullptr,
                          SQL_DRIVER_NOPROMPT);
}

std::string SqliteDriverPath(const std::string& path) { return path; }

}  // namespace vdx::support
