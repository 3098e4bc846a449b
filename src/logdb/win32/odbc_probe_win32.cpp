// Windows' driver manager tells a wild handle from its own and answers SQL_INVALID_HANDLE.
#include "logdb/odbc.h"

namespace vdx::odbc {

bool HandleReadable(SQLHANDLE handle) { return handle != nullptr; }

}  // namespace vdx::odbc
