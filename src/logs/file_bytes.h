#pragma once
// A whole file's bytes in one read, for the readers that take bytes. The tools' paths are UTF-8
// on every system: Utf8Path makes the path the standard library opens by (UTF-16 on Windows, so
// that a folder named outside the ANSI code page is found).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vdx::logs {

std::filesystem::path Utf8Path(std::string_view utf8);
// The path as UTF-8 again (for messages and for texts that name files).
std::string Utf8Text(const std::filesystem::path& path);

// nullopt when the file cannot be opened or read; then *why, when given, says why ("no such
// file", "a folder, not a file", "too large for the memory at hand (N bytes)", ...).
std::optional<std::string> ReadFileBytes(const std::string& path, std::string* why = nullptr);

}  // namespace vdx::logs
