#include "logs/log_record.h"

#include <algorithm>
#include <utility>

namespace vdx::logs {

bool AsTheHostHoldsIt(FileQso& q, Text& why) {
  const std::pair<Text*, const char*> texts[] = {
      {&q.CallSign, "callsign"},
      {&q.Band, "band"},
      {&q.Mode, "mode"},
      {&q.Date, "date"},
      {&q.Time, "time"},
      {&q.RstSent, "sent report"},
      {&q.ExchangeSent, "sent exchange"},
      {&q.RstReceived, "received report"},
      {&q.ExchangeReceived, "received exchange"},
      {&q.ReportReceived, "received report and exchange"},
  };
  for (const auto& [text, name] : texts) {
    if (text->find('\0') != Text::npos) {
      why = std::string("a NUL byte in the ") + name + ", where a database would cut it";
      return false;
    }
    if (text->size() > 255) text->resize(255);
  }
  return true;
}

void KeepWhatTheHostHolds(LogRead& log) {
  std::vector<FileQso> held;
  held.reserve(log.Qsos.size());
  bool skipped = false;
  for (FileQso& q : log.Qsos) {
    Text why;
    if (AsTheHostHoldsIt(q, why)) {
      held.push_back(std::move(q));
    } else {
      log.Skipped.push_back({q.Line, std::move(why)});
      skipped = true;
    }
  }
  log.Qsos = std::move(held);
  std::erase_if(log.StruckQsos, [](FileQso& q) {
    Text why;
    return !AsTheHostHoldsIt(q, why);
  });
  if (skipped)
    std::stable_sort(log.Skipped.begin(), log.Skipped.end(),
                     [](const LogSkip& a, const LogSkip& b) { return a.Line < b.Line; });
}

std::string_view LogRead::HeaderValue(std::string_view tag) const {
  for (auto it = Header.rbegin(); it != Header.rend(); ++it)
    if (it->Tag == tag) return it->Value;
  return {};
}

}  // namespace vdx::logs
