/*
 * Runs one ordered SELECT over a borrowed connection and steps through its rows. Open checks the
 * handle, asks for the quote character, settles the real table and column names, executes the
 * statement and binds a text buffer to each column. From then on a fetch overwrites those same
 * buffers, which is why a view from FieldView lasts only until Next, Close or another Open. The
 * statement and its buffers live together in Result, so dropping that one object ends the read and
 * leaves the connection open.
 */
#include "logdb/logquery.h"

#include <unordered_map>
#include <vector>

#include "base/errors.h"
#include "logdb/lock_wait.h"
#include "logdb/log_names.h"
#include "logdb/odbc.h"

namespace vdx {

namespace {
constexpr SQLLEN kCellBytes = 256;  // 255 characters and the terminator: the slot's cut

// Accepts ASCII letters, "_" and, after the first character, digits: "Log_2" passes, "2Log" and
// "my log" do not.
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

// The open statement and its bound cells.
struct TLogQuery::Result {
  struct Column {
    Text name;
    std::vector<char> buffer;
    SQLLEN indicator = 0;
  };
  // Takes over the handle: it is freed here and nowhere else, hence no copies.
  explicit Result(SQLHSTMT s) : stmt(s) {}
  ~Result() {
    SQLFreeStmt(stmt, SQL_CLOSE);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;

  SQLHSTMT stmt;
  std::vector<Column> columns;
  std::unordered_map<Text, size_t> byName;  // folded name -> position of its first column
};

Text QuoteIdentifier(std::string_view name, std::string_view q) {
  // ODBC reports a blank when the driver has no identifier quoting. The name then enters the
  // statement bare, so only a plain one is let through.
  if (q.empty() || q == " ") {
    if (!IsPlainIdentifier(name))
      throw EDatabaseError("LogQuery: the database cannot quote the table name '" + Text(name) + "'");
    return Text(name);
  }
  Text out(q);
  for (size_t i = 0; i < name.size(); ++i) {
    // A quote character inside the name is doubled so that it cannot end the identifier: with q as
    // a double quote, a"b becomes "a""b". The index skips the rest of q, as q may be longer than
    // one byte.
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

TLogQuery::~TLogQuery() = default;

void TLogQuery::SetSelectAllOrderedBy(Text table, Text orderColumn) {
  table_ = std::move(table);
  orderColumn_ = std::move(orderColumn);
}

bool TLogQuery::Active() const { return result_ != nullptr; }

void TLogQuery::Open() {
  Close();
  if (connection_ == nullptr) throw EDatabaseError("LogQuery: no connection to the log database");
  const SQLHDBC dbc = static_cast<SQLHDBC>(connection_);
  constexpr const char* kNotAConnection = "LogQuery: the connection handle the host passed is not an ODBC connection";
  // Comes before SQLGetInfo, the first ODBC call to use the handle.
  if (!odbc::HandleReadable(dbc)) throw EDatabaseError(kNotAConnection);
  SQLCHAR q[8] = {};
  SQLSMALLINT len = 0;
  const SQLRETURN r = SQLGetInfo(dbc, SQL_IDENTIFIER_QUOTE_CHAR, q, sizeof q, &len);
  if (r == SQL_INVALID_HANDLE) throw EDatabaseError(kNotAConnection);
  if (!SQL_SUCCEEDED(r)) odbc::RaiseDiag(SQL_HANDLE_DBC, dbc);
  const std::string_view quote(reinterpret_cast<const char*>(q));

  // Lives until Open returns or throws, so the name lookups, the statement and the first fetch all
  // fall under the bound; its destructor then puts back what it changed on the session.
  const odbc::LockWait wait(dbc, waitSeconds_, connectionBounds_);
  const Text table = QuoteIdentifier(odbc::CatalogTableName(dbc, table_, wait), quote);
  // Needs the table already quoted, because it runs a SELECT on it to learn the column names.
  const Text order = QuoteIdentifier(odbc::ResultColumnName(dbc, table, orderColumn_, wait), quote);
  statement_ = "SELECT * FROM " + table + " ORDER BY " + order;

  odbc::Statement stmt(dbc);
  wait.Apply(stmt.Handle());
  stmt.Exec(statement_);
  // From here Result frees the handle, also when a bind below raises.
  auto result = std::make_unique<Result>(stmt.Release());
  SQLSMALLINT n = 0;
  SQLNumResultCols(result->stmt, &n);
  // Sized once before binding: the driver keeps pointers to each buffer and indicator, and a later
  // growth of the vector would move the indicators away from under it.
  result->columns.resize(static_cast<size_t>(n));
  for (SQLSMALLINT i = 0; i < n; ++i) {
    Result::Column& c = result->columns[static_cast<size_t>(i)];
    SQLCHAR name[256] = {};
    SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    SQLDescribeCol(result->stmt, static_cast<SQLUSMALLINT>(i + 1), name, sizeof name, &nameLen, &type, &size, &digits,
                   &nullable);
    c.name = reinterpret_cast<const char*>(name);
    c.buffer.assign(static_cast<size_t>(kCellBytes), '\0');
    // When two columns fold to the same name, the leftmost keeps it.
    result->byName.try_emplace(FoldCaseLocale(c.name), static_cast<size_t>(i));
    if (!SQL_SUCCEEDED(SQLBindCol(result->stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_C_CHAR, c.buffer.data(),
                                  kCellBytes, &c.indicator)))
      odbc::RaiseDiag(SQL_HANDLE_STMT, result->stmt);
  }
  result_ = std::move(result);
  // Close left eof_ true, so if this fetch raises, the query stands at its end and FieldView gives
  // empty texts.
  Fetch();
}

void TLogQuery::Fetch() {
  const SQLRETURN r = SQLFetch(result_->stmt);
  if (r == SQL_NO_DATA) {
    eof_ = true;
    return;
  }
  if (!SQL_SUCCEEDED(r)) odbc::RaiseDiag(SQL_HANDLE_STMT, result_->stmt);
  eof_ = false;
}

void TLogQuery::Next() {
  if (result_ == nullptr || eof_) return;
  Fetch();
}

void TLogQuery::Close() {
  result_.reset();
  eof_ = true;
}

int TLogQuery::FieldIndex(std::string_view column) const {
  if (result_ != nullptr) {
    const auto it = result_->byName.find(FoldCaseLocale(column));
    if (it != result_->byName.end()) return static_cast<int>(it->second);
  }
  throw EDatabaseError("LogQuery: Field '" + Text(column) + "' not found");
}

std::string_view TLogQuery::FieldView(int index) const {
  if (result_ == nullptr || eof_) return {};
  const Result::Column& c = result_->columns[static_cast<size_t>(index)];
  if (c.indicator == SQL_NULL_DATA) return {};
  // The indicator holds the value's full length, not what fitted: for 300 characters it says 300,
  // and 255 are returned. SQL_NO_TOTAL means the driver knows only that the value was cut.
  const size_t n = c.indicator == SQL_NO_TOTAL || c.indicator >= kCellBytes ? static_cast<size_t>(kCellBytes - 1)
                                                                            : static_cast<size_t>(c.indicator);
  return std::string_view(c.buffer.data(), n);
}

}  // namespace vdx
