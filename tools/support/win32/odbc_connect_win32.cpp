#include <windows.h>
// (after windows.h, which they need)
#include <sqlucode.h>

#include "support/odbc.h"
#include "support/wine_paths.h"

namespace vdx::support {

SQLRETURN DriverConnectUtf8(SQLHDBC dbc, const std::string& connectionString) {
  if (UnderWine()) {
    // Wine's odbc32 passes the ANSI call's bytes to unixODBC unchanged, and the Linux driver reads
    // them as UTF-8; its UTF-16 call would go through unixODBC's conversion, which loses them.
    std::string in = connectionString;
    return SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(in.data()), SQL_NTS, nullptr, 0, nullptr,
                            SQL_DRIVER_NOPROMPT);
  }
  std::wstring in = Utf16(connectionString);
  return SQLDriverConnectW(dbc, nullptr, reinterpret_cast<SQLWCHAR*>(in.data()), SQL_NTS, nullptr, 0, nullptr,
                           SQL_DRIVER_NOPROMPT);
}

std::string SqliteDriverPath(const std::string& path) { return ToUnixPath(path); }

}  // namespace vdx::support
