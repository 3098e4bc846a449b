/*
 * Runs one SELECT over a borrowed ODBC connection and hands out its rows as text. Open builds the
 * statement from the stored names, executes it, binds one buffer per column and fetches the first
 * row; Next refills those same buffers, and FieldView looks into them. The connection and the
 * names must therefore be set before Open. Close frees the statement before the buffers the driver
 * writes into.
 */
#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include "platform/errors.h"
#include "platform/logquery.h"

namespace vdx {

namespace {
constexpr SQLLEN kCellBytes = 256;  // 255 characters and the terminator: the slot's cut

Text DiagText(SQLSMALLINT type, SQLHANDLE h) {
  Text out;
  // ODBC numbers diagnostic records from 1; at most five are joined.
  for (SQLSMALLINT i = 1; i <= 5; ++i) {
    SQLCHAR state[6] = {};
    SQLCHAR msg[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    const SQLRETURN r = SQLGetDiagRec(type, h, i, state, &native, msg, sizeof msg, &len);
    // SQL_SUCCESS_WITH_INFO means the message was cut to fit msg, and the cut text is still used.
    if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO) break;
    if (!out.empty()) out += "; ";
    out += reinterpret_cast<const char*>(msg);
  }
  return out;
}

bool IsPlainIdentifier(std::string_view s) {
  if (s.empty()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}
}  // namespace

Text QuoteIdentifier(std::string_view name, std::string_view q) {
  // ODBC drivers report a blank when they have no quote character. The name then goes in bare, so
  // only letters, '_' and digits after the first place are let through.
  if (q.empty() || q == " ") {
    if (!IsPlainIdentifier(name))
      throw EDatabaseError("LogQuery: the database cannot quote the table name '" + Text(name) + "'");
    return Text(name);
  }
  Text out(q);
  for (size_t i = 0; i < name.size(); ++i) {
    // A quote character inside the name is doubled, so it cannot end the identifier: with q as ",
    // the name a"b becomes "a""b".
    if (name.compare(i, q.size(), q) == 0) {
      out += q;
      out += q;
      i += q.size() - 1;
    } else {
      out += name[i];
    }
  }
  out += q;
  return out;
}

TLogQuery::TLogQuery(TComponent* owner, Text name) : TComponent(owner, std::move(name)) {}

TLogQuery::~TLogQuery() {
  try {
    Close();
  } catch (...) {
  }
}

void TLogQuery::SetSelectAllOrderedBy(Text table, Text orderColumn) {
  // Only stores the names; a statement already open is not changed until the next Open.
  table_ = std::move(table);
  orderColumn_ = std::move(orderColumn);
}

Text TLogQuery::StatementText() const {
  if (connection_ == nullptr) throw EDatabaseError("LogQuery: no connection to the log database");
  SQLCHAR q[8] = {};
  SQLSMALLINT len = 0;
  const SQLRETURN r = SQLGetInfo(static_cast<SQLHDBC>(connection_), SQL_IDENTIFIER_QUOTE_CHAR, q, sizeof q, &len);
  // An invalid handle has no diagnostic records to read, so it gets a message of its own.
  if (r == SQL_INVALID_HANDLE)
    throw EDatabaseError("LogQuery: the connection handle the host passed is not an ODBC connection");
  if (!SQL_SUCCEEDED(r)) RaiseDiag(SQL_HANDLE_DBC, connection_, "LogQuery: ");
  const std::string_view quote(reinterpret_cast<const char*>(q));
  return "SELECT * FROM " + QuoteIdentifier(table_, quote) + " ORDER BY " + QuoteIdentifier(orderColumn_, quote);
}

void TLogQuery::RaiseDiag(short handleType, void* handle, const Text& what) const {
  Text text = DiagText(handleType, handle);
  if (text.empty()) text = "database error";
  throw EDatabaseError(what + text);
}

void TLogQuery::Open() {
  // An earlier statement is dropped first, so if StatementText throws the query is left closed.
  Close();
  const Text sql = StatementText();
  SQLHSTMT stmt = nullptr;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(connection_), &stmt)))
    RaiseDiag(SQL_HANDLE_DBC, connection_, "LogQuery: ");
  // Stored before the execution so that Close can free the handle when a later step fails.
  stmt_ = stmt;
  SQLCHAR* text = reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str()));
  if (!SQL_SUCCEEDED(SQLExecDirect(stmt, text, static_cast<SQLINTEGER>(sql.size())))) {
    // The diagnostics belong to the statement handle and must be read before Close frees it.
    Text diag = DiagText(SQL_HANDLE_STMT, stmt);
    Close();
    throw EDatabaseError("LogQuery: " + (diag.empty() ? Text("cannot open the log table") : diag));
  }
  SQLSMALLINT n = 0;
  SQLNumResultCols(stmt, &n);
  // The vector gets its final size before anything is bound. The driver keeps the addresses of the
  // buffers and indicators and writes there on each fetch, so columns_ must not be resized while
  // the statement is open.
  columns_.resize(static_cast<size_t>(n));
  for (SQLSMALLINT i = 0; i < n; ++i) {
    Column& c = columns_[static_cast<size_t>(i)];
    SQLCHAR name[256] = {};
    SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    SQLDescribeCol(stmt, static_cast<SQLUSMALLINT>(i + 1), name, sizeof name, &nameLen, &type, &size, &digits,
                   &nullable);
    c.name = reinterpret_cast<const char*>(name);
    c.buffer.assign(static_cast<size_t>(kCellBytes), '\0');
    // When two column names are equal ignoring case, the first keeps the entry and FieldIndex
    // returns its position.
    byName_.try_emplace(FoldCaseLocale(c.name), static_cast<size_t>(i));
  }
  for (size_t i = 0; i < columns_.size(); ++i) {
    Column& c = columns_[i];
    // SQL_C_CHAR has the driver convert values to text and cut them to 255 characters and a
    // terminator.
    if (!SQL_SUCCEEDED(SQLBindCol(stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_C_CHAR, c.buffer.data(), kCellBytes,
                                  reinterpret_cast<SQLLEN*>(&c.indicator)))) {
      Text diag = DiagText(SQL_HANDLE_STMT, stmt);
      Close();
      throw EDatabaseError("LogQuery: " + diag);
    }
  }
  // The first row is loaded here, so callers test Eof before they read and call Next after each
  // row.
  Fetch();
}

