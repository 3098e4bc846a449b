// vondrel-score on ADIF and Cabrillo log files: one log scores alike in both, a file's texts
// as the host holds them, the per-QSO report, warnings and --strict, the format told by content.
#ifdef VDX_SCORE_BIN
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "score_fixture.h"

namespace vdx::scoretest {
namespace {

class ScoreFileCli : public ScoreFixture {};

TEST_F(ScoreFileCli, AdifAndCabrilloOfOneLogScoreAlike) {
  // The Cabrillo log with each of the three line ends.
  std::string crlf, cr;
  for (const char c : std::string(kSmallCabrillo)) {
    crlf += c == '\n' ? "\r\n" : std::string(1, c);
    cr += c == '\n' ? '\r' : c;
  }
  for (const auto& [name, text] :
       {std::pair{"small.adi", std::string(kSmallAdif)}, std::pair{"small.log", std::string(kSmallCabrillo)},
        std::pair{"small-crlf.log", crlf}, std::pair{"small-cr.log", cr}}) {
    SCOPED_TRACE(name);
    const Outcome o = Run({Write(name, text)});
    EXPECT_EQ(o.status, 2) << "a record was skipped";
    const Strings lines = o.OutLines();
    ASSERT_EQ(lines.size(), 10u) << o.out;
    EXPECT_EQ(lines[4], "20        3       8          1     3");
    EXPECT_EQ(lines[3], "40        1       2          0     1");
    EXPECT_EQ(lines[5], "15        1       5          0     1");
    EXPECT_EQ(lines[7], "Total     6      20          1     6");
    EXPECT_EQ(lines[8], "Score: 20*(1+6)=140");
    EXPECT_EQ(lines[9], "8 records read, 1 duplicate, 1 QSO outside the grid, 1 skipped");
    const Strings err = o.ErrLines();
    ASSERT_GE(err.size(), 1u);
    EXPECT_EQ(err[0], "vondrel-score: " + dir.File(name) +
                          (std::string_view(name).ends_with(".adi")
                               ? " line 9: skipped: no callsign"
                               : " line 10: skipped: a QSO line with 7 fields, too few (at "
                                 "least frequency, mode, date, time, own call, sent exchange, "
                                 "callsign, received exchange)"));
  }
}

// A file's texts reach the plug-in as the host's record holds them: cut after 255 characters.
// So a file scores as its import does, where a long text is read back cut; and a text with a
// NUL byte, which the database driver would cut at the NUL, is skipped on both ways.
TEST_F(ScoreFileCli, FileTextsAreTheHostsAndScoreAsTheirImport) {
  const std::string longExchange = std::string(300 - 8, 'x') + " UR07";  // "599 " + this: 301 characters
  const std::string adif = Write("texts.adi",
                                 "<CALL:5>UT0ZZ<BAND:3>20m<MODE:2>CW<RST_RCVD:3>599<SRX_STRING:4>UR05<EOR>\n"
                                 "<CALL:5>UX1AA<BAND:3>20m<MODE:2>CW<RST_RCVD:3>599<SRX_STRING:" +
                                     std::to_string(longExchange.size()) + ">" + longExchange +
                                     "<EOR>\n"
                                     "<CALL:5>UX2AA<BAND:3>20m<MODE:2>CW<RST_RCVD:3>599<SRX_STRING:7>X" +
                                     std::string(1, '\0') + " UR09<EOR>\n");
  const Outcome file = Run({adif, "--qsos", "-"});
  EXPECT_EQ(file.status, 2);
  EXPECT_EQ(file.out,
            "line,callsign,band,mode,dxcc_prefix,continent,oblast,points,new_oblast,new_dxcc\n"
            "1,UT0ZZ,14,CW,UR,EU,UR05,1,yes,yes\n"
            "2,UX1AA,14,CW,UR,EU,,1,no,no\n");  // its report ends after 255 characters
  EXPECT_NE(
      file.err.find(adif + " line 3: skipped: a NUL byte in the received exchange, where a database would cut it"),
      std::string::npos)
      << file.err;

  const std::string imported = dir.File("texts.db");
  const Outcome imp = Run({"import", adif, imported, "--own-call", "UT0ZZ"});
  EXPECT_EQ(imp.status, 2);
  EXPECT_EQ(imp.out, "2 QSOs written to table \"Log\" of " + imported + ", 1 record skipped\n");
  const Outcome table = Run({imported, "--qsos", "-"});
  EXPECT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(table.out.substr(table.out.find('\n')), file.out.substr(file.out.find('\n')))
      << "the rows score as the file's lines";
}

TEST_F(ScoreFileCli, PerQsoReportSaysWhyTheScoreIsWhatItIs) {
  const std::string log = Write("small.adi", kSmallAdif);
  const Outcome o = Run({log, "--qsos", "-"});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out,
            "line,callsign,band,mode,dxcc_prefix,continent,oblast,points,new_oblast,new_dxcc\n"
            "3,UX1AA,14,CW,UR,EU,UR05,1,yes,yes\n"
            "4,DL1AB,14,CW,DL,EU,,2,no,yes\n"
            "5,DL1AB,14,CW,DL,EU,,dupe,no,no\n"
            "6,UR5ABC/MM,14,CW,,,,5,no,yes\n"
            "7,DL1AB,7,SSB,DL,EU,,2,no,yes\n"
            "8,JA1ABC/P,21,CW,JA,AS,,5,no,yes\n"
            "10,K1ABC,10,CW,K,NA,,5,no,yes\n");
  EXPECT_NE(o.err.find("Score: 20*(1+6)=140"), std::string::npos) << "the grid goes to stderr";
  // To a file, with the grid on stdout as usual.
  const Outcome f = Run({log, "--qsos", dir.File("q.csv")});
  EXPECT_EQ(ReadWhole(dir.File("q.csv")), o.out);
  EXPECT_NE(f.out.find("Score: 20*(1+6)=140"), std::string::npos);
}

// Texts a spreadsheet would run (a callsign of =..., -...) are text cells; the points stay numbers.
TEST_F(ScoreFileCli, PerQsoReportWritesFormulaTextsAsText) {
  const std::string log = Write("formula.adi",
                                "<CALL:5>=1+2A<BAND:3>20m<MODE:2>CW<RST_RCVD:3>599<SRX_STRING:4>UR05<EOR>\n"
                                "<CALL:4>-DL1<BAND:3>20m<MODE:2>CW<RST_RCVD:3>599<SRX_STRING:3>001<EOR>\n"
                                "<CALL:5>@DL1A<BAND:3>20m<MODE:2>CW<RST_RCVD:3>599<SRX_STRING:3>002<EOR>\n");
  const Outcome o = Run({log, "--own-call", "UT0ZZ", "--qsos", "-"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out,
            "line,callsign,band,mode,dxcc_prefix,continent,oblast,points,new_oblast,new_dxcc\n"
            "1,\"'=1+2A\",14,CW,,,UR05,5,yes,yes\n"
            "2,\"'-DL1\",14,CW,,,,5,no,no\n"
            "3,\"'@DL1A\",14,CW,,,,5,no,no\n");
}

TEST_F(ScoreFileCli, WarningsOncePerKindAndStrict) {
  const std::string log = Write("small.adi", kSmallAdif);
  const Outcome o = Run({log});
  const Strings err = o.ErrLines();
  const Strings want = {
      "vondrel-score: " + log + " line 9: skipped: no callsign",
      "vondrel-score: warning: 1 QSO with an empty DXCC prefix or continent (line 6: UR5ABC/MM)",
      "vondrel-score: warning: 1 band text that is no contest band (line 10: K1ABC on '10')",
  };
  EXPECT_EQ(err, want);
  // A clean log with a warning: status 0, with --strict 2, figures unchanged.
  const std::string clean = Write("clean.adi",
                                  "<CALL:5>UX1AA<BAND:3>20m<MODE:2>CW<SRX_STRING:4>UR99<EOR>"
                                  "<CALL:5>UX2AA<BAND:3>20m<MODE:2>CW<SRX_STRING:4>UR98<EOR>"
                                  "<CALL:5>QQ1QQ<BAND:3>20m<MODE:2>CW<SRX_STRING:3>001<EOR>");
  const struct {
    Strings args;
    int status;
    Strings err;
  } cases[] = {
      {{clean, "--own-call", "UT0ZZ"},
       0,
       {"vondrel-score: warning: 2 oblast codes the domestic list does not hold (first: line 1: UX1AA sent UR99)",
        "vondrel-score: warning: 1 callsign cty.dat does not know (line 1: QQ1QQ)",
        "vondrel-score: warning: 1 QSO with an empty DXCC prefix or continent (line 1: QQ1QQ)"}},
      {{clean, "--own-call", "UT0ZZ", "--strict"}, 2, {}},
      {{clean},
       0,
       {"vondrel-score: warning: no own callsign in the log (--own-call): the own station is taken as UR in EU (" +
        clean + ")"}},
      {{clean, "--own-call", "QQ0ZZ", "--own-prefix", "UR", "--own-continent", "EU"}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.size());
    const Outcome r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    const Strings lines = r.ErrLines();
    for (const std::string& line : c.err)
      EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << r.err;
    EXPECT_NE(r.out.find("Score: 7*(2+2)=28"), std::string::npos) << r.out;
  }
}

TEST_F(ScoreFileCli, FormatByContentOrByOption) {
  const std::string adi = Write("log.txt", kSmallAdif);  // the name says nothing
  EXPECT_NE(Run({adi}).out.find("Score: 20*(1+6)=140"), std::string::npos);
  // Read as Cabrillo, an ADIF file holds no QSO line: nothing scored, and the first line that is no tag named.
  const Outcome asCabrillo = Run({adi, "--format", "cabrillo"});
  EXPECT_EQ(asCabrillo.status, 1);
  EXPECT_EQ(asCabrillo.out, "");
  EXPECT_EQ(asCabrillo.err, "vondrel-score: " + adi +
                                ": nothing scored: no QSO could be read as cabrillo (first: lines that are no "
                                "Cabrillo tag, line 1: Small test log)\n");
  // An empty log is no failure: it scores 0.
  const Outcome empty = Run({Write("empty.log", "START-OF-LOG: 3.0\nCALLSIGN: UT0ZZ\nEND-OF-LOG:\n")});
  EXPECT_EQ(empty.status, 0) << empty.err;
  EXPECT_NE(empty.out.find("Score: 0*(0+0)=0\n0 records read"), std::string::npos) << empty.out;
  // Another cty.dat: the same file by another path gives the same figures.
  const std::string cty = Write("my-cty.dat", ReadWhole("/usr/share/hamradio-files/cty.dat"));
  EXPECT_NE(Run({adi, "--cty", cty}).out.find("Score: 20*(1+6)=140"), std::string::npos);
  // --own-call overrides the log's own station; DL1ZZZ makes the Germans 1 point and UX1AA 10.
  EXPECT_NE(Run({adi, "--own-call", "dl1zzz"}).out.find("Score: 27*(1+6)=189"), std::string::npos);
}

}  // namespace
}  // namespace vdx::scoretest
#endif
