#pragma once
// The record the child host processes of the unit tests pass: a UR station working UT1ZZ on
// 14 MHz CW with an oblast in the report, over the log table "Log" of the given connection.
#include <sql.h>

#include "host/records.h"

namespace vdx::test {

inline TContestData ChildHostRecord(SQLHDBC dbc) {
  TContestData data{};
  data.Connection = dbc;
  data.TableName.Set("Log");
  data.OwnDxccPrefix.Set("UR");
  data.OwnContinent.Set("EU");
  data.CallSign.Set("UT1ZZ");
  data.Band.Set("14");
  data.Mode.Set("CW");
  data.DxccPrefix.Set("UR");
  data.Continent.Set("EU");
  data.ReportReceived.Set("599 UR05");
  return data;
}

}  // namespace vdx::test
