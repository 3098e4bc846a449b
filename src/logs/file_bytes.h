#pragma once
// A whole file's bytes in one read, for the readers that take bytes. Paths are UTF-8
// (base/paths.h).
#include <optional>
#include <string>
#include <string_view>

namespace vdx::logs {

// nullopt when the file cannot be opened or read; then *why, when given, says why ("no such
// file", "a folder, not a file", "too large for the memory at hand (N bytes)", ...).
std::optional<std::string> ReadFileBytes(const std::string& path, std::string* why = nullptr);

}  // namespace vdx::logs
