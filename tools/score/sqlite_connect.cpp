#include "sqlite_connect.h"

#include <filesystem>
#include <iterator>

#include "base/paths.h"
#include "failure.h"
#include "logs/file_bytes.h"
#include "support/wine_paths.h"

namespace vdx::score {

std::unique_ptr<odbc::Connection> ConnectSqlite(const std::string& path, bool mayCreate, int lockWaitMs) {
  std::error_code ec;
  const auto status = std::filesystem::status(Utf8Path(path), ec);
  if (!mayCreate && !std::filesystem::exists(status)) throw Failure(path + ": no such file");
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw Failure(path + ": not a regular file");
  // The driver splits its connection string at ';' and takes no quoting.
  if (path.find(';') != std::string::npos) throw Failure(path + ": a path with ';' cannot be passed to the driver");
  // Registered as "SQLite3" with unixODBC (Debian, and Wine, whose odbc32 hands over to unixODBC)
  // and as "SQLite3 ODBC Driver" by its Windows installer.
  const char* const drivers[] = {"SQLite3", "SQLite3 ODBC Driver"};
  for (size_t i = 0;; ++i) {
    try {
      return std::make_unique<odbc::Connection>(
          odbc::SqliteConnectionString(support::SqliteDriverPath(path), mayCreate, lockWaitMs, drivers[i]));
    } catch (const EDatabaseError& f) {
      // IM002: no such driver
      if (f.SqlState() != "IM002" || i + 1 == std::size(drivers))
        throw EDatabaseError(std::string("ODBC: cannot connect: ") + f.what(), f.SqlState());
    }
  }
}

}  // namespace vdx::score
