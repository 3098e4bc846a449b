// Without Windows the driver manager takes the connection string's bytes, UTF-8, as they are.
#include "logdb/odbc_connect.h"

namespace vdx::odbc {

SQLRETURN DriverConnect(SQLHDBC dbc, const Text& connectionString, Chars /*chars*/) {
  return SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(connectionString.c_str())),
                          static_cast<SQLSMALLINT>(connectionString.size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
}

}  // namespace vdx::odbc
