// vondrel-score's outputs and exit statuses: an output that is an input refused, a full disk or
// a lost stdout never taken for success, a replaced file keeping its permissions and link, and
// JSON that is UTF-8 whatever the log's bytes.
#ifdef VDX_SCORE_BIN
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "score_fixture.h"

namespace vdx::scoretest {
namespace {

class ScoreOutputCli : public ScoreFixture {};

TEST_F(ScoreOutputCli, AnOutputThatIsAnInputIsRefused) {
  const std::string log = Write("small.adi", kSmallAdif);
  std::filesystem::create_hard_link(log, dir.File("hard.adi"));
  std::filesystem::create_symlink("small.adi", dir.File("link.adi"));
  const std::string cty = Write("my-cty.dat", ReadWhole("/usr/share/hamradio-files/cty.dat"));
  const std::string prior = Write("prior.txt", "kept\n");
  const struct {
    Strings args;
    std::string message;
  } cases[] = {
      // The scored database itself, by its own name.
      {{LogFile(), "--cabrillo", LogFile()}, "--cabrillo " + LogFile() + ": the same file as the log " + LogFile()},
      {{log, "--cabrillo", dir.File("hard.adi")}, "the same file as the log " + log},
      {{log, "--qsos", dir.File("link.adi")}, "the same file as the log " + log},
      {{log, "--cabrillo", dir.Path().string() + "/./small.adi"}, "the same file as the log " + log},
      {{log, "--cty", cty, "--qsos", dir.File("my-cty.dat")}, "the same file as the country file " + cty},
      {{"import", log, dir.File("hard.adi")}, "import " + dir.File("hard.adi") + ": the same file as the log"},
      // The two outputs in one file, there or to be made: only the second would be left.
      {{log, "--cabrillo", dir.File("out.txt"), "--qsos", dir.Path().string() + "/./out.txt"},
       "--qsos " + dir.Path().string() + "/./out.txt: the same file as --cabrillo " + dir.File("out.txt")},
      {{log, "--cabrillo", prior, "--qsos", dir.Path().string() + "/./prior.txt"},
       "the same file as --cabrillo " + prior},
  };
  const std::string logBytes = ReadWhole(log), dbBytes = ReadWhole(LogFile()), ctyBytes = ReadWhole(cty);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.ErrLines().size(), 1u) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
  EXPECT_EQ(ReadWhole(log), logBytes);
  EXPECT_EQ(ReadWhole(LogFile()), dbBytes);
  EXPECT_EQ(ReadWhole(cty), ctyBytes);
}

TEST_F(ScoreOutputCli, TheDatabaseOfAConnectionStringIsAnInput) {
  std::filesystem::create_symlink("log.db", dir.File("link.db"));
  std::filesystem::create_hard_link(LogFile(), dir.File("hard.db"));
  // A data source whose entry names the file: seen only by asking the database what it opened.
  const std::string ini = Write("odbc.ini", "[contest]\nDriver=SQLite3\nDatabase=" + LogFile() + "\n");
  const std::string sqlite = "Driver=SQLite3;Database=" + LogFile();
  const struct {
    Strings args;
    std::string message;
  } cases[] = {
      {{"--odbc", sqlite, "--cabrillo", LogFile()},
       "--cabrillo " + LogFile() + ": the same file as the database of --odbc " + LogFile()},
      {{"--odbc", sqlite, "--qsos", LogFile()},
       "--qsos " + LogFile() + ": the same file as the database of --odbc " + LogFile()},
      // Braces, "}}" and the key in any case, as ODBC reads them.
      {{"--odbc", "Driver={SQLite3};database={" + LogFile() + "}", "--cabrillo", LogFile()},
       "the same file as the database of --odbc " + LogFile()},
      {{"--odbc", "Driver={SQLite3 }}};DATABASE=" + LogFile(), "--qsos", LogFile()},
       "the same file as the database of --odbc " + LogFile()},
      {{"--odbc", "Driver=SQLite3;Database=" + dir.File("link.db"), "--cabrillo", dir.File("hard.db")},
       "--cabrillo " + dir.File("hard.db") + ": the same file as the database of --odbc " + dir.File("link.db")},
      {{"--odbc", "DSN=contest", "--qsos", dir.File("link.db")},
       "--qsos " + dir.File("link.db") + ": the same file as the database of --odbc " + LogFile()},
  };
  setenv("ODBCINI", ini.c_str(), 1);
  // The SQLite driver leaks what it reads of a data source's entry (in its own code, which
  // LeakSanitizer names no module of): leaks are not looked for in those runs alone.
  const auto run = [&](const Strings& args) {
    const bool dsn = args[1].starts_with("DSN=");
    if (dsn) setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    const Outcome o = RunProcess(args);
    if (dsn) setenv("ASAN_OPTIONS", "detect_leaks=1", 1);
    return o;
  };
  const std::string dbBytes = ReadWhole(LogFile());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome o = run(c.args);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.ErrLines().size(), 1u) << o.err;
    EXPECT_NE(o.err.find(c.message + "; an output never replaces what is read"), std::string::npos) << o.err;
    EXPECT_EQ(ReadWhole(LogFile()), dbBytes);
  }
  // Another file is an output like any.
  for (const std::string& odbc : {sqlite, std::string("DSN=contest")}) {
    SCOPED_TRACE(odbc);
    std::filesystem::remove(dir.File("qsos.csv"));
    EXPECT_EQ(run({"--odbc", odbc, "--qsos", dir.File("qsos.csv")}).status, 0);
    EXPECT_EQ(ReadWhole(dir.File("qsos.csv")).rfind("row,callsign,", 0), 0u);
  }
  unsetenv("ODBCINI");
}

