// The ADIF reader on any bytes. Besides what every reader keeps (log_checks.h): a header put in
// front of a log that has none changes none of its QSOs, only their lines; and the QSOs written
// as a Cabrillo log read back with what scores them: callsign (a blank inside a field becomes
// '_'), band, mode (DG for a mode Cabrillo has no name for) and, where the log gives a received
// exchange, the report's oblast code.
#include "log_checks.h"
#include "logs/adif_reader.h"
#include "logs/cabrillo_reader.h"
#include "logs/cabrillo_writer.h"
#include "scoring/oblast_code.h"

using namespace vdx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const logs::LogRead r = logs::ReadAdif(bytes);
  fuzz::CheckLogRead(r, bytes);

  const logs::LogRead c = logs::ReadCabrillo(logs::WriteCabrillo({r.OwnCall, 0, "fuzz"}, r.Qsos));
  FUZZ_CHECK(c.Qsos.size() == r.Qsos.size() && c.Skipped.empty(), "as Cabrillo: %zu QSOs and %zu skips, not %zu",
             c.Qsos.size(), c.Skipped.size(), r.Qsos.size());
  for (size_t i = 0; i < r.Qsos.size(); ++i) {
    const logs::LogQso &x = r.Qsos[i], &y = c.Qsos[i];
    std::string call = x.CallSign;
    for (char& ch : call)
      if (static_cast<unsigned char>(ch) <= 32) ch = '_';
    const bool named = x.Mode == "CW" || x.Mode == "SSB" || x.Mode == "RTTY" || x.Mode == "FM" || x.Mode == "DG";
    // With no received exchange the writer puts '-' in its field, after the whole received report.
    const bool exchange = !TrimControl(x.ExchangeReceived).empty();
    FUZZ_CHECK(y.CallSign == call && y.Band == x.Band && y.Mode == (named ? x.Mode : "DG") &&
                   (!exchange || OblastCodeOfReport(y.ReportReceived) == OblastCodeOfReport(x.ReportReceived)),
               "as Cabrillo, QSO %zu reads '%s' '%s' '%s' '%s', not '%s' '%s' '%s' '%s'", i, y.CallSign.c_str(),
               y.Band.c_str(), y.Mode.c_str(), y.ReportReceived.c_str(), x.CallSign.c_str(), x.Band.c_str(),
               x.Mode.c_str(), x.ReportReceived.c_str());
  }

  // With a byte-order mark the file's start means something of its own; and a file that holds a
  // header end of its own would give up its first records to the header.
  if (bytes.starts_with("\xEF\xBB\xBF") || !bytes.starts_with("<")) return 0;
  const std::string withHeader = "written by hand\n<EOH>\n" + std::string(bytes);
  const logs::LogRead h = logs::ReadAdif(withHeader);
  fuzz::CheckLogRead(h, withHeader);
  fuzz::CheckSameQsos(r, h, 2, "behind a header");
  return 0;
}
