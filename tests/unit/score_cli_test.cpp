// The vondrel-score tool, run as a program on real SQLite log files: its text and JSON output,
// its options, its failures, and the bundled sample log.
#ifdef VDX_SCORE_BIN
#include <gtest/gtest.h>
#include <sys/wait.h>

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

#include "sqlite_fixture.h"
#include "vondrel_version.h"

namespace vdx::sqlitetest {
namespace {

using Strings = std::vector<std::string>;

// ---------------------------------------------------------------- a small JSON reader

struct Json {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  std::string text;  // a string's value, a number's digits
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> members;

  const Json& operator[](const std::string& key) const {
    for (const auto& m : members)
      if (m.first == key) return m.second;
    throw std::runtime_error("no member " + key);
  }
  Strings StringItems() const {
    Strings out;
    for (const Json& j : items) out.push_back(j.text);
    return out;
  }
};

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
          v.members.emplace_back(std::move(key), Value());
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

std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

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

  Outcome Run(const Strings& args) const {
    std::string cmd = ShellQuote(VDX_SCORE_BIN);
    for (const std::string& a : args) cmd += " " + ShellQuote(a);
    const std::string out = dir.File("out.txt"), err = dir.File("err.txt");
    cmd += " >" + ShellQuote(out) + " 2>" + ShellQuote(err) + " </dev/null";
    Outcome o;
    const int raw = std::system(cmd.c_str());
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.out = ReadFile(out);
    o.err = ReadFile(err);
    return o;
  }
  Json RunJson(const Strings& args) const {
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    return JsonReader::Parse(o.out);
  }

  TempFolder dir;
  std::unique_ptr<SqliteDb> db;
};

TEST_F(ScoreCli, TextShowsTheGridAndTheScoreLine) {
  const Outcome o = Run({LogFile()});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "");
  const Strings lines = o.OutLines();
  ASSERT_EQ(lines.size(), 9u) << o.out;
  EXPECT_EQ(lines[0], "Band   QSOs  Points  UR Oblast  DXCC");
  EXPECT_EQ(lines[1], "160");
  EXPECT_EQ(lines[4], "20        2       3          1     2");
  EXPECT_EQ(lines[7], "Total     3       8          1     3");
  EXPECT_EQ(lines[8], "Score: 8*(1+3)=32");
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
  db->Exec(
      "CREATE TABLE \"NoZone\" (\"CallSign\", \"DigiBand\", \"QSOMode\", \"QSOReportRecived\", \"DXCCPrefix\", "
      "\"MainPrefix\", \"Continent\");\nINSERT INTO \"NoZone\" VALUES ('K1ABC','14','CW','','K','K','NA')");
  const struct {
    Strings args;
    std::string message;  // in the one line, after "vondrel-score: "
  } cases[] = {
      {{dir.File("missing.db")}, dir.File("missing.db") + ": no such file"},
      {{dir.File("")}, "not a regular file"},
      {{dir.File("notes.txt")}, "file is not a database"},
      {{LogFile(), "--table", "Nope"}, "no such table: Nope"},
      {{LogFile(), "--table", "NoZone"}, "LogQuery: Field 'CQZone' not found"},
      {{"--odbc", "Driver={No Such Driver}"}, "cannot connect"},
      {{}, "usage"},
      {{LogFile(), LogFile()}, "more than one log file"},
      {{LogFile(), "--tabel", "Log"}, "unknown option --tabel"},
      {{LogFile(), "--table"}, "--table needs a value"},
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

TEST_F(ScoreCli, VersionIsTheProjectVersion) {
  const Outcome o = Run({"--version"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "vondrel-score " VDX_VERSION "\n");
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

}  // namespace
}  // namespace vdx::sqlitetest
#endif
