// The ADIF reader on any bytes. Besides what every reader keeps (log_checks.h): a header put in
// front of a log that has none changes none of its QSOs, only their lines; and the QSOs written
// as a Cabrillo log read back with what scores them (log_checks.h), the oblast code that of the
// last received field that holds one.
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

  // Read back, the oblast is that of the last received field holding one, as a Cabrillo
  // reader takes it.
  const logs::LogRead c = logs::ReadCabrillo(logs::WriteCabrillo({r.OwnCall, 0, "fuzz", {}}, r.Qsos));
  fuzz::CheckCabrilloReadBack(
      r.Qsos, c,
      [](const logs::FileQso& x, const logs::FileQso& y) {
        std::optional<Text> oblast;
        for (const std::string& w : fuzz::Words(x.RstReceived + " " + x.ExchangeReceived))
          if (auto code = OblastCodeOfReport(w)) oblast = code;
        return OblastCodeOfReport(y.ReportReceived) == oblast;
      },
      "as Cabrillo");

  // With a byte-order mark the file's start means something of its own; and a file that holds a
  // header end of its own would give up its first records to the header.
  if (bytes.starts_with("\xEF\xBB\xBF") || !bytes.starts_with("<")) return 0;
  const std::string withHeader = "written by hand\n<EOH>\n" + std::string(bytes);
  const logs::LogRead h = logs::ReadAdif(withHeader);
  fuzz::CheckLogRead(h, withHeader);
  fuzz::CheckSameQsos(r, h, 2, "behind a header");
  return 0;
}
