#pragma once
// A whole file's bytes in one read, for the readers that take bytes.
#include <optional>
#include <string>

namespace vdx::logs {

// nullopt when the file cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::string& path);

}  // namespace vdx::logs
