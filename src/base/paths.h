#pragma once
// The programs' paths are UTF-8 on every system (arguments, messages, texts that name files):
// Utf8Path makes the path the standard library opens by (UTF-16 on Windows, so that a folder
// named outside the ANSI code page is found), Utf8Text gives it back as UTF-8.
#include <filesystem>
#include <string>
#include <string_view>

namespace vdx {

inline std::filesystem::path Utf8Path(std::string_view utf8) { return std::u8string(utf8.begin(), utf8.end()); }

inline std::string Utf8Text(const std::filesystem::path& path) {
  const std::u8string u = path.u8string();
  return std::string(u.begin(), u.end());
}

}  // namespace vdx
