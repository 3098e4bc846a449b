/*
 * Points the query at one table, ordered by callsign, and reopens it.
 */
#include "logdb/log_rows.h"

namespace vdx {

void OpenLogTable(TLogQuery& query, std::string_view table) {
  query.Close();
  query.SetSelectAllOrderedBy(Text(table), "CallSign");
  query.Open();
}

}  // namespace vdx
