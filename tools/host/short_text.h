#pragma once
// The texts of the records' Pascal short strings, read and written as a host does.
#include <cstring>
#include <string>
#include <string_view>

#include "host/log_columns.h"
#include "vondrel_plugin.h"

namespace vdx::host {

inline std::string ShortText(const TShortString& s) { return std::string(s.Chars, s.Length); }

// A text longer than 255 bytes is cut there, as a Pascal assignment cuts it.
inline void SetShortText(TShortString& s, std::string_view text) {
  s.Length = static_cast<unsigned char>(text.size() > 255 ? 255 : text.size());
  std::memcpy(s.Chars, text.data(), s.Length);
}

// The slot of the record that holds a column of the log table.
inline TShortString& RecordSlot(TContestData& record, LogColumn column) {
  switch (column) {
    case LogColumn::ReportReceived: return record.ReportReceived;
    case LogColumn::DxccPrefix: return record.DxccPrefix;
    case LogColumn::MainPrefix: return record.MainPrefix;
    case LogColumn::CallSign: return record.CallSign;
    case LogColumn::Band: return record.Band;
    case LogColumn::Mode: return record.Mode;
    case LogColumn::Continent: return record.Continent;
    case LogColumn::CqZone: break;
  }
  return record.CqZone;
}

}  // namespace vdx::host
