// The version resource of every Win32 binary we ship, read back the way Windows' file
// properties read it (GetFileVersionInfo, VerQueryValue), against the project's version.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "plugin_library.h"
#include "vondrel_version.h"
#include "support/wine_paths.h"

#ifndef VDX_HOST_EXE
#error "VDX_HOST_EXE (the built vondrel-host.exe) must be defined"
#endif

namespace vdx::wintest {
namespace {

// Compares the version resources of the built binaries with the version macros of the project.
// ShippedBinaries supplies the paths and the expected texts, VersionBlock loads one file's
// resource into memory, and the test checks first the fixed numeric block, then the string table.
// Validity has to be checked before the lookups, which all search the loaded bytes.
struct Shipped {
  std::string path;  // Windows path
  const char* fileName;
  const char* description;
  DWORD fileType;
};

// The scorer is listed only in builds that define its path, so a build without it still passes.
std::vector<Shipped> ShippedBinaries() {
  std::vector<Shipped> v = {
      {PluginPath(), "VondrelDXContest.dll", "Vondrel DX Contest scoring plug-in", VFT_DLL},
      {ToWindowsPath(VDX_HOST_EXE), "vondrel-host.exe", "Vondrel DX Contest replay host", VFT_APP},
  };
#ifdef VDX_SCORE_EXE
  v.push_back({ToWindowsPath(VDX_SCORE_EXE), "vondrel-score.exe", "Vondrel DX Contest log scorer", VFT_APP});
#endif
  return v;
}

// An empty buffer is the sole sign of a failed load. The pointers that Fixed and String return
// lead into this buffer and are good only while the object lives.
class VersionBlock {
 public:
  explicit VersionBlock(const std::string& path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (size == 0) return;
    bytes_.resize(size);
    // The buffer already has its full size here, so it is emptied on failure; otherwise Valid
    // would accept its zero bytes as a resource.
    if (!GetFileVersionInfoA(path.c_str(), 0, size, bytes_.data())) bytes_.clear();
  }
  bool Valid() const { return !bytes_.empty(); }

  const VS_FIXEDFILEINFO* Fixed() const {
    void* p = nullptr;
    UINT len = 0;
    // The length is checked before the cast so that a shorter root block is never read as the full
    // structure.
    if (!VerQueryValueA(bytes_.data(), "\\", &p, &len) || len < sizeof(VS_FIXEDFILEINFO)) return nullptr;
    return static_cast<const VS_FIXEDFILEINFO*>(p);
  }
  // The string table the resource itself names in its first translation, as "llllcccc".
  std::string Translation() const {
    void* p = nullptr;
    UINT len = 0;
    if (!VerQueryValueA(bytes_.data(), "\\VarFileInfo\\Translation", &p, &len) || len < 4) return {};
    const auto* words = static_cast<const WORD*>(p);
    char buf[16];
    // The first word is the language, the second the code page: 0x0409 and 0x04E4 give "040904e4".
    // Eight digits and the terminator fit the buffer.
    std::snprintf(buf, sizeof buf, "%04x%04x", words[0], words[1]);
    return buf;
  }
  // A value of that string table; nullptr when there is none.
  const char* String(const char* name) const {
    // For example "\StringFileInfo\040904e4\FileVersion".
    const std::string key = "\\StringFileInfo\\" + Translation() + "\\" + name;
    void* p = nullptr;
    UINT len = 0;
    if (!VerQueryValueA(bytes_.data(), key.c_str(), &p, &len) || p == nullptr) return nullptr;
    return static_cast<const char*>(p);
  }

 private:
  std::vector<char> bytes_;
};

TEST(VersionResource, EveryShippedBinaryCarriesTheProjectVersion) {
  // MAKELONG takes the low word first. Version 1.2.3 gives 0x00010002 here and 0x00030000 below,
  // where the fourth number is 0.
  const DWORD ms = MAKELONG(VDX_VERSION_MINOR, VDX_VERSION_MAJOR);
  const DWORD ls = MAKELONG(0, VDX_VERSION_PATCH);
  for (const Shipped& s : ShippedBinaries()) {
    SCOPED_TRACE(s.fileName);
    const VersionBlock block(s.path);
    ASSERT_TRUE(block.Valid()) << "no version resource in " << s.path << " (error " << GetLastError() << ")";
    const VS_FIXEDFILEINFO* fixed = block.Fixed();
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, ms);
    EXPECT_EQ(fixed->dwFileVersionLS, ls);
    EXPECT_EQ(fixed->dwProductVersionMS, ms);
    EXPECT_EQ(fixed->dwProductVersionLS, ls);
    EXPECT_EQ(fixed->dwFileType, s.fileType);
    // Only flag bits that the mask declares valid count.
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u) << "debug, pre-release or patched flags";

    const struct {
      const char* name;
      std::string expected;
    } strings[] = {
        {"FileVersion", VDX_VERSION},       {"ProductVersion", VDX_VERSION},  {"ProductName", "Vondrel DX Contest"},
        {"FileDescription", s.description}, {"OriginalFilename", s.fileName}, {"LegalCopyright", VDX_COPYRIGHT},
    };
    std::printf("%s  (fixed %u.%u.%u.%u, translation %s)\n", s.fileName, HIWORD(fixed->dwFileVersionMS),
                LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS),
                block.Translation().c_str());
    for (const auto& str : strings) {
      const char* got = block.String(str.name);
      // Printed before the assertion, so the output also names a missing value; the assertion then
      // keeps a null pointer out of std::string.
      std::printf("  %-17s %s\n", str.name, got != nullptr ? got : "(missing)");
      ASSERT_NE(got, nullptr) << str.name;
      EXPECT_EQ(std::string(got), str.expected) << str.name;
    }
  }
  // The loop compares the resource with this same macro and would not notice a wrong text in the
  // macro itself.
  EXPECT_NE(std::string(VDX_COPYRIGHT).find("Vondrel DX Contest developers"), std::string::npos);
}

}  // namespace
}  // namespace vdx::wintest
