// The Cabrillo reader on any bytes. Besides what every reader keeps (log_checks.h): a QSO line
// gives ten or eleven blank-free fields, and CR LF line ends read as LF ones do.
#include "log_checks.h"
#include "logs/cabrillo_reader.h"

using namespace vdx;

namespace {
bool BlankFree(const std::string& s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) <= 32) return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const logs::LogRead r = logs::ReadCabrillo(bytes);
  fuzz::CheckLogRead(r, bytes);
  for (const logs::LogQso& q : r.Qsos)
    FUZZ_CHECK(BlankFree(q.CallSign) && BlankFree(q.Band) && BlankFree(q.RstReceived) &&
                   BlankFree(q.ExchangeReceived) && q.ReportReceived == q.RstReceived + " " + q.ExchangeReceived,
               "QSO on line %d: fields '%s' '%s' '%s'", q.Line, q.CallSign.c_str(), q.RstReceived.c_str(),
               q.ExchangeReceived.c_str());

  std::string crlf;
  for (const char c : bytes) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const logs::LogRead w = logs::ReadCabrillo(crlf);
  fuzz::CheckSameQsos(r, w, 0, "with CR LF");
  return 0;
}
