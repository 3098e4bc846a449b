#pragma once
// The CREATE TABLE statement of a log table that tests, tools and benchmarks fill: the eight
// columns the plug-in reads, with the types a SQLite log has, and the variations callers need.
#include <string>
#include <string_view>

namespace vdx::support {

// A name as an SQL delimited identifier: in double quotes, embedded quotes doubled, so that no
// name can change the statement it is put in.
std::string Delimited(std::string_view name);

struct LogTableLayout {
  // Written as a delimited identifier, embedded quotes doubled.
  std::string name = "Log";
  // The logger's own table has an INTEGER key "QSOId" first and lists CallSign, DigiBand and
  // QSOMode before the other columns; without it: the eight mapped columns alone, in the order
  // the plug-in reads them.
  bool loggerTable = true;
  // Declarations of the columns whose type or collation changes how the log scores
  // ("TEXT COLLATE NOCASE" groups calls that differ in case; INTEGER makes "05" read as 5).
  std::string callSign = "TEXT";
  std::string cqZone = "TEXT";
  bool ifNotExists = false;
};

// One statement, without a terminating ';'.
std::string CreateLogTableSql(const LogTableLayout& layout = {});

}  // namespace vdx::support
