// vondrel-score's command line: every bad input a one-line message and status 1, --version,
// --help, and the data files looked for beside the program.
#ifdef VDX_SCORE_BIN
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "score_fixture.h"
#include "vondrel_version.h"

namespace vdx::scoretest {
namespace {

class ScoreUsageCli : public ScoreFixture {};

TEST_F(ScoreUsageCli, BadInputGivesOneLineAndStatusOne) {
  std::ofstream(dir.File("notes.txt")) << "not a database\n";
  std::ofstream(dir.File("nocall.adi")) << "<BAND:3>20m<EOR>\n<BAND:3>40m<EOR>\n";
  db->Exec(
      "CREATE TABLE \"NoZone\" (\"CallSign\", \"DigiBand\", \"QSOMode\", \"QSOReportRecived\", \"DXCCPrefix\", "
      "\"MainPrefix\", \"Continent\");\nINSERT INTO \"NoZone\" VALUES ('K1ABC','14','CW','','K','K','NA')");
  db->Exec("CREATE TABLE \"Few\" (\"CallSign\", \"DigiBand\", \"Continent\")");
  const struct {
    Strings args;
    std::string message;  // in the one line, after "vondrel-score: "
  } cases[] = {
      {{dir.File("missing.db")}, dir.File("missing.db") + ": no such file"},
      {{dir.File("")}, "not a regular file"},
      {{dir.File("notes.txt")},
       "none of the formats read: an ADIF 3.1 file (.adi), a Cabrillo 3.0 log, a SQLite database"},
      {{dir.File("notes.txt"), "--format", "sqlite"}, "file is not a database"},
      {{LogFile(), "--format", "csv"}, "--format takes adif, cabrillo or sqlite"},
      {{LogFile(), "--table", "Nope"}, "no such table: Nope"},
      // Every missing column in one error, before any row is scored, with the columns a table needs.
      {{LogFile(), "--table", "NoZone"},
       "table \"NoZone\" has no column CQZone; a log table has the columns "
       "QSOReportRecived, DXCCPrefix, MainPrefix, CallSign, DigiBand, QSOMode, Continent, CQZone"},
      {{LogFile(), "--table", "Few"}, "has no column QSOReportRecived, DXCCPrefix, MainPrefix, QSOMode, CQZone;"},
      {{LogFile(), "--cty", dir.File("none.dat"), "--own-call", "UT0ZZ"}, "none.dat: no such file"},
      {{LogFile(), "--dom", dir.File("none.dom")}, "none.dom: no such file"},
      // A folder where a file belongs is named as such, not a failed allocation.
      {{LogFile(), "--cty", dir.File("."), "--own-call", "UT0ZZ"}, "/.: a folder, not a file"},
      {{LogFile(), "--dom", dir.File(".")}, "/.: a folder, not a domestic multiplier list"},
      {{"--odbc", ""}, "--odbc needs a connection string"},
      // A log in which no QSO could be read scores nothing, whatever the reason.
      {{dir.File("notes.txt"), "--format", "cabrillo"},
       "notes.txt: nothing scored: no QSO could be read as cabrillo (first: lines that are no Cabrillo tag, "
       "line 1: not a database)"},
      {{dir.File("nocall.adi")}, "nocall.adi: nothing scored: no QSO could be read (first: line 1: no callsign)"},
      {{"import", LogFile()}, "usage"},
      {{"import", LogFile(), dir.File("out.db")}, "already a SQLite log"},
      {{"import", LogFile(), dir.File("out.db"), "--json"}, "unknown option --json for import"},
      {{"--odbc", "Driver={No Such Driver}"}, "cannot connect"},
      {{}, "usage"},
      {{LogFile(), LogFile()}, "more than one log file"},
      {{LogFile(), "--tabel", "Log"}, "unknown option --tabel"},
      // A line break quoted from the arguments (or the log) keeps the message on one line.
      {{LogFile(), "--tab\nle"}, "unknown option --tab\\nle"},
      // A C1 control (CSI) too, in UTF-8 and as a byte of a code page.
      {{LogFile(), "--tab\xC2\x9BJ"}, "unknown option --tab\\xc2\\x9bJ"},
      {{LogFile(), "--tab\x9BJ"}, "unknown option --tab\\x9bJ"},
      {{LogFile(), "--table"}, "--table needs a value"},
      {{LogFile(), "--timeout", "soon"}, "--timeout takes a whole number of seconds, not soon"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    const Strings lines = o.ErrLines();
    ASSERT_EQ(lines.size(), 1u) << o.err;
    EXPECT_EQ(lines[0].rfind("vondrel-score: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing.db")));
}

TEST_F(ScoreUsageCli, VersionIsTheProjectVersionAndNamesTheCountryFile) {
  const Outcome o = Run({"--version"});
  EXPECT_EQ(o.status, 0);
  // The build tree has no cty.dat beside the program: Debian's, with its file's date.
  EXPECT_EQ(o.out.rfind("vondrel-score " VDX_VERSION "\ncty.dat: /usr/share/hamradio-files/cty.dat (file of 20", 0), 0u)
      << o.out;
  EXPECT_EQ(o.err, "");
}

TEST_F(ScoreUsageCli, HelpShowsTheOptionsAndTheTableLayout) {
  const Outcome o = Run({"--help"});
  EXPECT_EQ(o.status, 0);
  for (const char* part :
       {"--format adif|cabrillo|sqlite", "--own-call", "--cty FILE", "--qsos FILE.csv|-", "--cabrillo OUT.log|-",
        "--header FILE", "--sent-exchange TEXT", "--replace", "VondrelStation", "--strict", "import LOG OUT.db",
        "QSOReportRecived", "CQZone", "exit status"})
    EXPECT_NE(o.out.find(part), std::string::npos) << part;
}

TEST_F(ScoreUsageCli, ACountryFileBesideTheProgramComesFirst) {
  // The program in a folder of its own, with a cty.dat that puts DL in a made-up country.
  std::filesystem::create_directory(dir.File("bin"));
  const std::string program = dir.File("bin/vondrel-score");
  std::filesystem::copy_file(VDX_SCORE_BIN, program);
  std::filesystem::permissions(program, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
  Write("bin/cty.dat",
        "Ukraine:                  16:  29:  EU:   50.00:   -30.00:    -2.0:  UR:\n    UR,UT,UX;\n"
        "Testland:                 14:  28:  EU:   50.00:   -10.00:    -1.0:  T9X:\n    DL;\n");
  const Outcome version = RunProcess({"--version"}, {}, program);
  EXPECT_EQ(version.out.rfind("vondrel-score " VDX_VERSION "\ncty.dat: " + dir.File("bin/cty.dat") + " (file of 20", 0),
            0u)
      << version.out;
  const Outcome o = RunProcess({Write("small.adi", kSmallAdif), "--qsos", "-"}, {}, program);
  EXPECT_NE(o.out.find("\n4,DL1AB,14,CW,T9X,EU,"), std::string::npos) << o.out;
}

}  // namespace
}  // namespace vdx::scoretest
#endif
