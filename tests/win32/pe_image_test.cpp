// The built DLL file as the host's loader sees it: a PE32 i386 DLL that exports exactly the six
// entry points by name and ordinal and imports only system libraries.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plugin_library.h"
#include "vondrel_version.h"
#include "support/wine_paths.h"

namespace vdx::wintest {
namespace {

// Holds the whole file in memory and reads the headers in place. nt_ points into bytes_, so the
// buffer must not change once the constructor has run.
class PeFile {
 public:
  // A file that cannot be opened leaves bytes_ empty, so the first At returns null and Valid()
  // stays false. A negative e_lfanew becomes a huge size_t, which At rejects too.
  explicit PeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const auto* dos = At<IMAGE_DOS_HEADER>(0);
    if (dos == nullptr || dos->e_magic != IMAGE_DOS_SIGNATURE) return;
    nt_ = At<IMAGE_NT_HEADERS32>(static_cast<size_t>(dos->e_lfanew));
    if (nt_ == nullptr || nt_->Signature != IMAGE_NT_SIGNATURE) nt_ = nullptr;
  }

  bool Valid() const { return nt_ != nullptr; }
  // Call only when Valid() is true; otherwise this dereferences null.
  const IMAGE_NT_HEADERS32& Nt() const { return *nt_; }

  // Exported names with their ordinals, the number of exported functions and the module name.
  struct Exports {
    // Keyed by name, so a comparison does not depend on the order of the export table.
    std::map<std::string, unsigned> byName;
    unsigned functionCount = 0;
    std::string moduleName;
  };
  // Returns nullopt when there is no export directory or when a table entry lies outside the file.
  std::optional<Exports> ReadExports() const {
    const auto* dir = AtRva<IMAGE_EXPORT_DIRECTORY>(Directory(IMAGE_DIRECTORY_ENTRY_EXPORT));
    if (dir == nullptr) return std::nullopt;
    Exports e;
    e.functionCount = dir->NumberOfFunctions;
    e.moduleName = StringAt(dir->Name);
    // The name and ordinal tables run in parallel: entry i of one belongs to entry i of the other.
    // The names are 4-byte RVAs, the ordinals 2-byte indexes.
    for (DWORD i = 0; i < dir->NumberOfNames; ++i) {
      const auto* nameRva = AtRva<DWORD>(dir->AddressOfNames + 4 * i);
      const auto* index = AtRva<WORD>(dir->AddressOfNameOrdinals + 2 * i);
      if (nameRva == nullptr || index == nullptr) return std::nullopt;
      // The stored index counts from zero, so Base must be added: with Base 1, index 3 is ordinal
      // 4.
      e.byName[StringAt(*nameRva)] = dir->Base + *index;
    }
    return e;
  }

  // Lower-case names of the imported DLLs, ordinary and delay-loaded.
  std::vector<std::string> ImportedModules() const {
    std::vector<std::string> names;
    // The table carries no count; a descriptor with a zero Name ends it.
    for (auto* d = AtRva<IMAGE_IMPORT_DESCRIPTOR>(Directory(IMAGE_DIRECTORY_ENTRY_IMPORT));
         d != nullptr && d->Name != 0; ++d)
      names.push_back(Lower(StringAt(d->Name)));
    // An image without delay-loaded imports has a zero directory entry, so d starts null and the
    // loop adds nothing.
    for (auto* d = AtRva<IMAGE_DELAYLOAD_DESCRIPTOR>(Directory(IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT));
         d != nullptr && d->DllNameRVA != 0; ++d)
      names.push_back(Lower(StringAt(d->DllNameRVA)));
    return names;
  }

 private:
  template <typename T>
  const T* At(size_t offset) const {
    // Subtracting after the first check avoids the wrap that offset + sizeof(T) could have. In a
    // 100-byte file, offset 98 has room for a WORD but not for a DWORD.
    if (offset > bytes_.size() || bytes_.size() - offset < sizeof(T)) return nullptr;
    return reinterpret_cast<const T*>(bytes_.data() + offset);
  }
  // An image may carry fewer directory entries than the full array; one it lacks reads as 0, which
  // AtRva turns into null.
  DWORD Directory(int index) const {
    if (nt_->OptionalHeader.NumberOfRvaAndSizes <= static_cast<DWORD>(index)) return 0;
    return nt_->OptionalHeader.DataDirectory[index].VirtualAddress;
  }
  // RVAs are addresses in the loaded image, while bytes_ has the file's layout, so each must go
  // through its section. With VirtualAddress 0x2000 and PointerToRawData 0x600, RVA 0x2010 is file
  // offset 0x610.
  std::optional<size_t> FileOffset(DWORD rva) const {
    // The section table follows the optional header, whose length is the one recorded in the file
    // header.
    const auto* sections = reinterpret_cast<const IMAGE_SECTION_HEADER*>(
        reinterpret_cast<const char*>(&nt_->OptionalHeader) + nt_->FileHeader.SizeOfOptionalHeader);
    for (unsigned i = 0; i < nt_->FileHeader.NumberOfSections; ++i) {
      const IMAGE_SECTION_HEADER& s = sections[i];
      // Either size may be the larger: raw data is padded to the file alignment, and a section can
      // be bigger in memory than on disk.
      const DWORD size = std::max(s.Misc.VirtualSize, s.SizeOfRawData);
      if (rva >= s.VirtualAddress && rva < s.VirtualAddress + size) return rva - s.VirtualAddress + s.PointerToRawData;
    }
    return std::nullopt;
  }
  template <typename T>
  const T* AtRva(DWORD rva) const {
    if (rva == 0) return nullptr;
    const auto off = FileOffset(rva);
    return off ? At<T>(*off) : nullptr;
  }
  std::string StringAt(DWORD rva) const {
    const auto off = FileOffset(rva);
    // strnlen stops at the end of the buffer, so a name without a terminator cannot read past it.
    if (!off || *off >= bytes_.size()) return {};
    const char* p = bytes_.data() + *off;
    return std::string(p, strnlen(p, bytes_.size() - *off));
  }
  static std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char may hold.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }

