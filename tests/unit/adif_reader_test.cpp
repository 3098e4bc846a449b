// The ADIF reader on whole files given as bytes: fields, header, bad records and their lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "logs/adif_reader.h"

namespace vdx::logs {
namespace {

struct Qso {
  int line;
  std::string call, band, mode, report;
};
struct Skip {
  int line;
  std::string reasonPart;  // a piece of the reason
};
struct AdifCase {
  const char* what;
  std::string bytes;
  std::vector<Qso> qsos;
  std::vector<Skip> skips;
  std::vector<std::string> notes;  // kinds
};

void Check(const AdifCase& c) {
  SCOPED_TRACE(c.what);
  const LogRead r = ReadAdif(c.bytes);
  ASSERT_EQ(r.Qsos.size(), c.qsos.size());
  for (size_t i = 0; i < c.qsos.size(); ++i) {
    SCOPED_TRACE("QSO " + std::to_string(i));
    EXPECT_EQ(r.Qsos[i].Line, c.qsos[i].line);
    EXPECT_EQ(r.Qsos[i].CallSign, c.qsos[i].call);
    EXPECT_EQ(r.Qsos[i].Band, c.qsos[i].band);
    EXPECT_EQ(r.Qsos[i].Mode, c.qsos[i].mode);
    EXPECT_EQ(r.Qsos[i].ReportReceived, c.qsos[i].report);
  }
  ASSERT_EQ(r.Skipped.size(), c.skips.size());
  for (size_t i = 0; i < c.skips.size(); ++i) {
    EXPECT_EQ(r.Skipped[i].Line, c.skips[i].line);
    EXPECT_NE(r.Skipped[i].Reason.find(c.skips[i].reasonPart), std::string::npos) << r.Skipped[i].Reason;
  }
  std::vector<std::string> kinds;
  for (const LogNote& n : r.Notes) kinds.push_back(KindText(n.Code));
  EXPECT_EQ(kinds, c.notes);
}

TEST(AdifReader, Fields) {
  const std::vector<AdifCase> cases = {
      {"no header, upper-case names",
       "<CALL:5>UX1AA<BAND:3>20m<MODE:3>SSB<RST_RCVD:2>59<SRX_STRING:4>UR05<EOR>\n",
       {{1, "UX1AA", "14", "SSB", "59 UR05"}},
       {},
       {}},
      {"lower-case names, a type indicator, a callsign to trim and upper-case",
       "<call:7:S> ux1aa <band:3>40M<mode:2>cw<rst_rcvd:3>599<srx:3>017<eor>",
       {{1, "UX1AA", "7", "CW", "599 017"}},
       {},
       {}},
      {"data holding '<', a tag and line breaks is read by its length",
       "<CALL:5>DL1AB<BAND:4>160m<MODE:2>CW<SRX_STRING:10><EOR>\nUR07<EOR>\n\n<CALL:5>DL2AB<BAND:3>10m<EOR>",
       {{1, "DL1AB", "1.8", "CW", "<EOR>\nUR07"}, {4, "DL2AB", "28", "", ""}},
       {},
       {}},
      {"text between fields is ignored, a lone '<' in it too",
       "comment < here\n<ADIF_VER:5>3.1.0 <EOH>\nfirst QSO: <CALL:5>SP1AB junk <BAND:3>15m <EOR> trailing",
       {{3, "SP1AB", "21", "", ""}},
       {},
       {}},
      {"a header ended by <EOH>; its fields belong to no record",
       "Log of the test station\n<ADIF_VER:5>3.1.0\n<PROGRAMID:4>TEST\n<eoh>\n<CALL:5>OK1AB<BAND:3>80m<EOR>\n",
       {{5, "OK1AB", "3.5", "", ""}},
       {},
       {}},
      {"a file beginning with '<' has no header, yet header fields before <EOH> stay out",
       "<ADIF_VER:5>3.1.0<CALL:5>XX1XX<EOH>\n<CALL:5>OK1AB<BAND:3>80m<EOR>\n",
       {{2, "OK1AB", "3.5", "", ""}},
       {},
       {}},
      {"a UTF-8 byte-order mark before the first field",
       "\xEF\xBB\xBF<CALL:5>OK1AB<BAND:3>80m<EOR>",
       {{1, "OK1AB", "3.5", "", ""}},
       {},
       {}},
      {"FREQ in MHz without BAND; BAND wins over FREQ; bands outside HF",
       "<CALL:4>K1AB<FREQ:6>14.025<EOR>\n<CALL:4>K2AB<BAND:3>40m<FREQ:6>14.025<EOR>\n"
       "<CALL:4>K3AB<FREQ:6>50.125<EOR>\n<CALL:4>K4AB<FREQ:6>15.000<EOR>\n<CALL:4>K5AB<BAND:2>6M<EOR>\n"
       "<CALL:4>K6AB<BAND:3>xyz<FREQ:5>7.010<EOR>\n",
       {{1, "K1AB", "14", "", ""},
        {2, "K2AB", "7", "", ""},
        {3, "K3AB", "50", "", ""},
        {4, "K4AB", "15", "", ""},
        {5, "K5AB", "50", "", ""},
        {6, "K6AB", "7", "", ""}},
       {},
       {}},
      {"modes: USB or LSB in MODE or SUBMODE is SSB, else the SUBMODE where there is one, upper-cased",
       "<CALL:4>K1AB<BAND:3>20m<MODE:3>SSB<SUBMODE:3>USB<EOR><CALL:4>K2AB<BAND:3>20m<MODE:3>LSB<EOR>"
       "<CALL:4>K3AB<BAND:3>20m<MODE:4>rtty<EOR><CALL:4>K4AB<BAND:3>20m<MODE:4>MFSK<SUBMODE:3>FT4<EOR>"
       "<CALL:4>K5AB<BAND:3>20m<MODE:2>FM<EOR>",
       {{1, "K1AB", "14", "SSB", ""},
        {1, "K2AB", "14", "SSB", ""},
        {1, "K3AB", "14", "RTTY", ""},
        {1, "K4AB", "14", "FT4", ""},
        {1, "K5AB", "14", "FM", ""}},
       {},
       {}},
      {"the report: RST alone, exchange alone, SRX_STRING before SRX",
       "<CALL:4>K1AB<BAND:3>20m<RST_RCVD:3>599<EOR>\n<CALL:4>K2AB<BAND:3>20m<SRX:2>12<EOR>\n"
       "<CALL:4>K3AB<BAND:3>20m<RST_RCVD:2>59<SRX:2>12<SRX_STRING:4>UR11<EOR>\n",
       {{1, "K1AB", "14", "", "599"}, {2, "K2AB", "14", "", "12"}, {3, "K3AB", "14", "", "59 UR11"}},
       {},
       {}},
      {"no callsign, a blank callsign, no band, a band that is none: skipped with their lines",
       "<BAND:3>20m<EOR>\n<CALL:2>  <BAND:3>20m<EOR>\n<CALL:4>K1AB<EOR>\n<CALL:4>K2AB<BAND:3>99m<EOR>\n"
       "<CALL:4>K3AB<FREQ:3>abc<EOR>\n<CALL:4>K4AB<BAND:3>20m<EOR>\n",
       {{6, "K4AB", "14", "", ""}},
       {{1, "no callsign"}, {2, "no callsign"}, {3, "no band"}, {4, "99m"}, {5, "abc"}},
       {}},
      {"a length that runs past the end of the file: that record is skipped, the others kept",
       "<CALL:4>K1AB<BAND:3>20m<EOR>\n<CALL:4>K2AB<BAND:3>20m\n<NOTES:400>too short<EOR>\n",
       {{1, "K1AB", "14", "", ""}},
       {{2, "runs past the end"}},
       {}},
      {"a missing <EOR> at the end: the last record counts, with a note",
       "<CALL:4>K1AB<BAND:3>20m<EOR>\n<CALL:4>K2AB<BAND:3>40m\n",
       {{1, "K1AB", "14", "", ""}, {2, "K2AB", "7", "", ""}},
       {},
       {"a last record without <EOR>"}},
      {"the file ends inside a tag",
       "<CALL:4>K1AB<BAND:3>20m<EOR>\n<CALL:4>K2AB<BAND:3",
       {{1, "K1AB", "14", "", ""}},
       {{2, "ends inside"}},
       {}},
      {"a header without <EOH>: records still read, with a note",
       "exported\n<CALL:4>K1AB<BAND:3>20m<EOR>\n",
       {{2, "K1AB", "14", "", ""}},
       {},
       {"a header without <EOH>"}},
      {"empty file, header only", "just a header <EOH>\n", {}, {}, {}},
  };
  for (const AdifCase& c : cases) Check(c);
}

TEST(AdifReader, OwnCallFromTheFirstRecordThatGivesIt) {
  struct Case {
    const char* bytes;
    const char* own;
  } cases[] = {
      {"<CALL:4>K1AB<BAND:3>20m<STATION_CALLSIGN:5>ut0zz<OPERATOR:5>UT0ZY<EOR>", "UT0ZZ"},
      {"<CALL:4>K1AB<BAND:3>20m<OPERATOR:6>DL1ZZZ<EOR><CALL:4>K2AB<BAND:3>20m<STATION_CALLSIGN:5>UT0ZZ<EOR>", "DL1ZZZ"},
      {"<CALL:4>K1AB<BAND:3>20m<EOR><CALL:4>K2AB<BAND:3>20m<STATION_CALLSIGN:5>UT0ZZ<EOR>", "UT0ZZ"},
      {"<CALL:4>K1AB<BAND:3>20m<EOR>", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAdif(c.bytes).OwnCall, c.own) << c.bytes;
}

TEST(AdifReader, KeepsWhatACabrilloLogNeeds) {
  const LogRead r = ReadAdif(
      "<CALL:5>UX1AA<FREQ:8>14.02550<QSO_DATE:8>20241102<TIME_ON:6>120304<RST_SENT:3>599<STX:3>001"
      "<RST_RCVD:3>579<SRX_STRING:4>UR05<EOR>");
  ASSERT_EQ(r.Qsos.size(), 1u);
  const FileQso& q = r.Qsos[0];
  EXPECT_EQ(q.FrequencyHz, 14025500);
  EXPECT_EQ(q.Date, "2024-11-02");
  EXPECT_EQ(q.Time, "1203");
  EXPECT_EQ(q.RstSent, "599");
  EXPECT_EQ(q.ExchangeSent, "001");
  EXPECT_EQ(q.RstReceived, "579");
  EXPECT_EQ(q.ExchangeReceived, "UR05");
}

}  // namespace
}  // namespace vdx::logs

namespace vdx::logs {
namespace {

// The bundled sample log: every record read, the three broken ones skipped with their lines.
TEST(AdifReader, SampleLog) {
  std::ifstream in(std::string(VDX_SOURCE_DIR) + "/examples/sample-log.adi", std::ios::binary);
  ASSERT_TRUE(in);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const LogRead r = ReadAdif(bytes);
  EXPECT_EQ(r.OwnCall, "UT0ZZ");
  EXPECT_GT(r.Qsos.size(), 400u);
  ASSERT_EQ(r.Skipped.size(), 3u);
  EXPECT_EQ(r.Skipped[0].Reason, "no callsign");
  EXPECT_NE(r.Skipped[1].Reason.find("no band"), std::string::npos);
  EXPECT_NE(r.Skipped[2].Reason.find("runs past the end"), std::string::npos);
  EXPECT_EQ(r.Skipped[2].Line, static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')));
  EXPECT_TRUE(r.Notes.empty());
  for (const FileQso& q : r.Qsos) {
    EXPECT_FALSE(q.CallSign.empty());
    EXPECT_TRUE(q.Mode == "CW" || q.Mode == "SSB") << q.Line;
  }
}

// The memory of a read follows the QSOs read, not what the text looks like: a comment that spells
// <EOR> a hundred thousand times is one field of one QSO (a 400 MB file of it once asked for
// tens of gigabytes up front).
TEST(AdifReader, MemoryFollowsTheQsosNotTagsInsideAField) {
  std::string comment;
  for (int i = 0; i < 100000; ++i) comment += "<EOR>";
  const LogRead r =
      ReadAdif("<CALL:5>DL1AB<BAND:3>20m<COMMENT:" + std::to_string(comment.size()) + ">" + comment + "<EOR>");
  ASSERT_EQ(r.Qsos.size(), 1u);
  EXPECT_EQ(r.Qsos[0].CallSign, "DL1AB");
  EXPECT_LT(r.Qsos.capacity(), 100u);
}

}  // namespace
}  // namespace vdx::logs