TEST_F(ScoreOutputCli, AFullDiskLeavesTheFileThatWasThereWhole) {
  const std::string sample = VDX_SOURCE_DIR "/examples/sample-log.adi";
  const std::string good = Write("good.log", "START-OF-LOG: 3.0\nCALLSIGN: UT0ZZ\nEND-OF-LOG:\n");
  const Strings before = FolderNames();
  // The sample as Cabrillo or CSV is some 30 kB: it cannot be written under 8 kB.
  for (const char* option : {"--cabrillo", "--qsos"}) {
    SCOPED_TRACE(option);
    const Outcome o = RunProcess({sample, option, good}, {.fileSizeLimit = 8192});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("vondrel-score: " + good + ": cannot be written: File too large\n"), std::string::npos)
        << o.err;
    EXPECT_EQ(ReadWhole(good), "START-OF-LOG: 3.0\nCALLSIGN: UT0ZZ\nEND-OF-LOG:\n");
    EXPECT_EQ(FolderNames(), before) << "no half-written file beside it";
  }
  // A device is written straight, and its failure named.
  const Outcome full = Run({sample, "--cabrillo", "/dev/full"});
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("vondrel-score: /dev/full: cannot be written: No space left on device\n"), std::string::npos)
      << full.err;
  // A run that fails prints nothing on stdout, though the other output was to go there.
  const Outcome withCsv = Run({sample, "--qsos", "-", "--cabrillo", "/dev/full"});
  EXPECT_EQ(withCsv.status, 1);
  EXPECT_EQ(withCsv.out, "");
}

TEST_F(ScoreOutputCli, AReplacedOutputKeepsItsPermissionsAndItsLink) {
  const std::string log = VDX_SOURCE_DIR "/examples/sample-log.adi";
  std::filesystem::create_directory(dir.File("elsewhere"));
  const std::string target = Write("elsewhere/claimed.log", "old\n");
  std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
  std::filesystem::create_symlink("elsewhere/claimed.log", dir.File("claimed.log"));
  EXPECT_EQ(Run({log, "--cabrillo", dir.File("claimed.log")}).status, 2);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("claimed.log")));
  EXPECT_EQ(ReadWhole(target).rfind("START-OF-LOG: 3.0\r\n", 0), 0u);
  EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
}

TEST_F(ScoreOutputCli, OutputThatCannotBeWrittenFailsTheRun) {
  const std::string log = Write("small.adi", kSmallAdif);
  const struct {
    Child::Stdout out;
    const char* cause;
  } streams[] = {
      {Child::Stdout::DevFull, "No space left on device"},
      {Child::Stdout::Closed, "Bad file descriptor"},
      {Child::Stdout::ReaderGone, "Broken pipe"},
  };
  const Strings runs[] = {{LogFile()}, {log, "--json"}, {log, "--qsos", "-"}, {"--help"}, {"--version"}};
  for (const auto& s : streams)
    for (const Strings& args : runs) {
      SCOPED_TRACE(std::string(s.cause) + " " + args[0]);
      const Outcome o = RunProcess(args, {.out = s.out});
      EXPECT_EQ(o.status, 1);
      const Strings err = o.ErrLines();
      ASSERT_FALSE(err.empty());
      EXPECT_EQ(err.back(), std::string("vondrel-score: standard output: cannot be written: ") + s.cause);
    }
  // The database is not where the output went, though its file was opened after stdout was closed.
  const std::string dbBytes = ReadWhole(LogFile());
  RunProcess({LogFile()}, {.out = Child::Stdout::Closed});
  EXPECT_EQ(ReadWhole(LogFile()), dbBytes);
}

