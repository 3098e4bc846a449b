#pragma once
// The log query: a forward-only read of the host's log table over the ODBC connection handle
// the host lends us. The connection is borrowed: it is never freed or disconnected here.
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/component.h"

namespace vdx {

class TLogQuery : public TComponent {
 public:
  TLogQuery(TComponent* owner, Text name);
  ~TLogQuery() override;

  void SetConnection(void* hdbc) { connection_ = hdbc; }
  void* Connection() const { return connection_; }

  // The statement: every column of the table, ascending by one column. Both names go in as
  // delimited identifiers in the driver's quote character, so no name changes what it does.
  void SetSelectAllOrderedBy(Text table, Text orderColumn);
  // The statement text for the current connection (raises when the table name cannot be quoted).
  Text StatementText() const;

  void Open();
  void Close();
  bool Active() const { return stmt_ != nullptr; }
  bool Eof() const { return eof_; }
  void Next();
  // The position of a column found by name ignoring case. Raises "LogQuery: Field 'X' not found".
  int FieldIndex(std::string_view column) const;
  // The current row's value of that column as text (NULL: empty, longer values cut after 255
  // characters); valid until the next row.
  std::string_view FieldView(int index) const;

 private:
  struct Column {
    Text name;
    std::vector<char> buffer;
    long long indicator = 0;
  };
  void Fetch();
  [[noreturn]] void RaiseDiag(short handleType, void* handle, const Text& what) const;

  void* connection_ = nullptr;
  void* stmt_ = nullptr;
  bool eof_ = true;
  Text table_, orderColumn_;
  std::vector<Column> columns_;
  std::unordered_map<Text, size_t> byName_;
};

// Quotes an identifier for a driver whose quote character is q (blank or empty: none).
Text QuoteIdentifier(std::string_view name, std::string_view q);

}  // namespace vdx
