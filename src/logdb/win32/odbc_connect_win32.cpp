#include <windows.h>
// (after windows.h, which they need)
#include <sqlucode.h>

#include <string>

#include "logdb/odbc_connect.h"

namespace vdx::odbc {

namespace {

// Wine's odbc32 passes the ANSI call's bytes to unixODBC unchanged, and the Linux driver reads
// them as UTF-8; its UTF-16 call would go through unixODBC's conversion, which loses them.
// (Wine's kernel32 exports its own path functions; Windows' has none.)
bool UnderWine() {
  const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  return kernel32 != nullptr && GetProcAddress(kernel32, "wine_get_unix_file_name") != nullptr;
}

std::wstring Utf16(const Text& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

SQLRETURN Ansi(SQLHDBC dbc, const Text& connectionString) {
  return SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(connectionString.c_str())),
                          static_cast<SQLSMALLINT>(connectionString.size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
}

}  // namespace

SQLRETURN DriverConnect(SQLHDBC dbc, const Text& connectionString, Chars chars) {
  if (chars == Chars::Ansi || UnderWine()) return Ansi(dbc, connectionString);
  // The ANSI call reads the text in the ANSI code page, which cannot hold every file name.
  std::wstring in = Utf16(connectionString);
  return SQLDriverConnectW(dbc, nullptr, reinterpret_cast<SQLWCHAR*>(in.data()), static_cast<SQLSMALLINT>(in.size()),
                           nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
}

}  // namespace vdx::odbc