TEST_F(ScoreOutputCli, FilesWrittenInFullWithStdoutLostGiveStatusThree) {
  const std::string log = Write("small.adi", kSmallAdif);
  const std::string csv = dir.File("qsos.csv"), made = dir.File("new.db");
  const struct {
    Child::Stdout out;
    const char* cause;
  } streams[] = {
      {Child::Stdout::DevFull, "No space left on device"},
      {Child::Stdout::Closed, "Bad file descriptor"},
      {Child::Stdout::ReaderGone, "Broken pipe"},
  };
  for (const auto& s : streams) {
    SCOPED_TRACE(s.cause);
    std::filesystem::remove(made);
    std::filesystem::remove(csv);
    const Outcome imported = RunProcess({"import", log, made}, {.out = s.out});
    EXPECT_EQ(imported.status, 3);
    EXPECT_EQ(imported.ErrLines().back(), "vondrel-score: written in full all the same: table \"Log\" of " + made);
    EXPECT_EQ(SqliteDb(made).QueryNumber("SELECT count(*) FROM Log"), 7);
    // The scorer's file is written, and only the grid lost.
    const Outcome scored = RunProcess({log, "--qsos", csv}, {.out = s.out});
    EXPECT_EQ(scored.status, 3);
    EXPECT_EQ(scored.ErrLines().back(), "vondrel-score: written in full all the same: " + csv);
    EXPECT_EQ(ReadWhole(csv).rfind("line,", 0), 0u);
    // Where stdout carries an output of its own, it is lost with stdout: a failure.
    const Outcome cabrillo =
        RunProcess({VDX_SOURCE_DIR "/examples/sample-log.adi", "--qsos", csv, "--cabrillo", "-"}, {.out = s.out});
    EXPECT_EQ(cabrillo.status, 1);
    EXPECT_EQ(cabrillo.ErrLines().back(), std::string("vondrel-score: standard output: cannot be written: ") + s.cause);
  }
}

// Whether s is valid UTF-8 (RFC 3629: no overlong form, no surrogate, nothing past U+10FFFF).
bool IsUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80                ? 1
                     : c >= 0xC2 && c < 0xE0 ? 2
                     : c >= 0xE0 && c < 0xF0 ? 3
                     : c >= 0xF0 && c < 0xF5 ? 4
                                             : 0;
    if (n == 0 || i + n > s.size()) return false;
    unsigned code = n == 1 ? c : c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      code = code << 6 | (b & 0x3F);
    }
    if ((n == 3 && (code < 0x800 || (code >= 0xD800 && code < 0xE000))) ||
        (n == 4 && (code < 0x10000 || code > 0x10FFFF)))
      return false;
    i += n;
  }
  return true;
}

TEST_F(ScoreOutputCli, JsonIsUtf8WhateverBytesTheLogHolds) {
  // Callsigns cty.dat does not know, each with bytes of another kind: cp1252 (0xC4 is Ä, 0x80 the
  // euro sign), a stray continuation byte, a truncated sequence, UTF-8 that stays as it is, and
  // the log's own code page (0xC4 is Д in cp1251).
  const struct {
    std::string call, json, codePage;
  } cases[] = {
      {"QQ1\xC4Z", "QQ1\\u00c4Z", "1252"},      {"QQ1\x80Z", "QQ1\\u20acZ", "1252"},
      {"QQ1\xBFZ", "QQ1\\u00bfZ", "1252"},      {"QQ1\xE2\x82Z", "QQ1\\u00e2\\u201aZ", "1252"},
      {"QQ1\xC3\x84Z", "QQ1\xC3\x84Z", "1252"}, {"QQ1\xC4Z", "QQ1\\u0414Z", "1251"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const std::string log = Write("bytes.adi", "<CALL:" + std::to_string(c.call.size()) + ">" + c.call +
                                                   "<BAND:3>20m<MODE:2>CW<STATION_CALLSIGN:5>UT0ZZ<EOR>");
    const Outcome o = Run({log, "--json", "--codepage", c.codePage});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(IsUtf8(o.out)) << o.out;
    EXPECT_NO_THROW(JsonReader::Parse(o.out));
    EXPECT_NE(o.out.find("\"example\": \"line 1: " + c.json + "\""), std::string::npos) << o.out;
  }
}

}  // namespace
}  // namespace vdx::scoretest
#endif
