// The Cabrillo reader on any bytes. Besides what every reader keeps (log_checks.h): a QSO line
// gives ten or eleven blank-free fields, CR LF line ends read as LF ones do, and the log written
// again by the Cabrillo writer reads back to the same QSOs.
#include "log_checks.h"
#include "logs/cabrillo_reader.h"
#include "logs/cabrillo_writer.h"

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

  // Written again: the same callsigns, bands, reports and modes, in order. Cabrillo names five
  // modes only; any other mode is written as DG, the field's name for every other digital mode.
  const std::string again = logs::WriteCabrillo({"UT0ZZ", 0, "fuzz"}, r.Qsos);
  const logs::LogRead b = logs::ReadCabrillo(again);
  FUZZ_CHECK(b.Qsos.size() == r.Qsos.size() && b.Skipped.empty(), "written again: %zu QSOs and %zu skips, not %zu",
             b.Qsos.size(), b.Skipped.size(), r.Qsos.size());
  for (size_t i = 0; i < r.Qsos.size(); ++i) {
    const logs::LogQso &x = r.Qsos[i], &y = b.Qsos[i];
    const bool named = x.Mode == "CW" || x.Mode == "SSB" || x.Mode == "RTTY" || x.Mode == "FM" || x.Mode == "DG";
    FUZZ_CHECK(x.CallSign == y.CallSign && x.Band == y.Band && x.ReportReceived == y.ReportReceived &&
                   y.Mode == (named ? x.Mode : "DG"),
               "written again, QSO %zu reads '%s' '%s' '%s' '%s', not '%s' '%s' '%s' '%s'", i, y.CallSign.c_str(),
               y.Band.c_str(), y.Mode.c_str(), y.ReportReceived.c_str(), x.CallSign.c_str(), x.Band.c_str(),
               x.Mode.c_str(), x.ReportReceived.c_str());
  }
  return 0;
}
