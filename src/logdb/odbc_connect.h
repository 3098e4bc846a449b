#pragma once
// How a connection string reaches the driver manager; the backends differ on Windows.
#include "logdb/odbc.h"

namespace vdx::odbc {

// Ansi: the bytes as they are, through the ANSI call (a string built of what the driver reported
// through that call). Utf8: UTF-8 text, which on Windows goes through the UTF-16 call.
enum class Chars { Ansi, Utf8 };

SQLRETURN DriverConnect(SQLHDBC dbc, const Text& connectionString, Chars chars);

}  // namespace vdx::odbc
