// The Cabrillo reader on any bytes. Besides what every reader keeps (log_checks.h): a QSO's
// callsign, band and RST are blank-free and its report holds the words of its received fields,
// CR LF and lone CR line ends read as LF ones do, and the log written again by the Cabrillo writer reads back
// to the same QSOs.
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
  for (const logs::FileQso& q : r.Qsos)
    FUZZ_CHECK(BlankFree(q.CallSign) && BlankFree(q.Band) && BlankFree(q.RstReceived) &&
                   fuzz::ReportWords(q.ReportReceived) == fuzz::ReportWords(q.RstReceived + " " + q.ExchangeReceived),
               "QSO on line %d: fields '%s' '%s' '%s'", q.Line, q.CallSign.c_str(), q.RstReceived.c_str(),
               q.ExchangeReceived.c_str());

  // The same lines with every line end as CR LF, and as a lone CR.
  std::string crlf, cr;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const bool lf = bytes[i] == '\n', crBeforeLf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
    crlf += lf && (i == 0 || bytes[i - 1] != '\r') ? std::string("\r\n") : std::string(1, bytes[i]);
    if (!crBeforeLf) cr += lf ? '\r' : bytes[i];
  }
  fuzz::CheckSameQsos(r, logs::ReadCabrillo(crlf), 0, "with CR LF");
  fuzz::CheckSameQsos(r, logs::ReadCabrillo(cr), 0, "with CR");

  // Written again: the same callsigns, bands, report words and modes (log_checks.h).
  const logs::LogRead b = logs::ReadCabrillo(logs::WriteCabrillo({"UT0ZZ", 0, "fuzz", {}}, r.Qsos));
  fuzz::CheckCabrilloReadBack(
      r.Qsos, b,
      [](const logs::FileQso& x, const logs::FileQso& y) {
        return fuzz::ReportWords(x.ReportReceived) == fuzz::ReportWords(y.ReportReceived);
      },
      "written again");
  return 0;
}
