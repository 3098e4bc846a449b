#include "logs/log_record.h"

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

}  // namespace vdx::logs
