// Country lookup on Debian's real cty.dat (hamradio-files), the main prefix, and how a log's
// format is recognised.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "logs/callsign.h"
#include "logs/cty_file.h"
#include "logs/log_format.h"

namespace vdx::logs {
namespace {

// Country lookup is checked against the installed country file, along with the main prefix, the
// callsign form and log format detection. Tests that only ask questions share the one parsed
// database from DebianCty, while those that alter, cut or re-read the text start from the raw
// bytes of DebianCtyBytes. The shared database is const, so the tests can run in any order. Most
// are tables of cases, each giving an input and the answer expected for it.
std::string DebianCtyBytes() {
  const Text path = FindDefaultCty();
  if (path.empty()) throw std::runtime_error("Debian's cty.dat is not installed (tools/setup installs hamradio-files)");
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The static is built by the first call and reused afterwards, so the file is parsed once per
// process. If LoadCty throws, the static stays unbuilt and the next call tries again. References
// and Entity pointers taken from it stay valid for the rest of the test.
const CtyDat& DebianCty() {
  static const CtyDat db = LoadCty(FindDefaultCty());
  return db;
}

TEST(CtyDat, RulesOnRealEntries) {
  struct Case {
    const char* call;
    const char* dxcc;
    const char* continent;
    int cq;
    const char* why;
  } cases[] = {
      {"UT0ZZ", "UR", "EU", 16, "a plain prefix"},
      {"UT0ZZ/P", "UR", "EU", 16, "/P stripped"},
      {"UT0ZZ/QRP", "UR", "EU", 16, "/QRP stripped"},
      {"UT0ZZ/M", "UR", "EU", 16, "/M stripped"},
      {"DL/UT0ZZ", "DL", "EU", 14, "the shorter part before the slash is the prefix"},
      {"UT0ZZ/DL", "DL", "EU", 14, "the shorter part after the slash is the prefix"},
      {"KH6/UT0ZZ", "KH6", "OC", 31, "a prefix of a DX entity"},
      {"DL/UT0ZZ/P", "DL", "EU", 14, "suffix stripped first, then the prefix taken"},
      {"UT0AB/P/QRP", "UR", "EU", 16, "two suffixes, both stripped"},
      {"UT1AB/LH", "UR", "EU", 16, "a lighthouse, not Norway's LH"},
      {"UT1AB/R", "UR", "EU", 16, "a rover, not Russia's R"},
      {"UT1AB/YOTA", "UR", "EU", 16, "not Romania's YO"},
      {"UT1AB/JOTA", "UR", "EU", 16, "JOTA, not Japan"},
      {"UT1AB/BCN", "UR", "EU", 16, "a beacon, not China's B"},
      {"UT1AB/J", "UR", "EU", 16, "/J names no place"},
      {"UT1AB/QRPP", "UR", "EU", 16, "/QRPP names no place"},
      {"UT1AB/XYZ", "UR", "EU", 16, "a part no prefix spells (XY is one, Z is left): the home call"},
      {"UT1AB/OH2", "OH", "EU", 15, "a prefix with its area digit after the call names a place"},
      {"K1ABC", "K", "NA", 5, "the entity's zone"},
      {"K6ABC", "K", "NA", 3, "K6(3): the prefix's zone override"},
      {"K1ABC/4", "K", "NA", 5, "the digit replaces the area digit: K4ABC"},
      {"K1ABC/6", "K", "NA", 3, "K6ABC, whose K6(3) gives zone 3"},
      {"K1ABC/0", "K", "NA", 4, "K0(4) after the digit moved"},
      {"UA9FAA", "UA", "EU", 17, "UA9F(17) of European Russia: the longest prefix, not UA9"},
      {"RA0AA", "UA9", "AS", 18, "RA0A(18) of Asiatic Russia, longer than RA0(19)"},
      {"7O2A", "7O", "AS", 37, "=7O2A(37): an exact call with its zone"},
      {"7O2A/P", "7O", "AS", 21, "the exact call matches only as logged: 7O by prefix"},
      {"UR3IDD/MM", "UR", "EU", 15, "=UR3IDD/MM(15): an exact call wins over /MM"},
      {"4U1VIC", "4U1V", "EU", 15, "=4U1VIC under *4U1V: a marked entity, '*' dropped"},
      {"IT9ABC", "IT9", "EU", 15, "Sicily (*IT9), a WAE entity, by prefix"},
      {"TA1ABC", "TA1", "EU", 20, "European Turkey (*TA1)"},
      {"TA2ABC", "TA", "AS", 20, "Asiatic Turkey"},
      {"G0FBJ", "GM", "EU", 14, "listed under Scotland and Shetland: the first in the file wins"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.call) + ": " + c.why);
    const CtyCountry r = DebianCty().Lookup(c.call);
    // A null entity ends the whole test here, so the cases after it are not run.
    ASSERT_NE(r.Entity, nullptr);
    EXPECT_EQ(r.DxccPrefix, c.dxcc);
    EXPECT_EQ(r.Continent, c.continent);
    EXPECT_EQ(r.CqZone, c.cq);
    EXPECT_FALSE(r.NoCountry);
  }
}

TEST(CtyDat, CallsWithNoCountry) {
  // /MM and /AM place a station in no country: the flag is set and the texts are empty. In
  // G4ABC/MM/QRP the /QRP must be stripped first, or the /MM behind it would be missed. An exact
  // entry still wins, as UR3IDD/MM shows in the table above.
  for (const char* call : {"UT0ZZ/MM", "DL1ZZZ/AM", "G4ABC/MM", "G4ABC/MM/QRP"}) {
    const CtyCountry r = DebianCty().Lookup(call);
    EXPECT_TRUE(r.NoCountry) << call;
    EXPECT_EQ(r.DxccPrefix, "") << call;
    EXPECT_EQ(r.Continent, "") << call;
  }
  // Here nothing matches, which is a different answer: the entity is null but NoCountry stays
  // false. Callers can so tell an unknown call from one that is known to count for no country.
  for (const char* call : {"QQ1QQ", "", "/", "0"}) {
    const CtyCountry r = DebianCty().Lookup(call);
    EXPECT_EQ(r.Entity, nullptr) << call;
    EXPECT_FALSE(r.NoCountry) << call;
    EXPECT_EQ(r.DxccPrefix, "") << call;
  }
}

TEST(CtyDat, ContinentOverrideOnItsEntryOnly) {
  // Debian's file carries no continent override; add one to a real entry of it.
  std::string bytes = DebianCtyBytes();
  // The leading comma makes the text match a whole list entry, not the tail of a longer key.
  const std::string entry = ",RA0A(18)[32]";
  const size_t at = bytes.find(entry);
  // Without this stop a missing entry would go unnoticed: npos plus the 13 characters of the entry
  // wraps round to 12, and the override would land in the file's first line.
  ASSERT_NE(at, std::string::npos);
  bytes.insert(at + entry.size(), "{EU}");
  const CtyDat db = CtyDat::Parse(bytes);
  // RA0AA matches the changed key RA0A, so only its continent moves to EU; zone and prefix stay as
  // they were. RA0BA and RA9AA match other keys of the same entity and keep AS.
  EXPECT_EQ(db.Lookup("RA0AA").Continent, "EU");
  EXPECT_EQ(db.Lookup("RA0AA").CqZone, 18);
  EXPECT_EQ(db.Lookup("RA0AA").DxccPrefix, "UA9");
  EXPECT_EQ(db.Lookup("RA0BA").Continent, "AS");
  EXPECT_EQ(db.Lookup("RA9AA").Continent, "AS");
}

TEST(CtyDat, BrokenFilesNameTheirLine) {
  const std::string real = DebianCtyBytes();
  // Cutting just before the last semicolon leaves the final list open, with the rest of the file
  // intact.
  const size_t lastSemicolon = real.rfind(';');
  struct Case {
    const char* what;
    std::string bytes;
    const char* part;
  } cases[] = {
      {"the last list has no ';'", real.substr(0, lastSemicolon), "has no ';'"},
      {"a zone that is no number", "Monaco:  xx:  27:  EU:   43.73:    -7.40:    -1.0:  3A:\n    3A;\n", "line 1"},
      {"an entity line with too few fields", real.substr(0, real.find('\n')).substr(0, 30) + "\n", "line 1"},
      {"a broken override", "Monaco: 14: 27: EU: 43.73: -7.40: -1.0: 3A:\n    3A(14;\n", "line 2"},
      {"nothing at all", "", "no entity"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      CtyDat::Parse(c.bytes);
      // Reached only when Parse returned without throwing.
      ADD_FAILURE() << "parsed";
    } catch (const CtyError& e) {
      EXPECT_NE(std::string(e.what()).find(c.part), std::string::npos) << e.what();
    }
  }
  // A file that cannot be opened raises the same type as a broken one, so a caller needs one
  // handler for both.
  EXPECT_THROW(LoadCty("/nonexistent/cty.dat"), CtyError);
}

TEST(CtyDat, TheWholeFileIsRead) {
  const CtyDat& db = DebianCty();
  // The sizes are lower bounds, so a file with more entries still passes.
  EXPECT_GT(db.Entities().size(), 300u);
  EXPECT_GT(db.ExactCount(), 10000u);
  EXPECT_EQ(db.Entities().front().DxccPrefix, "1A");
  // Every entity's own primary prefix that the file also lists as a prefix leads back to it.
  int checked = 0;
  // The loop must take each entity by reference: the test compares addresses, and a copy would
  // never equal the entity that Lookup points to.
  for (const CtyEntity& e : db.Entities()) {
    const CtyCountry r = db.Lookup(e.DxccPrefix);
    if (r.Entity == &e) ++checked;
  }
  // Not every entity has to lead back, because its primary prefix may be missing from the lists or
  // stand first under another one.
  EXPECT_GT(checked, 250);
}

// Every key of the real file, read here with a plain split of its lists: an exact callsign is
// found as logged, a prefix as a callsign of its own, each with the first entity listing it.
TEST(CtyDat, EveryKeyOfTheFileLeadsToTheFirstEntityListingIt) {
  std::map<std::string, std::string> exact, prefixes;  // key -> entity name
  std::istringstream in(DebianCtyBytes());
  std::string line, entity;
  while (std::getline(in, line)) {
    // A line that starts without a blank opens an entity, whose name runs up to the first colon.
    // Its lists may span several lines, so the name is kept until the next such line.
    if (!line.empty() && line[0] != ' ') {
      entity = line.substr(0, line.find(':'));
      continue;
    }
    std::istringstream tokens(line.substr(0, line.find(';')));
    for (std::string t; std::getline(tokens, t, ',');) {
      // For a token of blanks alone the search gives npos, and erase then clears all of it.
      t.erase(0, t.find_first_not_of(' '));
      // Overrides and a trailing CR are cut off, so "=7O2A(37)" becomes "=7O2A". What is left of
      // an empty token is skipped below.
      t = t.substr(0, t.find_first_of("([<{~ \r"));
      if (t.empty()) continue;
      // emplace leaves an existing key alone, which gives the rule under test: the first entity to
      // list a key owns it.
      if (t[0] == '=') exact.emplace(t.substr(1), entity);
      else prefixes.emplace(t, entity);
    }
  }
  const CtyDat& db = DebianCty();
  // Equal sizes show that the parser neither dropped a key nor made one up; the loop below then
  // checks the owners.
  EXPECT_EQ(db.ExactCount(), exact.size());
  EXPECT_EQ(db.PrefixCount(), prefixes.size());
  for (const auto* keys : {&exact, &prefixes}) {
    for (const auto& [key, name] : *keys) {
      // Two kinds of prefix cannot be asked for as a callsign: one that is also an exact call,
      // since the exact entry wins, and one with a slash, since Lookup would take it apart.
      if (keys == &prefixes && (exact.contains(key) || key.find('/') != std::string::npos)) continue;
      const CtyCountry r = db.Lookup(key);
      ASSERT_NE(r.Entity, nullptr) << key;
      EXPECT_EQ(r.Entity->Name, name) << key;
    }
  }
  for (const char* absent : {"QQ", "Q", "=", "!"}) EXPECT_EQ(db.Lookup(absent).Entity, nullptr) << absent;
}

TEST(MainPrefix, UpToTheLastDigitAfterTheSuffixIsStripped) {
  struct Case {
    const char *call, *main;
  } cases[] = {
      {"UT0ZZ", "UT0"},       {"UT0ZZ/P", "UT0"},  {"UT0ZZ/QRP", "UT0"}, {"DL/UT0ZZ", "DL/UT0"}, {"UR5ABC/MM", "UR5"},
      {"K1ABC/4", "K1ABC/4"}, {"3DA0XYZ", "3DA0"}, {"RAEM", "RAEM"},     {"EM10ABC", "EM10"},    {"", ""},
      {"UT0AB/P/QRP", "UT0"}, {"UT1AB/LH", "UT1"}, {"UT1AB/YOTA", "UT1"}};
  // After stripping, the text is cut behind its last digit: EM10ABC gives EM10. K1ABC/4 stays
  // whole because /4 is not stripped and its 4 is the last digit. RAEM has no digit and stays
  // whole too.
  for (const Case& c : cases) EXPECT_EQ(MainPrefix(c.call), c.main) << c.call;
  // Normalising trims blanks and tabs and raises the case, but keeps the suffix.
  EXPECT_EQ(NormaliseCall("  ut0zz/p\t"), "UT0ZZ/P");
}

TEST(CallsignForm, TellsCallsFromExchangeFields) {
  for (const char* call : {"UT0ZZ", "4U1ITU", "2E0ABC", "1A0KM", "DL/UT0ZZ/P", "K1ABC/4", "R1ANC", "B1Z"})
    EXPECT_TRUE(HasCallsignForm(call)) << call;
  // Reports, serial numbers, oblast codes and locators must fail, as must a call with an empty
  // part (UT0ZZ/, UT0ZZ//P) or a hyphen.
  for (const char* field : {"599", "001", "UR05", "KN28", "5NN", "DL", "", "/", "UT0ZZ/", "UT0ZZ//P", "UT0-ZZ"})
    EXPECT_FALSE(HasCallsignForm(field)) << field;
}

TEST(LogFormat, RecognisedByContent) {
  // The bytes are a std::string because the SQLite header holds NULs. Its length is given as 18,
  // the 15 characters of the text plus three bytes; built without a length it would end at the
  // first NUL.
  struct Case {
    std::string bytes;
    LogFormat format;
  } cases[] = {
      {std::string("SQLite format 3\0\x10\x00", 18), LogFormat::Sqlite},
      {"START-OF-LOG: 3.0\nCALLSIGN: UT0ZZ\n", LogFormat::Cabrillo},
      {"\xEF\xBB\xBF\n  start-of-log: 3.0\n", LogFormat::Cabrillo},
      {"<CALL:5>UX1AA<EOR>", LogFormat::Adif},
      {"<adif_ver:5>3.1.0<eoh>", LogFormat::Adif},
      {"  \n<call:5:s>UX1AA<eor>", LogFormat::Adif},
      {"Exported by a logger\n<ADIF_VER:5>3.1.0\n<EOH>\n", LogFormat::Adif},
      {"<?xml version=\"1.0\"?><ADX></ADX>", LogFormat::Unknown},
      {"<html><body>", LogFormat::Unknown},
      {"CALL,BAND,MODE\nUX1AA,20m,CW\n", LogFormat::Unknown},
      {"", LogFormat::Unknown},
      {"SQLite format 2", LogFormat::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectLogFormat(c.bytes), c.format) << c.bytes;
  // Names are matched in lower case only, so "ADIF" is unknown, although detection by content
  // ignores case.
  EXPECT_EQ(LogFormatByName("cabrillo"), LogFormat::Cabrillo);
  EXPECT_EQ(LogFormatByName("ADIF"), LogFormat::Unknown);
  EXPECT_EQ(LogFormatName(LogFormat::Sqlite), "sqlite");
}

}  // namespace
}  // namespace vdx::logs
