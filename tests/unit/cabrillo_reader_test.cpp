// The Cabrillo reader, and the band and mode texts that both readers give.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "logs/band_mode.h"
#include "logs/cabrillo_reader.h"

namespace vdx::logs {
namespace {

TEST(CabrilloReader, HeaderAndQsoLines) {
  const LogRead r = ReadCabrillo(
      "START-OF-LOG: 3.0\r\n"
      "CONTEST: VONDREL-DX\r\n"
      "callsign: ut0zz\r\n"
      "QSO: 14025 CW 2024-11-02 1200 UT0ZZ 599 001 dl1ab 599 002\r\n"
      "QSO:  7050 PH 2024-11-02 1201 UT0ZZ 59  002 UX1AA 59  UR05 0\r\n"
      "X-QSO: 7051 PH 2024-11-02 1202 UT0ZZ 59 003 UX2AA 59 UR06\r\n"
      "QSO: 21010 RY 2024-11-02 1203 UT0ZZ 599 004 K1AB 599 005\r\n"
      "QSO: 28500 FM 2024-11-02 1204 UT0ZZ 59 005 K2AB 59 006\r\n"
      "QSO: 28100 DG 2024-11-02 1205 UT0ZZ 599 006 K3AB 599 007\r\n"
      "END-OF-LOG:\r\n");
  EXPECT_EQ(r.OwnCall, "UT0ZZ");
  struct Want {
    int line;
    const char *call, *band, *mode, *report;
  } want[] = {
      {4, "DL1AB", "14", "CW", "599 002"}, {5, "UX1AA", "7", "SSB", "59 UR05"}, {7, "K1AB", "21", "RTTY", "599 005"},
      {8, "K2AB", "28", "FM", "59 006"},   {9, "K3AB", "28", "DG", "599 007"},
  };
  ASSERT_EQ(r.Qsos.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(r.Qsos[i].Line, want[i].line);
    EXPECT_EQ(r.Qsos[i].CallSign, want[i].call);
    EXPECT_EQ(r.Qsos[i].Band, want[i].band);
    EXPECT_EQ(r.Qsos[i].Mode, want[i].mode);
    EXPECT_EQ(r.Qsos[i].ReportReceived, want[i].report);
  }
  // The struck-out line, read apart.
  ASSERT_EQ(r.StruckQsos.size(), 1u);
  EXPECT_EQ(r.StruckQsos[0].Line, 6);
  EXPECT_EQ(r.StruckQsos[0].CallSign, "UX2AA");
  EXPECT_EQ(r.StruckQsos[0].ReportReceived, "59 UR06");
  EXPECT_EQ(r.Qsos[0].Date, "2024-11-02");
  EXPECT_EQ(r.Qsos[0].Time, "1200");
  EXPECT_EQ(r.Qsos[0].FrequencyHz, 14025000);
  EXPECT_EQ(r.Qsos[0].ExchangeSent, "001");
  EXPECT_TRUE(r.Skipped.empty());
  EXPECT_TRUE(r.Notes.empty());
}

TEST(CabrilloReader, ExchangesOfAnyNumberOfFields) {
  const std::string head = "QSO: 14025 CW 2024-11-02 1200 UT0ZZ ";
  const struct {
    const char* rest;  // after the own call
    const char *call, *sent, *report;
  } cases[] = {
      {"599 DL1AB 599", "DL1AB", "", "599"},                                       // RST alone both ways
      {"599 001 UR05 UT6AB 599 017 UR07", "UT6AB", "001 UR05", "599 017 UR07"},    // RST, serial, oblast
      {"599 001 UR05 UT6AB 599 017 UR07 1", "UT6AB", "001 UR05", "599 017 UR07"},  // and a transmitter
      {"599 001 UR05 UT6AB 599 UR17", "UT6AB", "001 UR05", "599 UR17"},            // three sent, two received
      {"599 UR05 001 UT6AB 599 UR07 017", "UT6AB", "UR05 001", "599 017 UR07"},    // the oblast put last
      {"599 001 UR05 DL/UT6AB/P 599 002", "DL/UT6AB/P", "001 UR05", "599 002"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rest);
    const LogRead r = ReadCabrillo(head + c.rest + "\n");
    ASSERT_EQ(r.Qsos.size(), 1u);
    EXPECT_TRUE(r.Skipped.empty());
    EXPECT_EQ(r.Qsos[0].CallSign, c.call);
    EXPECT_EQ(r.Qsos[0].RstSent, "599");
    EXPECT_EQ(r.Qsos[0].ExchangeSent, c.sent);
    EXPECT_EQ(r.Qsos[0].ReportReceived, c.report);
  }
}

TEST(CabrilloReader, BadLinesAreSkippedWithTheirLineNumbers) {
  const LogRead r = ReadCabrillo(
      "START-OF-LOG: 3.0\n"
      "QSO: 14025 CW 2024-11-02 1200 UT0ZZ 599 007\n"                    // 7 fields
      "QSO:\n"                                                           // none
      "QSO: 14025 CW 2024-11-02 1200 UT0ZZ 599 001 UR05 599 017 UR07\n"  // no field is a callsign
      "QSO: 14.025.0 CW 2024-11-02 1200 UT0ZZ 599 001 DL1AB 599 002\n"   // no frequency
      "QSO 14025 CW 2024-11-02 1200 UT0ZZ 599 001 DL1AB 599 002\n"       // no tag
      "QSO: 14025 CW 2024-11-02 1200 UT0ZZ 599 001 DL2AB 599 002\n"
      "END-OF-LOG:\n");
  ASSERT_EQ(r.Qsos.size(), 1u);
  EXPECT_EQ(r.Qsos[0].CallSign, "DL2AB");
  EXPECT_EQ(r.Qsos[0].Line, 7);
  struct Want {
    int line;
    const char* part;
  } want[] = {{2, "7 fields, too few"},
              {3, "0 fields, too few"},
              {4, "worked callsign cannot be told among its 6 exchange fields"},
              {5, "no band"}};
  ASSERT_EQ(r.Skipped.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(r.Skipped[i].Line, want[i].line);
    EXPECT_NE(r.Skipped[i].Reason.find(want[i].part), std::string::npos) << r.Skipped[i].Reason;
  }
  ASSERT_EQ(r.Notes.size(), 1u);
  EXPECT_EQ(r.Notes[0].Line, 6);
}

TEST(CabrilloReader, ClaimedScoresAsPeopleWriteThem) {
  const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases = {
      {"12345", 12345},       {" 0 ", 0},
      {"12,345", 12345},      {"1.234.567", 1234567},
      {"12 345", 12345},      {"1'000", 1000},
      {"1,00", std::nullopt}, {"1,2345", std::nullopt},
      {",100", std::nullopt}, {"1,000.5", std::nullopt},
      {"-5", std::nullopt},   {"about 5", std::nullopt},
      {"", std::nullopt},     {"99999999999999999999", std::nullopt},
  };
  for (const auto& [text, score] : cases) EXPECT_EQ(ClaimedScoreOf(text), score) << text;
}

TEST(BandTexts, CabrilloFrequenciesToBandEdges) {
  struct Case {
    const char* field;
    std::optional<std::string> band;
  } cases[] = {
      {"1799", "1.799"},
      {"1800", "1.8"},
      {"2000", "1.8"},
      {"2000.001", "2.000001"},
      {"3500", "3.5"},
      {"3999.9", "3.5"},
      {"5357", "5"},
      {"7000", "7"},
      {"7300", "7"},
      {"7301", "7.301"},
      {"10100", "10"},
      {"10150", "10"},
      {"10151", "10.151"},
      {"14000", "14"},
      {"14350", "14"},
      {"14351", "14.351"},
      {"18068", "18"},
      {"18168", "18"},
      {"21000", "21"},
      {"21450", "21"},
      {"24890", "24"},
      {"24990", "24"},
      {"28000", "28"},
      {"29700", "28"},
      {"29701", "29.701"},
      {"50", "50"},
      {"50125", "50"},
      {"144", "144"},
      {"1.2g", "1296"},
      {"0", std::nullopt},
      {"", std::nullopt},
      {"14 025", std::nullopt},
      {"-14025", std::nullopt},
      {"14,025", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(BandOfCabrilloFrequency(c.field), c.band) << c.field;
}

TEST(BandTexts, AdifBandNamesAndFrequencies) {
  struct Case {
    const char* name;
    std::optional<std::string> band;
  } names[] = {{"160m", "1.8"}, {"80M", "3.5"},  {"40m", "7"},    {"30m", "10"},        {"20m", "14"},
               {"17m", "18"},   {"15m", "21"},   {"12m", "24"},   {"10m", "28"},        {"6m", "50"},
               {"2m", "144"},   {"70cm", "432"}, {" 20m ", "14"}, {"20", std::nullopt}, {"", std::nullopt}};
  for (const Case& c : names) EXPECT_EQ(BandOfAdifName(c.name), c.band) << c.name;
  struct Mhz {
    const char* mhz;
    std::optional<std::string> band;
  } freqs[] = {{"1.8", "1.8"},
               {"14.0255", "14"},
               {"28.0", "28"},
               {"29.7000001", "28"} /* below 1 Hz is cut */,
               {"29.700001", "29.700001"},
               {"144.300", "144"},
               {"0.1365", "0.136"},
               {"15.000", "15"},
               {"abc", std::nullopt},
               {".", std::nullopt}};
  for (const Mhz& c : freqs) EXPECT_EQ(BandOfMhzText(c.mhz), c.band) << c.mhz;
}

TEST(BandTexts, EveryBandTextWritesACabrilloFrequencyThatReadsBackAsIt) {
  for (const char* band : {"1.8", "3.5", "5", "7", "10", "14", "18", "21", "24", "28", "50", "144", "432", "1296",
                           "0.136", "15", "29.701", "2.000001",
                           // kHz that spell a band name above 30 MHz
                           "0.05", "0.144", "0.432"}) {
    EXPECT_EQ(BandOfCabrilloFrequency(CabrilloFrequencyOfBand(band)), std::optional<std::string>(band)) << band;
  }
}

TEST(ModeTexts, CabrilloBothWays) {
  struct Case {
    const char *field, *mode, *back;
  } cases[] = {{"CW", "CW", "CW"}, {"PH", "SSB", "PH"}, {"ry", "RTTY", "RY"}, {"FM", "FM", "FM"}, {"DG", "DG", "DG"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ModeOfCabrillo(c.field), c.mode);
    EXPECT_EQ(CabrilloModeOf(c.mode), c.back);
  }
  EXPECT_EQ(CabrilloModeOf("FT8"), "DG");
}

}  // namespace
}  // namespace vdx::logs

#include <fstream>
#include <iterator>

#include "logs/adif_reader.h"
#include "logs/cabrillo_writer.h"

namespace vdx::logs {
namespace {

// Written as Cabrillo and read back, every QSO keeps callsign, band, mode and report.
TEST(CabrilloWriter, ReadsBackAsTheSameQsos) {
  std::ifstream in(std::string(VDX_SOURCE_DIR) + "/examples/sample-log.adi", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  LogRead adif = ReadAdif(bytes);
  ASSERT_GT(adif.Qsos.size(), 400u);
  // Edge cases beside the sample's QSOs: what a record may lack or carry that Cabrillo has no room for.
  auto add = [&](const char* call, const char* band, const char* mode, const char* rst, const char* exch,
                 const char* khz) {
    FileQso q;
    q.CallSign = call;
    q.Band = band;
    q.Mode = mode;
    q.RstReceived = rst;
    q.ExchangeReceived = exch;
    q.ReportReceived = std::string(rst) + (*rst && *exch ? " " : "") + exch;
    q.FrequencyHz = DecimalToHz(khz, 1000).value_or(0);
    adif.Qsos.push_back(q);
  };
  add("K7AB", "14", "CW", "599", "017 UR07", "14025");  // an exchange of two fields keeps both
  add("K6AB", "21", "SSB", "59 UR09", "", "21200");     // the whole exchange in the RST field: its oblast stays
  add("K1AB", "7", "CW", "599", "UR 05", "14025");      // BAND 40m beside FREQ 14.025: the band wins
  add("K2AB", "144", "FM", "59", "KN28", "");           // a VHF band by its Cabrillo name
  add("K3AB", "15", "CW", "599", "001", "15000");       // a frequency on no band
  add("K5AB", "14", "SSB", "59", "UR07", "14025.5");    // whole kHz where they keep the band
  add("K4AB", "14.3505", "SSB", "59", "", "14350.5");   // decimals kept where whole kHz change the band
  const std::string text = WriteCabrillo({"UT0ZZ", 1234, "vondrel-score 9.9", {}}, adif.Qsos);
  EXPECT_NE(text.find("\r\nCLAIMED-SCORE: 1234\r\nCREATED-BY: vondrel-score 9.9\r\n"), std::string::npos);
  const LogRead back = ReadCabrillo(text);
  EXPECT_EQ(back.OwnCall, "UT0ZZ");
  EXPECT_TRUE(back.Skipped.empty());
  ASSERT_EQ(back.Qsos.size(), adif.Qsos.size());
  for (size_t i = 0; i < back.Qsos.size(); ++i) {
    SCOPED_TRACE(adif.Qsos[i].CallSign);
    EXPECT_EQ(back.Qsos[i].CallSign, adif.Qsos[i].CallSign);
    EXPECT_EQ(back.Qsos[i].Band, adif.Qsos[i].Band);
    EXPECT_EQ(back.Qsos[i].Mode, adif.Qsos[i].Mode);
    if (i < back.Qsos.size() - 5) {
      EXPECT_EQ(back.Qsos[i].ReportReceived, adif.Qsos[i].ReportReceived);
    }
  }
  const size_t n = back.Qsos.size();
  EXPECT_EQ(back.Qsos[n - 5].ReportReceived, "599 UR 05");  // two fields, still no oblast code
  EXPECT_EQ(back.Qsos[n - 4].FrequencyHz, 0);               // "144", a band's name, is no frequency
  EXPECT_EQ(back.Qsos[n - 2].FrequencyHz, 14025000);
  EXPECT_EQ(back.Qsos[n - 1].ReportReceived, "59 -");
  EXPECT_EQ(back.Qsos[n - 1].FrequencyHz, 14350500);
}

}  // namespace
}  // namespace vdx::logs
