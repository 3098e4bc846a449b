// The vondrel-score tool, run as a program on real SQLite log files: its text and JSON output,
// its options, its failures, and the bundled sample log.
#ifdef VDX_SCORE_BIN
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "lock_holder.h"
#include "sqlite_fixture.h"
#include "tool_run.h"
#include "vondrel_version.h"

namespace vdx::sqlitetest {
namespace {

using Strings = std::vector<std::string>;

// ---------------------------------------------------------------- a small JSON reader

struct Json {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  std::string text;  // a string's value, a number's digits
  std::vector<Json> items;
  struct Member;  // a pair with a member of the type being defined is no complete type yet
  std::vector<Member> members;

  const Json& operator[](const std::string& key) const;
  Strings StringItems() const {
    Strings out;
    for (const Json& j : items) out.push_back(j.text);
    return out;
  }
};

struct Json::Member {
  std::string first;
  Json second;
};

const Json& Json::operator[](const std::string& key) const {
  for (const auto& m : members)
    if (m.first == key) return m.second;
  throw std::runtime_error("no member " + key);
}

class JsonReader {
 public:
  // The one value of the text; throws when the text is anything else.
  static Json Parse(const std::string& s) {
    JsonReader r{s};
    Json v = r.Value();
    r.Blanks();
    if (r.pos_ != s.size()) throw std::runtime_error("text after the JSON value");
    return v;
  }

 private:
  explicit JsonReader(const std::string& s) : s_(s) {}
  void Blanks() {
    while (pos_ < s_.size() && std::string_view(" \t\r\n").find(s_[pos_]) != std::string_view::npos) ++pos_;
  }
  char Peek() {
    Blanks();
    if (pos_ >= s_.size()) throw std::runtime_error("JSON ends early");
    return s_[pos_];
  }
  void Expect(char c) {
    if (Peek() != c) throw std::runtime_error(std::string("expected ") + c + " at " + std::to_string(pos_));
    ++pos_;
  }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }
  std::string String() {
    Expect('"');
    std::string out;
    while (pos_ < s_.size() && s_[pos_] != '"') {
      char c = s_[pos_++];
      if (static_cast<unsigned char>(c) < 0x20) throw std::runtime_error("control character in a string");
      if (c == '\\') {
        if (pos_ >= s_.size()) break;
        const char e = s_[pos_++];
        if (e == 'u') {
          c = static_cast<char>(std::stoi(s_.substr(pos_, 4), nullptr, 16));
          pos_ += 4;
        } else {
          const std::string_view from = "\"\\/bfnrt", to = "\"\\/\b\f\n\r\t";
          if (from.find(e) == std::string_view::npos) throw std::runtime_error("bad escape");
          c = to[from.find(e)];
        }
      }
      out += c;
    }
    Expect('"');
    return out;
  }
  Json Value() {
    Json v;
    const char c = Peek();
    if (c == '{') {
      v.kind = Json::Kind::Object;
      ++pos_;
      if (!Take('}')) {
        do {
          std::string key = String();
          Expect(':');
          v.members.push_back({std::move(key), Value()});
        } while (Take(','));
        Expect('}');
      }
    } else if (c == '[') {
      v.kind = Json::Kind::Array;
      ++pos_;
      if (!Take(']')) {
        do v.items.push_back(Value());
        while (Take(','));
        Expect(']');
      }
    } else if (c == '"') {
      v.kind = Json::Kind::String;
      v.text = String();
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      v.kind = Json::Kind::Number;
      const size_t start = pos_++;
      while (pos_ < s_.size() && std::string_view("0123456789.eE+-").find(s_[pos_]) != std::string_view::npos) ++pos_;
      v.text = s_.substr(start, pos_ - start);
    } else {
      for (const char* word : {"true", "false", "null"})
        if (s_.compare(pos_, std::strlen(word), word) == 0) {
          v.kind = word[0] == 'n' ? Json::Kind::Null : Json::Kind::Bool;
          v.text = word;
          pos_ += std::strlen(word);
          return v;
        }
      throw std::runtime_error("no JSON value at " + std::to_string(pos_));
    }
    return v;
  }

