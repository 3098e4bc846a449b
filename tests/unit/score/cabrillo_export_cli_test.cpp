// vondrel-score --cabrillo: the file written reads back with its claimed score, its header from
// the header file and the QSOs, the sent exchange, and the file on stdout.
#ifdef VDX_SCORE_BIN
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "score_fixture.h"
#include "vondrel_version.h"

namespace vdx::scoretest {
namespace {

class CabrilloExportCli : public ScoreFixture {};

TEST_F(CabrilloExportCli, CabrilloRoundTripGivesTheSameScore) {
  const std::string sample = VDX_SOURCE_DIR "/examples/sample-log.adi";
  const std::string out = dir.File("sample.log");
  const Outcome first = Run({sample, "--json", "--cabrillo", out});
  ASSERT_EQ(first.status, 2) << first.err;
  const Json a = JsonReader::Parse(first.out);
  const std::string cabrillo = ReadWhole(out);
  EXPECT_EQ(cabrillo.rfind(
                "START-OF-LOG: 3.0\r\nCONTEST: VONDREL-DX\r\nCALLSIGN: UT0ZZ\r\nCLAIMED-SCORE: " + a["score"].text +
                    "\r\nCREATED-BY: vondrel-score " VDX_VERSION
                    "\r\nCATEGORY-BAND: ALL\r\nCATEGORY-MODE: MIXED\r\nSOAPBOX: 3 QSOs of the log not in "
                    "this file: 3 records the log's reader could not use\r\nQSO: ",
                0),
            0u)
      << cabrillo.substr(0, 200);
  const Json b = RunJson({out, "--json"});
  EXPECT_EQ(b["score_line"].text, a["score_line"].text);
  for (size_t row = 0; row < 7; ++row)
    EXPECT_EQ(b["rows"].items.at(row)["cells"].StringItems(), a["rows"].items.at(row)["cells"].StringItems());
  EXPECT_EQ(b["duplicates"].text, a["duplicates"].text);
  EXPECT_EQ(b["skipped"].text, "0");
  EXPECT_EQ(std::stoll(b["records"].text), std::stoll(a["records"].text) - std::stoll(a["skipped"].text));
}

// A log as WSJT-X writes it (own station DL1ZZZ): UT6AB and K1ABC worked in FT8 and in FT4 (the
// latter as MFSK with SUBMODE FT4) on 20 m, UR5XYZ in SSB and in AM on 40 m, and a record
// without a date. Cabrillo writes FT8 and FT4 both DG and AM as PH, so three QSOs that count in
// the log are duplicates in the file; the undated one is not in the file at all.
TEST_F(CabrilloExportCli, ClaimedScoreIsTheScoreOfTheQsoLinesWritten) {
  const std::string log = VDX_SOURCE_DIR "/tests/data/wsjtx-like.adi", out = dir.File("w.log");
  const Outcome o = Run({log, "--cabrillo", out, "--qsos", dir.File("q.csv")});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("Score: 58*(0+6)=348"), std::string::npos) << o.out;
  EXPECT_NE(ReadWhole(dir.File("q.csv")).find("\n4,UT6AB,14,FT4,UR,EU,,10,no,no\n"), std::string::npos)
      << "FT4 under MFSK is FT4, no dupe of the FT8 QSO";
  const std::string cabrillo = ReadWhole(out);
  EXPECT_TRUE(Has(HeaderLines(cabrillo), "CLAIMED-SCORE: 155")) << cabrillo;
  EXPECT_NE(cabrillo.find("QSO: 7195  PH 2024-11-02 1315 DL1ZZZ"), std::string::npos) << "AM is phone";
  EXPECT_EQ(cabrillo.find("0000-00-00"), std::string::npos);
  EXPECT_EQ(cabrillo.find("OK1ABC"), std::string::npos);
  EXPECT_NE(Run({out}).out.find("Score: 31*(0+5)=155"), std::string::npos) << "the file reads back as claimed";
  const Strings err = o.ErrLines();
  for (const char* named : {"line 4: UT6AB on 14 FT4 (DG in Cabrillo): 10 points in the log, a duplicate as written",
                            "line 7: K1ABC on 14 FT4 (DG in Cabrillo): 5 points in the log, a duplicate as written",
                            "line 9: UR5XYZ on 7 AM (PH in Cabrillo): 10 points in the log, a duplicate as written"})
    EXPECT_TRUE(Has(err, std::string("vondrel-score: otherwise in the Cabrillo file: ") + named)) << named << o.err;
  EXPECT_TRUE(Has(err, "vondrel-score: not in the Cabrillo file: line 11: OK1ABC (no date)")) << o.err;
  EXPECT_TRUE(Has(err,
                  "vondrel-score: warning: 8 QSOs with no sent exchange, written '-' (--sent-exchange TEXT "
                  "gives it) (first: line 3: UT6AB)"))
      << o.err;
  EXPECT_EQ(Run({log, "--cabrillo", out, "--strict"}).status, 2);
}

TEST_F(CabrilloExportCli, CabrilloHeaderFromTheHeaderFileAndTheQsos) {
  const std::string header = Write("header.txt",
                                   "CATEGORY-OPERATOR: SINGLE-OP\n"
                                   "category-power: LOW\r\n"
                                   "CALLSIGN: XX9XX\n"
                                   "CLAIMED-SCORE: 1\n"
                                   "\n"
                                   "NAME: Ivan Petrenko\n"
                                   "SOAPBOX: first line\n"
                                   "SOAPBOX: second line\n");
  const std::string log = Write("small.log", kSmallCabrillo), out = dir.File("s.log");
  const Outcome o = Run({log, "--cabrillo", out, "--header", header});
  const Strings lines = HeaderLines(ReadWhole(out));
  const Strings want = {"START-OF-LOG: 3.0",
                        "CONTEST: VONDREL-DX",
                        "CALLSIGN: UT0ZZ",
                        "CLAIMED-SCORE: 140",
                        "CREATED-BY: vondrel-score " VDX_VERSION,
                        "CATEGORY-OPERATOR: SINGLE-OP",
                        "CATEGORY-POWER: LOW",
                        "NAME: Ivan Petrenko",
                        "SOAPBOX: first line",
                        "SOAPBOX: second line",
                        "CATEGORY-BAND: ALL",
                        "CATEGORY-MODE: MIXED",
                        "SOAPBOX: 1 QSO of the log not in this file: 1 record the log's reader could not use"};
  EXPECT_EQ(lines, want);
  EXPECT_TRUE(Has(o.ErrLines(),
                  "vondrel-score: warning: the Cabrillo header has no CATEGORY-ASSISTED, "
                  "CATEGORY-TRANSMITTER, which contest robots ask for (--header FILE gives them) (" +
                      header + ")"))
      << o.err;

  // The categories the QSOs tell, where the header file gives none; a band the file names stands.
  const struct {
    const char* records;
    const char *band, *mode;
  } cases[] = {
      {"<CALL:5>UX1AA<BAND:3>20m<MODE:2>CW<EOR><CALL:5>UX2AA<BAND:3>20m<MODE:2>CW<EOR>", "20M", "CW"},
      {"<CALL:5>UX1AA<BAND:3>20m<MODE:3>SSB<EOR><CALL:5>UX2AA<BAND:3>20m<MODE:2>AM<EOR>", "20M", "SSB"},
      {"<CALL:5>UX1AA<BAND:4>160m<MODE:4>RTTY<EOR>", "160M", "RTTY"},
      {"<CALL:5>UX1AA<BAND:3>30m<MODE:3>FT8<EOR>", "ALL", "DIGI"},
      {"<CALL:5>UX1AA<BAND:3>20m<MODE:2>CW<EOR><CALL:5>UX2AA<BAND:3>40m<MODE:3>FT8<EOR>", "ALL", "MIXED"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.records);
    std::string adif;
    for (std::string_view rest = c.records; !rest.empty();) {  // each record dated
      const size_t eor = rest.find("<EOR>");
      adif += std::string(rest.substr(0, eor)) + "<QSO_DATE:8>20241102<TIME_ON:4>1200<EOR>";
      rest.remove_prefix(eor + 5);
    }
    const Strings h =
        HeaderLines(Run({Write("c.adi", adif), "--own-call", "UT0ZZ", "--cabrillo", "-", "--header", header}).out);
    EXPECT_TRUE(Has(h, std::string("CATEGORY-BAND: ") + c.band));
    EXPECT_TRUE(Has(h, std::string("CATEGORY-MODE: ") + c.mode));
  }
  const std::string fixed = Write("fixed.txt", "CATEGORY-BAND: 40M\ncategory-mode: cw\n");
  const Strings h = HeaderLines(Run({log, "--cabrillo", "-", "--header", fixed}).out);
  EXPECT_TRUE(Has(h, "CATEGORY-BAND: 40M"));
  EXPECT_TRUE(Has(h, "CATEGORY-MODE: cw"));
  EXPECT_EQ(std::count_if(h.begin(), h.end(), [](const std::string& l) { return l.rfind("CATEGORY-", 0) == 0; }), 2);
}

TEST_F(CabrilloExportCli, CabrilloSentExchangeAndStdout) {
  const std::string log = Write("sent.adi",
                                "<CALL:5>UX1AA<BAND:3>20m<MODE:2>CW<QSO_DATE:8>20241102<TIME_ON:4>1200<EOR>"
                                "<CALL:5>UX2AA<BAND:3>20m<MODE:2>CW<STX_STRING:8>017 UR07<QSO_DATE:8>20241102"
                                "<TIME_ON:4>1201<SRX_STRING:8>005 UR05<EOR>"
                                "<CALL:5>UX3AA<BAND:3>20m<MODE:2>CW<QSO_DATE:8>20241102<TIME_ON:4>1202<EOR>");
  const struct {
    Strings more;
    const char *first, *second, *third;  // each QSO line from the callsign's column on back to the time
  } cases[] = {
      {{},
       "UT0ZZ         599 -      UX1AA",
       "599 017 UR07 UX2AA         599 005 UR05",
       "UT0ZZ         599 -      UX3AA"},
      {{"--sent-exchange", "#"}, "599 001    UX1AA", "599 017 UR07 UX2AA", "599 003    UX3AA"},
      {{"--sent-exchange", "UR07"}, "599 UR07   UX1AA", "599 017 UR07 UX2AA", "599 UR07   UX3AA"},
      {{"--sent-exchange", "# UR07"}, "599 001 UR07 UX1AA", "599 017 UR07 UX2AA", "599 003 UR07 UX3AA"},
  };
  for (const auto& c : cases) {
    Strings args = {log, "--own-call", "UT0ZZ", "--cabrillo", "-"};
    args.insert(args.end(), c.more.begin(), c.more.end());
    SCOPED_TRACE(args.back());
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, 0) << o.err;
    for (const char* part : {c.first, c.second, c.third}) EXPECT_NE(o.out.find(part), std::string::npos) << part;
    EXPECT_EQ(o.out.rfind("START-OF-LOG: 3.0\r\n", 0), 0u) << "the Cabrillo file on stdout";
    EXPECT_NE(o.err.find("Score: 3*(1+1)=6"), std::string::npos) << "the grid on stderr";
    EXPECT_EQ(o.err.find("no sent exchange") != std::string::npos, c.more.empty()) << o.err;
  }
  const struct {
    Strings args;
    const char* message;
  } bad[] = {
      {{log, "--cabrillo", "-", "--qsos", "-"}, "only one of --cabrillo and --qsos can go to stdout"},
      {{log, "--header", log}, "--header goes with --cabrillo"},
      {{log, "--cabrillo", "-"}, "a Cabrillo log needs the own callsign: give --own-call CALL, or CALLSIGN:"},
      {{log, "--cabrillo", "-", "--header", Write("bad.txt", "CATEGORY-POWER LOW\n")},
       "bad.txt line 1: no Cabrillo header line (TAG: value): CATEGORY-POWER LOW"},
      {{log, "--cabrillo", "-", "--header", dir.File("none.txt")}, "none.txt: no such file"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.message);
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
  // The header file's CALLSIGN: serves where the log names no own station.
  const Outcome named = Run({log, "--cabrillo", "-", "--header", Write("call.txt", "CALLSIGN: ut0zz\n")});
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_TRUE(Has(HeaderLines(named.out), "CALLSIGN: UT0ZZ"));
}

}  // namespace
}  // namespace vdx::scoretest
#endif
