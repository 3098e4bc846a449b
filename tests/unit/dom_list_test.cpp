// The domestic multiplier list: its lines, its lookup, its oblast codes, where it is found and
// what _GrabNumber answers.
#include <gtest/gtest.h>

#include <fstream>

#include "domfile/dom_list.h"
#include "base/errors.h"
#include "plugin_fixture.h"

namespace vdx::test {
namespace {

// The domestic list is followed from raw text to the answer given to the host. SplitDomLines cuts
// the text into lines, LookupDomValue finds a value by name and DomLineOblastCode takes the code
// out of a line; these are tested on plain strings. The DomFile tests then put a list on disk,
// open the window, which reads it while being built, and ask through GrabNumber.
std::vector<std::string> Lines(std::string_view text) {
  TStringList l;
  SplitDomLines(text, l);
  return l.Items();
}

TEST(DomLines, LineBreaksAndNul) {
  using V = std::vector<std::string>;
  // The explicit lengths keep the NUL inside the text. Everything from the first NUL on is
  // dropped, so C=3 never becomes a line and a leading NUL leaves no lines at all.
  const struct {
    std::string text;
    V lines;
  } cases[] = {
      {"A=1\r\nB=2\r\n", V{"A=1", "B=2"}},
      {"A=1\nB=2", V{"A=1", "B=2"}},
      {"A=1\rB=2\r", V{"A=1", "B=2"}},
      {"A=1\r\n\r\nB=2", V{"A=1", "", "B=2"}},
      {"\r\n", V{""}},
      {"", V{}},
      {"A=1\n\rB=2", V{"A=1", "", "B=2"}},  // LF then CR: two breaks
      {std::string("A=1\r\nB=2\0C=3\r\n", 15), V{"A=1", "B=2"}},
      {std::string("\0A=1", 4), V{}},
  };
  for (const auto& c : cases) EXPECT_EQ(Lines(c.text), c.lines) << "text of " << c.text.size() << " bytes";
}

TEST(DomLookup, FirstNameMatchIgnoringCaseNothingTrimmed) {
  TStringList l;
  // "AB =" is a name of its own, with the blank as part of it; K=a=b splits at the first equals
  // sign; LONE has no name, so no key finds it.
  SplitDomLines("AB=UR05 x\r\nab=UR07\r\nAB=UR09\r\nAB =UR11\r\nK=a=b\r\nLONE\r\n=UR13 empty\r\n", l);
  const struct {
    const char* key;
    const char* value;
  } cases[] = {
      {"AB", "UR05 x"}, {"ab", "UR05 x"}, {"Ab", "UR05 x"},   {" AB", ""}, {"AB ", "UR11"},
      {"K", "a=b"},     {"LONE", ""},     {"", "UR13 empty"}, {"XYZ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LookupDomValue(l, c.key), c.value) << "key '" << c.key << "'";
  TStringList noEmptyName;
  SplitDomLines("A=1\r\nB=2", noEmptyName);
  EXPECT_EQ(LookupDomValue(noEmptyName, ""), "");
}

TEST(DomOblastCode, FourCharactersAfterTheFirstEqualsThenTrimmed) {
  const struct {
    const char* line;
    bool has;
    const char* code;
  } cases[] = {
      {"A=UR05 x", true, "UR05"},    {"B= UR05", true, "UR0"}, {"E=UR7", true, "UR7"},  {"D=", true, ""},
      {"F=UR05=UR06", true, "UR05"}, {"NOEQUALS", false, ""},  {"=UR22", true, "UR22"},
  };
  // The cut comes before the trim: "B= UR05" gives " UR0" and then "UR0", losing the 5.
  for (const auto& c : cases) {
    // The preset value would show up if a line with an equals sign left the code unset, as "D="
    // must give an empty text.
    Text code = "unchanged";
    EXPECT_EQ(DomLineOblastCode(c.line, code), c.has) << c.line;
    if (c.has) {
      EXPECT_EQ(code, c.code) << c.line;
    }
  }
}

class DomFile : public PluginTest {
 protected:
  // Binary mode keeps the CR LF pairs as written. An existing file is overwritten, and the stream
  // closes at the end of the statement, so the list is complete before Open.
  void WriteList(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string Grab(const std::string& mainPrefix) {
    data.MainPrefix.Set(mainPrefix);
    ShortString answer;
    // The filler makes sure that an empty answer was really written by GrabNumber and is not just
    // zeroed memory.
    std::memset(&answer, '#', sizeof answer);
    GrabNumber(&data, &answer);
    return answer.Get();
  }
};

TEST_F(DomFile, LoadedFromThePluginsFolderOfTheHostExecutable) {
  WriteList(dir.Path() / "Plugins" / "Vondrel.DOM", "UT7=UR05 Kyivska\r\nUR5=" + std::string(300, 'v') + "\r\n");
  Open();
  EXPECT_EQ(fmMainForm->FDomLines().Count(), 2);
  EXPECT_EQ(Grab("UT7"), "UR05 Kyivska");
  EXPECT_EQ(Grab("ut7"), "UR05 Kyivska");
  // A ShortString holds at most 255 characters, so the value of 300 is cut.
  EXPECT_EQ(Grab("UR5"), std::string(255, 'v'));
  EXPECT_EQ(Grab("XX1"), "");
}

TEST_F(DomFile, AFileBesideTheHostButNotInPluginsIsNotFound) {
  WriteList(dir.Path() / "Vondrel.DOM", "UT7=UR05\r\n");
  WriteList(dir.Path() / "Plugins" / "Other.DOM", "UT7=UR05\r\n");
  Open();
  EXPECT_EQ(fmMainForm->FDomLines().Count(), 0);
  EXPECT_EQ(Grab("UT7"), "");
}

TEST_F(DomFile, AFolderInPlaceOfTheFileCountsAsNoFile) {
  std::filesystem::create_directories(dir.Path() / "Plugins" / "Vondrel.DOM");
  Open();
  EXPECT_EQ(fmMainForm->FDomLines().Count(), 0);
}

TEST_F(DomFile, AnUnreadableFileMakesRunFailAndLeavesNoWindow) {
  // File permissions do not stop root, so the list would load and Run would succeed.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const auto path = dir.Path() / "Plugins" / "Vondrel.DOM";
  WriteList(path, "UT7=UR05\r\n");
  std::filesystem::permissions(path, std::filesystem::perms::none);
  db = std::make_unique<LogDb>(dir.File("log.db"));
  data.Connection = db->Handle();
  EXPECT_EQ(::Run(0, &data), 0u);
  EXPECT_EQ(fmMainForm, nullptr);
}

TEST_F(DomFile, ReadErrorsOfTheFileArePlatformErrors) {
  // A path that exists as a file but cannot be read as one: the loader reports it.
  TStringList lines;
  // This path opens, but reading at address 0 fails, even for root.
  EXPECT_THROW(LoadDomFile("/proc/self/mem", lines), EFileError);
}

TEST_F(DomFile, ChangesAfterConstructionHaveNoEffectUntilANewWindow) {
  const auto path = dir.Path() / "Plugins" / "Vondrel.DOM";
  WriteList(path, "UT7=UR05\r\n");
  Open();
  WriteList(path, "UT7=UR09\r\n");
  EXPECT_EQ(Grab("UT7"), "UR05");
  // The release must be followed by a new Open, since only construction reads the list.
  Release();
  Application.ProcessMessages();
  Open();
  EXPECT_EQ(Grab("UT7"), "UR09");
}

}  // namespace
}  // namespace vdx::test