  const std::string& s_;
  size_t pos_ = 0;
};

// ---------------------------------------------------------------- running the tool

struct Outcome {
  int status = -1;
  std::string out, err;
  Strings OutLines() const { return Lines(out); }
  Strings ErrLines() const { return Lines(err); }
  static Strings Lines(const std::string& s) {
    Strings lines;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

using test::ReadWhole;
using test::ShellQuote;

class ScoreCli : public ::testing::Test {
 protected:
  // The fixture log: on 20 m a UR station (1 point, oblast UR05), a European (2 points) and
  // its duplicate; on 18 m, a band without a grid row, an Asian station (5 points).
  void SetUp() override {
    db = std::make_unique<SqliteDb>(LogFile(), LogTableSql() +
                                                   InsertSql("Log",
                                                             "('UT1AA','14','CW','599 UR05','UR','UT1','EU','16'),"
                                                             "('DL1AA','14','CW','599 001','DL','DL','EU','14'),"
                                                             "('DL1AA','14','CW','599 001','DL','DL','EU','14'),"
                                                             "('JA1AA','18','SSB','59 002','JA','JA1','as','25')") +
                                                   LogTableSql("Other") +
                                                   InsertSql("Other", "('W1AW','7','CW','599 001','K','W','NA','5')"));
  }
  std::string LogFile() const { return dir.File("log.db"); }

  Outcome Run(const Strings& args, const std::string& program = VDX_SCORE_BIN) const {
    std::string cmd = ShellQuote(program);
    for (const std::string& a : args) cmd += " " + ShellQuote(a);
    const std::string out = dir.File("out.txt"), err = dir.File("err.txt");
    cmd += " >" + ShellQuote(out) + " 2>" + ShellQuote(err) + " </dev/null";
    Outcome o;
    const int raw = std::system(cmd.c_str());
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.out = ReadWhole(out);
    o.err = ReadWhole(err);
    return o;
  }
  // Scored with no error: status 0, and stderr holds warnings only.
  Json RunJson(const Strings& args) const {
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, 0) << o.err;
    for (const std::string& line : o.ErrLines()) EXPECT_EQ(line.rfind("vondrel-score: warning: ", 0), 0u) << line;
    return JsonReader::Parse(o.out);
  }

  TempFolder dir;
  std::unique_ptr<SqliteDb> db;
};

TEST_F(ScoreCli, TextShowsTheGridAndTheScoreLine) {
  const Outcome o = Run({LogFile()});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err,
            "vondrel-score: warning: no own station kept with the log table (import keeps it; or --own-call): the own "
            "station is taken as UR in EU (table Log)\n"
            "vondrel-score: warning: 1 band text that is no contest band (row 3: JA1AA on '18')\n");
  const Strings lines = o.OutLines();
  ASSERT_EQ(lines.size(), 10u) << o.out;
  EXPECT_EQ(lines[0], "Band   QSOs  Points  UR Oblast  DXCC");
  EXPECT_EQ(lines[1], "160");
  EXPECT_EQ(lines[4], "20        2       3          1     2");
  EXPECT_EQ(lines[7], "Total     3       8          1     3");
  EXPECT_EQ(lines[8], "Score: 8*(1+3)=32");
  EXPECT_EQ(lines[9], "4 records read, 1 duplicate, 1 QSO outside the grid, 0 skipped");
}

TEST_F(ScoreCli, JsonHoldsEveryRowTheScoreLineAndTheScore) {
  const Json j = RunJson({LogFile(), "--json"});
  const Json& rows = j["rows"];
  ASSERT_EQ(rows.items.size(), 7u);
  const Strings bands = {"160", "80", "40", "20", "15", "10", "Total"};
  for (size_t i = 0; i < bands.size(); ++i) EXPECT_EQ(rows.items[i]["band"].text, bands[i]);
  EXPECT_EQ(rows.items[0]["cells"].StringItems(), (Strings{"", "", "", ""}));
  EXPECT_EQ(rows.items[3]["cells"].StringItems(), (Strings{"2", "3", "1", "2"}));
  EXPECT_EQ(rows.items[6]["cells"].StringItems(), (Strings{"3", "8", "1", "3"}));
  EXPECT_EQ(j["score_line"].text, "Score: 8*(1+3)=32");
  EXPECT_EQ(j["score"].kind, Json::Kind::Number);
  EXPECT_EQ(j["score"].text, "32");
  EXPECT_EQ(j["records"].text, "4");
  EXPECT_EQ(j["duplicates"].text, "1");
  EXPECT_EQ(j["outside_grid"].text, "1");
  EXPECT_EQ(j["skipped"].text, "0");
}

TEST_F(ScoreCli, OptionsChooseTableStationAndConnection) {
  const struct {
    Strings args;
    const char* scoreLine;
  } cases[] = {
      // Own DL: the UR station 10, the same prefix 1, another continent 5.
      {{LogFile(), "--own-prefix", "dl", "--json"}, "Score: 16*(1+3)=64"},
      // Own UR in NA: the European station now 5.
      {{LogFile(), "--own-continent", "NA", "--json"}, "Score: 11*(1+3)=44"},
      {{LogFile(), "--own-continent", "NA", "--table", "Other", "--json"}, "Score: 2*(0+1)=2"},
      {{"--json", "--odbc", "Driver={SQLite3};Database=" + LogFile() + ";NoCreat=1"}, "Score: 8*(1+3)=32"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    EXPECT_EQ(RunJson(c.args)["score_line"].text, c.scoreLine);
  }
}

TEST_F(ScoreCli, BadInputGivesOneLineAndStatusOne) {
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

TEST_F(ScoreCli, ALockedLogGivesUpAtTheTimeoutWithTheDatabasesError) {
  // One bound for the whole run: the connect waits for the lock too, and then succeeds.
  const int limit = 4;
  const std::string odbc = "Driver={SQLite3};Database=" + LogFile() + ";NoCreat=1";
  const struct {
    const char* name;
    Strings args;
    const char* error;
  } cases[] = {
      {"a file", {LogFile()}, "vondrel-score: [SQLite]database is locked (5)\n"},
      {"a connection string", {"--odbc", odbc}, "vondrel-score: [SQLite]database is locked (5)\n"},
      // The string's own lock wait is longer than the limit: the connect is given up.
      {"a connection string with its own wait",
       {"--odbc", odbc + ";Timeout=60000"},
       "vondrel-score: no connection to the database within 4 s: its server does not answer, or another program "
       "holds a lock on it\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Strings args = c.args;
    args.insert(args.end(), {"--timeout", std::to_string(limit)});
    ExclusiveLockHolder holder(LogFile());
    ASSERT_TRUE(holder.Locked());
    const auto t0 = std::chrono::steady_clock::now();
    const Outcome o = Run(args);
    // Loose for a loaded machine, yet below the two limits that a connect and a query waiting
    // one after the other would take.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 2 * limit - 1);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, c.error);
    holder.Release();
    EXPECT_EQ(Run(args).status, 0);
  }
}

TEST_F(ScoreCli, VersionIsTheProjectVersionAndNamesTheCountryFile) {
  const Outcome o = Run({"--version"});
  EXPECT_EQ(o.status, 0);
  // The build tree has no cty.dat beside the program: Debian's, with its file's date.
  EXPECT_EQ(o.out.rfind("vondrel-score " VDX_VERSION "\ncty.dat: /usr/share/hamradio-files/cty.dat (file of 20", 0), 0u)
      << o.out;
  EXPECT_EQ(o.err, "");
}

TEST_F(ScoreCli, SampleLogCountsEachCallBandAndModeOnce) {
  const std::string sample = dir.File("sample.db");
  const std::string load =
      "sqlite3 " + ShellQuote(sample) + " < " + ShellQuote(VDX_SOURCE_DIR "/examples/sample-log.sql");
  ASSERT_EQ(std::system(load.c_str()), 0);
  const long long distinct =
      SqliteDb(sample).QueryNumber("SELECT count(*) FROM (SELECT DISTINCT CallSign, DigiBand, QSOMode FROM Log)");
  ASSERT_GT(distinct, 0);
  const Json j = RunJson({sample, "--json"});
  const Strings total = j["rows"].items.at(6)["cells"].StringItems();
  ASSERT_EQ(total.size(), 4u);
  EXPECT_EQ(total[0], std::to_string(distinct));
  const long long p = std::stoll(total[1]), o = std::stoll(total[2]), d = std::stoll(total[3]);
  EXPECT_EQ(j["score"].text, std::to_string(p * (o + d)));
  EXPECT_EQ(j["score_line"].text, "Score: " + total[1] + "*(" + total[2] + "+" + total[3] + ")=" + j["score"].text);
}

// ---------------------------------------------------------------- ADIF and Cabrillo logs

// A small log of the own station UT0ZZ (UR, EU): on 20 m a UR station (1 point, oblast UR05),
// a German (2) and its dupe, a maritime mobile (no country: 5, its empty prefix a multiplier);
// on 40 m the German again in SSB (2); on 15 m a Japanese portable (5); on 30 m, a band without
// a grid row, a US station (5); and a record without callsign.
constexpr const char* kSmallAdif =
    "Small test log\n<ADIF_VER:5>3.1.0<EOH>\n"
    "<CALL:5>UX1AA<BAND:3>20m<MODE:2>CW<RST_RCVD:3>599<SRX_STRING:4>UR05<STATION_CALLSIGN:5>UT0ZZ<EOR>\n"
    "<CALL:5>dl1ab<BAND:3>20m<MODE:2>CW<RST_RCVD:3>599<SRX_STRING:3>001<EOR>\n"
    "<CALL:5>DL1AB<FREQ:6>14.030<MODE:2>CW<RST_RCVD:3>599<SRX_STRING:3>001<EOR>\n"
    "<CALL:9>UR5ABC/MM<BAND:3>20m<MODE:2>CW<RST_RCVD:3>599<SRX_STRING:3>002<EOR>\n"
    "<CALL:5>DL1AB<BAND:3>40m<MODE:3>SSB<SUBMODE:3>LSB<RST_RCVD:2>59<SRX_STRING:3>003<EOR>\n"
    "<CALL:8>JA1ABC/P<BAND:3>15m<MODE:2>CW<RST_RCVD:3>599<SRX_STRING:3>004<EOR>\n"
    "<BAND:3>15m<MODE:2>CW<EOR>\n"
    "<CALL:5>K1ABC<FREQ:6>10.110<MODE:2>CW<RST_RCVD:3>599<SRX_STRING:3>005<EOR>\n";

constexpr const char* kSmallCabrillo =
    "START-OF-LOG: 3.0\nCONTEST: VONDREL-DX\nCALLSIGN: UT0ZZ\n"
    "QSO: 14025 CW 2024-11-02 1200 UT0ZZ 599 001 UX1AA     599 UR05\n"
    "QSO: 14025 CW 2024-11-02 1201 UT0ZZ 599 002 dl1ab     599 001\n"
    "QSO: 14030 CW 2024-11-02 1202 UT0ZZ 599 003 DL1AB     599 001\n"
    "QSO: 14030 CW 2024-11-02 1203 UT0ZZ 599 004 UR5ABC/MM 599 002\n"
    "QSO:  7050 PH 2024-11-02 1204 UT0ZZ 59  005 DL1AB     59  003\n"
    "QSO: 21030 CW 2024-11-02 1205 UT0ZZ 599 006 JA1ABC/P  599 004\n"
    "QSO: 21030 CW 2024-11-02 1206 UT0ZZ 599 007\n"
    "QSO: 10110 CW 2024-11-02 1207 UT0ZZ 599 008 K1ABC     599 005\n"
    "END-OF-LOG:\n";

class ScoreFileCli : public ScoreCli {
 protected:
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir.File(name), std::ios::binary) << text;
    return dir.File(name);
  }
};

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

TEST_F(ScoreFileCli, ACountryFileBesideTheProgramComesFirst) {
  // The program in a folder of its own, with a cty.dat that puts DL in a made-up country.
  std::filesystem::create_directory(dir.File("bin"));
  const std::string program = dir.File("bin/vondrel-score");
  std::filesystem::copy_file(VDX_SCORE_BIN, program);
  std::filesystem::permissions(program, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
  Write("bin/cty.dat",
        "Ukraine:                  16:  29:  EU:   50.00:   -30.00:    -2.0:  UR:\n    UR,UT,UX;\n"
        "Testland:                 14:  28:  EU:   50.00:   -10.00:    -1.0:  T9X:\n    DL;\n");
  const Outcome version = Run({"--version"}, program);
  EXPECT_EQ(version.out.rfind("vondrel-score " VDX_VERSION "\ncty.dat: " + dir.File("bin/cty.dat") + " (file of 20", 0),
            0u)
      << version.out;
  const Outcome o = Run({Write("small.adi", kSmallAdif), "--qsos", "-"}, program);
  EXPECT_NE(o.out.find("\n4,DL1AB,14,CW,T9X,EU,"), std::string::npos) << o.out;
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

TEST_F(ScoreFileCli, CabrilloRoundTripGivesTheSameScore) {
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

// The header lines of a Cabrillo text (before the first QSO:), CR LF taken off.
Strings HeaderLines(const std::string& cabrillo) {
  Strings out;
  for (std::string line : Outcome::Lines(cabrillo)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("QSO:", 0) == 0) break;
    out.push_back(line);
  }
  return out;
}

bool Has(const Strings& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A log as WSJT-X writes it (own station DL1ZZZ): UT6AB and K1ABC worked in FT8 and in FT4 (the
// latter as MFSK with SUBMODE FT4) on 20 m, UR5XYZ in SSB and in AM on 40 m, and a record
// without a date. Cabrillo writes FT8 and FT4 both DG and AM as PH, so three QSOs that count in
// the log are duplicates in the file; the undated one is not in the file at all.
TEST_F(ScoreFileCli, ClaimedScoreIsTheScoreOfTheQsoLinesWritten) {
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

TEST_F(ScoreFileCli, CabrilloHeaderFromTheHeaderFileAndTheQsos) {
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

TEST_F(ScoreFileCli, CabrilloSentExchangeAndStdout) {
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

TEST_F(ScoreFileCli, ImportWritesTheHostsTableThatScoresAlike) {
  const std::string sample = VDX_SOURCE_DIR "/examples/sample-log.adi";
  const std::string out = dir.File("imported.db");
  const Outcome imp = Run({"import", sample, out, "--table", "Contest \"2024\""});
  EXPECT_EQ(imp.status, 2) << "the sample's broken records are skipped";
  EXPECT_NE(imp.err.find("skipped: no callsign"), std::string::npos);
  const Json fromFile = JsonReader::Parse(Run({sample, "--json"}).out);
  const Json fromDb = RunJson({out, "--table", "Contest \"2024\"", "--json"});
  EXPECT_EQ(fromDb["score_line"].text, fromFile["score_line"].text);
  for (size_t row = 0; row < 7; ++row)
    EXPECT_EQ(fromDb["rows"].items.at(row)["cells"].StringItems(),
              fromFile["rows"].items.at(row)["cells"].StringItems());
  SqliteDb imported(out);
  EXPECT_EQ(imported.QueryNumber("SELECT count(*) FROM \"Contest \"\"2024\"\"\" WHERE CallSign = 'OK/UR0IM' AND "
                                 "MainPrefix = 'OK/UR0' AND DXCCPrefix = 'OK' AND Continent = 'EU' AND CQZone = 15"),
            1);
  EXPECT_EQ(imported.QueryNumber("SELECT count(*) FROM \"Contest \"\"2024\"\"\" WHERE CallSign LIKE '%/MM' AND "
                                 "DXCCPrefix = '' AND Continent = '' AND CQZone IS NULL"),
            imported.QueryNumber("SELECT count(*) FROM \"Contest \"\"2024\"\"\" WHERE CallSign LIKE '%/MM'"));
  // A second import into the same table (any letter case) fails, saying so, and leaves the table as
  // it was; with --replace it writes the table anew.
  const Outcome again = Run({"import", sample, out, "--table", "contest \"2024\""});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.ErrLines().back(),
            "vondrel-score: " + out +
                ": a table \"contest \"2024\"\" is there already; import --replace writes it anew, its "
                "rows lost");
  EXPECT_EQ(RunJson({out, "--table", "Contest \"2024\"", "--json"})["score_line"].text, fromFile["score_line"].text);
  const Outcome replaced =
      Run({"import", VDX_SOURCE_DIR "/tests/data/wsjtx-like.adi", out, "--table", "Contest \"2024\"", "--replace"});
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(replaced.out, "9 QSOs written to table \"Contest \"2024\"\" of " + out + ", 0 records skipped\n");
  EXPECT_EQ(RunJson({out, "--table", "Contest \"2024\"", "--json"})["score_line"].text, "Score: 58*(0+6)=348");
  // A file that is no database is not touched.
  const std::string notes = Write("notes.txt", "my notes\n");
  EXPECT_EQ(Run({"import", sample, notes}).status, 1);
  EXPECT_EQ(ReadWhole(notes), "my notes\n");
}

// The own station and what a Cabrillo file needs go into the database with the log, so that the
// database scores and writes as the file does; a host's table, which has neither, says so.
TEST_F(ScoreFileCli, ADatabaseLogKeepsTheOwnStationAndTheCabrilloFields) {
  const std::string adif = VDX_SOURCE_DIR "/tests/data/wsjtx-like.adi", out = dir.File("w.db");
  ASSERT_EQ(Run({"import", adif, out}).status, 0);
  const Outcome scored = Run({out, "--strict"});
  EXPECT_EQ(scored.status, 0) << scored.err;
  EXPECT_NE(scored.out.find("Score: 58*(0+6)=348"), std::string::npos) << "as the ADIF log of DL1ZZZ scores";
  const Outcome written = Run({out, "--cabrillo", "-"});
  EXPECT_EQ(written.status, 0) << written.err;
  const Strings header = HeaderLines(written.out);
  EXPECT_TRUE(Has(header, "CALLSIGN: DL1ZZZ"));
  EXPECT_TRUE(Has(header, "CLAIMED-SCORE: 155"));
  EXPECT_EQ(written.out.find("0000-00-00"), std::string::npos);
  EXPECT_NE(written.out.find("QSO: 14075 DG 2024-11-02 1200 DL1ZZZ        -10 -      UT6AB         -12 -\r\n"
                             "QSO: 14081 DG 2024-11-02 1210 DL1ZZZ"),
            std::string::npos)
      << "in time order, with frequency and reports: " << written.out;
  // --own-call stands over what the table keeps: UT0ZZ, a UR station.
  EXPECT_NE(Run({out, "--own-call", "UT0ZZ"}).out.find("Score: 23*(0+6)=138"), std::string::npos);
  // The table by another spelling of its name, which SQLite finds: the station kept with it too.
  const Outcome otherCase = Run({out, "--table", "LOG", "--strict"});
  EXPECT_EQ(otherCase.status, 0) << otherCase.err;
  EXPECT_NE(otherCase.out.find("Score: 58*(0+6)=348"), std::string::npos) << otherCase.out;

  // A log without its own callsign is imported with a warning, and scores with one.
  const std::string bare = Write("bare.adi", "<CALL:5>UX1AA<BAND:3>20m<MODE:2>CW<EOR>");
  const Outcome imp = Run({"import", bare, dir.File("bare.db")});
  EXPECT_EQ(imp.status, 0);
  EXPECT_NE(imp.err.find("warning: no own callsign in the log (--own-call): none kept with the table"),
            std::string::npos)
      << imp.err;
  EXPECT_EQ(Run({dir.File("bare.db"), "--strict"}).status, 2);
  EXPECT_EQ(Run({"import", bare, dir.File("own.db"), "--own-call", "UT0ZZ"}).err, "");
  EXPECT_EQ(Run({dir.File("own.db"), "--strict"}).status, 0);
  // A table written anew without an own callsign keeps none of the station it replaced.
  EXPECT_EQ(Run({"import", bare, dir.File("own.db"), "--replace", "--table", "LOG"}).status, 0);
  EXPECT_EQ(Run({dir.File("own.db"), "--strict"}).status, 2);

  // The host's own table: the station assumed, and no Cabrillo file without dates.
  EXPECT_EQ(Run({LogFile(), "--strict"}).status, 2);
  const Outcome host = Run({LogFile(), "--own-call", "UT0ZZ", "--cabrillo", dir.File("h.log")});
  EXPECT_EQ(host.status, 1);
  EXPECT_NE(host.err.find("no QSO of the log has a date and time"), std::string::npos) << host.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("h.log")));
}

TEST_F(ScoreFileCli, HelpShowsTheOptionsAndTheTableLayout) {
  const Outcome o = Run({"--help"});
  EXPECT_EQ(o.status, 0);
  for (const char* part :
       {"--format adif|cabrillo|sqlite", "--own-call", "--cty FILE", "--qsos FILE.csv|-", "--cabrillo OUT.log|-",
        "--header FILE", "--sent-exchange TEXT", "--replace", "VondrelStation", "--strict", "import LOG OUT.db",
        "QSOReportRecived", "CQZone", "exit status"})
    EXPECT_NE(o.out.find(part), std::string::npos) << part;
}

// ---------------------------------------------------------------- outputs and exit statuses

// Where a spawned run's standard output goes, and the limits it runs under.
struct Spawn {
  enum class Stdout { File, DevFull, Closed, ReaderGone } out = Stdout::File;
  long fileSizeLimit = 0;  // RLIMIT_FSIZE in bytes (0: none), as ulimit -f sets it: a full disk
};

class ScoreOutputCli : public ScoreFileCli {
 protected:
  // Starts the tool with stdout and stderr into the files given (stdout as `how` says).
  pid_t Start(const Strings& args, const std::string& out, const std::string& err, Spawn how = {}) const {
    std::vector<std::string> argv{VDX_SCORE_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> ptrs;
    for (std::string& a : argv) ptrs.push_back(a.data());
    ptrs.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int in = open("/dev/null", O_RDONLY), e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(e, 2);
    switch (how.out) {
      case Spawn::Stdout::File: dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1); break;
      case Spawn::Stdout::DevFull: dup2(open("/dev/full", O_WRONLY), 1); break;
      case Spawn::Stdout::Closed: close(1); break;
      case Spawn::Stdout::ReaderGone: {
        int fds[2];
        if (pipe(fds) != 0) _exit(99);
        close(fds[0]);
        dup2(fds[1], 1);
        signal(SIGPIPE, SIG_IGN);
        break;
      }
    }
    if (how.fileSizeLimit > 0) {
      const rlimit limit{static_cast<rlim_t>(how.fileSizeLimit), static_cast<rlim_t>(how.fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execv(ptrs[0], ptrs.data());
    _exit(98);
  }
  static int Wait(pid_t pid) {
    int raw = 0;
    if (waitpid(pid, &raw, 0) != pid) return -1;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  Outcome RunSpawned(const Strings& args, Spawn how) const {
    const std::string out = dir.File("out.txt"), err = dir.File("err.txt");
    std::filesystem::remove(out);
    Outcome o;
    o.status = Wait(Start(args, out, err, how));
    o.out = ReadWhole(out);
    o.err = ReadWhole(err);
    return o;
  }
  // The names in the test's folder: what a run left there.
  Strings FolderNames() const {
    Strings names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ScoreOutputCli, TwoImportsIntoOneNewDatabaseLeaveTheWinnersFile) {
  const std::string log = Write("small.adi", kSmallAdif);
  constexpr int kPairs = 20;
  std::vector<pid_t> pids;
  for (int i = 0; i < kPairs; ++i)
    for (const char* side : {"a", "b"}) {
      const std::string name = "pair" + std::to_string(i) + side;
      pids.push_back(Start({"import", log, dir.File("pair" + std::to_string(i) + ".db")}, dir.File(name + ".out"),
                           dir.File(name + ".err")));
    }
  std::vector<int> status;
  for (const pid_t pid : pids) status.push_back(Wait(pid));
  for (int i = 0; i < kPairs; ++i) {
    SCOPED_TRACE(i);
    const std::string made = dir.File("pair" + std::to_string(i) + ".db");
    ASSERT_TRUE(std::filesystem::exists(made)) << "the winner's file is gone";
    EXPECT_EQ(SqliteDb(made).QueryNumber("SELECT count(*) FROM Log"), 7);
    // One wins (2: the log's record without callsign is skipped); the other fails and says why.
    const int a = status[2 * static_cast<size_t>(i)], b = status[2 * static_cast<size_t>(i) + 1];
    EXPECT_EQ(std::min(a, b), 1);
    EXPECT_EQ(std::max(a, b), 2);
    const std::string loser = ReadWhole(dir.File("pair" + std::to_string(i) + (a == 1 ? "a" : "b") + ".err"));
    EXPECT_TRUE(loser.find("a table \"Log\" is there already") != std::string::npos ||
                loser.find(made + ": made by another program meanwhile") != std::string::npos)
        << loser;
  }
  // Nothing but the logs, the databases and the runs' outputs: no file half made.
  for (const std::string& name : FolderNames())
    EXPECT_TRUE(name.ends_with(".db") || name.ends_with(".out") || name.ends_with(".err") || name == "small.adi" ||
                name == "log.db")
        << name;
}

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
    const Outcome o = Run(args);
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

TEST_F(ScoreOutputCli, ImportIntoALockedDatabaseGivesUpAtTheTimeoutAndWritesNothing) {
  const std::string log = Write("small.adi", kSmallAdif);
  const int limit = 2;
  const Strings args{"import", log, LogFile(), "--table", "New", "--timeout", std::to_string(limit)};
  const std::string dbBytes = ReadWhole(LogFile());
  {
    ExclusiveLockHolder holder(LogFile());
    ASSERT_TRUE(holder.Locked());
    const auto t0 = std::chrono::steady_clock::now();
    const Outcome o = Run(args);
    // Loose for a loaded machine; without the bound the driver waits 100 s and more.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 3 * limit + 2);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.ErrLines().back(), "vondrel-score: " + LogFile() +
                                       ": [SQLite]database is locked (5): another program held a lock on it for all "
                                       "of --timeout 2 s; nothing imported");
  }
  EXPECT_EQ(ReadWhole(LogFile()), dbBytes) << "no half table";
  EXPECT_EQ(Run({"import", log, LogFile(), "--timeout", "soon"}).err,
            "vondrel-score: --timeout takes a whole number of seconds, not soon\n");
  // Free again, the same import goes through.
  EXPECT_EQ(Run(args).status, 2);
  EXPECT_EQ(SqliteDb(LogFile()).QueryNumber("SELECT count(*) FROM New"), 7);
}

TEST_F(ScoreOutputCli, AFullDiskLeavesTheFileThatWasThereWhole) {
  const std::string sample = VDX_SOURCE_DIR "/examples/sample-log.adi";
  const std::string good = Write("good.log", "START-OF-LOG: 3.0\nCALLSIGN: UT0ZZ\nEND-OF-LOG:\n");
  const Strings before = FolderNames();
  // The sample as Cabrillo or CSV is some 30 kB: it cannot be written under 8 kB.
  for (const char* option : {"--cabrillo", "--qsos"}) {
    SCOPED_TRACE(option);
    const Outcome o = RunSpawned({sample, option, good}, {.fileSizeLimit = 8192});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("vondrel-score: " + good + ": cannot be written: File too large\n"), std::string::npos)
        << o.err;
    EXPECT_EQ(ReadWhole(good), "START-OF-LOG: 3.0\nCALLSIGN: UT0ZZ\nEND-OF-LOG:\n");
    Strings after = FolderNames();
    std::erase_if(after, [](const std::string& n) { return n == "out.txt" || n == "err.txt"; });
    EXPECT_EQ(after, before) << "no half-written file beside it";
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
    Spawn::Stdout out;
    const char* cause;
  } streams[] = {
      {Spawn::Stdout::DevFull, "No space left on device"},
      {Spawn::Stdout::Closed, "Bad file descriptor"},
      {Spawn::Stdout::ReaderGone, "Broken pipe"},
  };
  const Strings runs[] = {{LogFile()}, {log, "--json"}, {log, "--qsos", "-"}, {"--help"}, {"--version"}};
  for (const auto& s : streams)
    for (const Strings& args : runs) {
      SCOPED_TRACE(std::string(s.cause) + " " + args[0]);
      const Outcome o = RunSpawned(args, {.out = s.out});
      EXPECT_EQ(o.status, 1);
      const Strings err = o.ErrLines();
      ASSERT_FALSE(err.empty());
      EXPECT_EQ(err.back(), std::string("vondrel-score: standard output: cannot be written: ") + s.cause);
    }
  // The database is not where the output went, though its file was opened after stdout was closed.
  const std::string dbBytes = ReadWhole(LogFile());
  RunSpawned({LogFile()}, {.out = Spawn::Stdout::Closed});
  EXPECT_EQ(ReadWhole(LogFile()), dbBytes);
}

TEST_F(ScoreOutputCli, FilesWrittenInFullWithStdoutLostGiveStatusThree) {
  const std::string log = Write("small.adi", kSmallAdif);
  const std::string csv = dir.File("qsos.csv"), made = dir.File("new.db");
  const struct {
    Spawn::Stdout out;
    const char* cause;
  } streams[] = {
      {Spawn::Stdout::DevFull, "No space left on device"},
      {Spawn::Stdout::Closed, "Bad file descriptor"},
      {Spawn::Stdout::ReaderGone, "Broken pipe"},
  };
  for (const auto& s : streams) {
    SCOPED_TRACE(s.cause);
    std::filesystem::remove(made);
    std::filesystem::remove(csv);
    const Outcome imported = RunSpawned({"import", log, made}, {.out = s.out});
    EXPECT_EQ(imported.status, 3);
    EXPECT_EQ(imported.ErrLines().back(), "vondrel-score: written in full all the same: table \"Log\" of " + made);
    EXPECT_EQ(SqliteDb(made).QueryNumber("SELECT count(*) FROM Log"), 7);
    // The scorer's file is written, and only the grid lost.
    const Outcome scored = RunSpawned({log, "--qsos", csv}, {.out = s.out});
    EXPECT_EQ(scored.status, 3);
    EXPECT_EQ(scored.ErrLines().back(), "vondrel-score: written in full all the same: " + csv);
    EXPECT_EQ(ReadWhole(csv).rfind("line,", 0), 0u);
    // Where stdout carries an output of its own, it is lost with stdout: a failure.
    const Outcome cabrillo =
        RunSpawned({VDX_SOURCE_DIR "/examples/sample-log.adi", "--qsos", csv, "--cabrillo", "-"}, {.out = s.out});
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
}  // namespace vdx::sqlitetest
#endif