  std::vector<char> bytes_;
  const IMAGE_NT_HEADERS32* nt_ = nullptr;
};

class PeImage : public testing::Test {
 protected:
  static void SetUpTestSuite() { file_ = std::make_unique<PeFile>(PluginPath()); }
  static void TearDownTestSuite() { file_.reset(); }
  // A fatal failure here skips the test body, so the tests can call Nt() without checking.
  void SetUp() override { ASSERT_TRUE(file_->Valid()) << "no PE file at " << PluginPath(); }
  static inline std::unique_ptr<PeFile> file_;
};

TEST_F(PeImage, IsPe32I386Dll) {
  EXPECT_EQ(file_->Nt().FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
  // PeFile reads the header as the 32-bit structure, and this value confirms that layout.
  EXPECT_EQ(file_->Nt().OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
  EXPECT_NE(file_->Nt().FileHeader.Characteristics & IMAGE_FILE_DLL, 0);
}

TEST_F(PeImage, ImageVersionIsTheProjectVersion) {
  EXPECT_EQ(file_->Nt().OptionalHeader.MajorImageVersion, VDX_VERSION_MAJOR);
  EXPECT_EQ(file_->Nt().OptionalHeader.MinorImageVersion, VDX_VERSION_MINOR);
}

TEST_F(PeImage, ExportsExactlyTheSixEntryPointsByNameAndOrdinal) {
  const auto exports = file_->ReadExports();
  ASSERT_TRUE(exports.has_value()) << "no export directory";
  const std::map<std::string, unsigned> expected = {{"_GrabNumber", 1}, {"_Release", 2}, {"_GetScore", 3},
                                                    {"_AddQSO", 4},     {"_Run", 5},     {"_GetInfo", 6}};
  EXPECT_EQ(exports->byName, expected);
  // functionCount covers every slot from Base to the highest ordinal, so a nameless export or a
  // gap raises it above six while byName still matches.
  EXPECT_EQ(exports->functionCount, 6u) << "exports without a name, or gaps in the ordinals";
  EXPECT_STRCASEEQ(exports->moduleName.c_str(), "VondrelDXContest.dll");
}

// The system libraries a Windows installation always has.
bool IsSystemLibrary(const std::string& m) {
  const std::vector<std::string> allowed = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll",
                                            "advapi32.dll", "odbc32.dll", "msvcrt.dll"};
  // Expects a lower-case name, as ImportedModules returns. rfind with position 0 tests the prefix
  // only, which admits the whole family of API set names.
  return std::find(allowed.begin(), allowed.end(), m) != allowed.end() || m.rfind("api-ms-win-", 0) == 0;
}

TEST_F(PeImage, ImportsOnlySystemLibraries) {
  const auto modules = file_->ImportedModules();
  // With an empty list the loop below would pass without checking anything.
  EXPECT_FALSE(modules.empty());
  for (const std::string& m : modules) EXPECT_TRUE(IsSystemLibrary(m)) << "imports " << m;
}

// The two programs of the release zip run on a bare Windows too: static runtime, no DLL of ours.
TEST(PeExecutables, ShippedProgramsImportOnlySystemLibraries) {
  for (const char* unixPath : {VDX_HOST_EXE, VDX_SCORE_EXE}) {
    SCOPED_TRACE(unixPath);
    const PeFile exe(ToWindowsPath(unixPath));
    ASSERT_TRUE(exe.Valid());
    EXPECT_EQ(exe.Nt().FileHeader.Characteristics & IMAGE_FILE_DLL, 0);
    EXPECT_EQ(exe.Nt().OptionalHeader.MajorImageVersion, VDX_VERSION_MAJOR);
    const auto modules = exe.ImportedModules();
    EXPECT_FALSE(modules.empty());
    for (const std::string& m : modules) EXPECT_TRUE(IsSystemLibrary(m)) << "imports " << m;
  }
}

}  // namespace
}  // namespace vdx::wintest