void TLogQuery::Fetch() {
  const SQLRETURN r = SQLFetch(static_cast<SQLHSTMT>(stmt_));
  if (r == SQL_NO_DATA) {
    eof_ = true;
    return;
  }
  if (!SQL_SUCCEEDED(r)) RaiseDiag(SQL_HANDLE_STMT, stmt_, "LogQuery: ");
  eof_ = false;
}

void TLogQuery::Next() {
  // Does nothing on a closed query or past the last row.
  if (stmt_ == nullptr || eof_) return;
  Fetch();
}

void TLogQuery::Close() {
  if (stmt_ != nullptr) {
    SQLHSTMT stmt = static_cast<SQLHSTMT>(stmt_);
    stmt_ = nullptr;
    // The statement goes before columns_ is cleared, because its bindings point into those
    // buffers.
    SQLFreeStmt(stmt, SQL_CLOSE);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  }
  columns_.clear();
  byName_.clear();
  eof_ = true;
}

int TLogQuery::FieldIndex(std::string_view column) const {
  const auto it = byName_.find(FoldCaseLocale(column));
  if (it == byName_.end()) throw EDatabaseError("LogQuery: Field '" + Text(column) + "' not found");
  return static_cast<int>(it->second);
}

std::string_view TLogQuery::FieldView(int index) const {
  // The index is not checked here; it must come from FieldIndex since the last Open.
  const Column& c = columns_[static_cast<size_t>(index)];
  const SQLLEN ind = static_cast<SQLLEN>(c.indicator);
  if (ind == SQL_NULL_DATA || eof_) return {};
  // For a cut value the indicator holds the full length or SQL_NO_TOTAL, not what the buffer
  // holds: a value of 300 gives 255 characters, one of 12 gives 12.
  size_t n = ind == SQL_NO_TOTAL || ind >= kCellBytes ? static_cast<size_t>(kCellBytes - 1) : static_cast<size_t>(ind);
  return std::string_view(c.buffer.data(), n);
}


}  // namespace vdx
