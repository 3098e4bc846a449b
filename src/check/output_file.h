#pragma once
// A file written in large buffered pieces; any failure (opening, writing, closing) raises
// OutputError naming the file, so a half-written result is never taken for a whole one. Paths
// are the standard library's (from UTF-8 by Utf8Path, so any folder name works on Windows).
// Opening, each piece written and closing ask base's FileFaults (base/file_output.h) first.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "base/errors.h"
#include "base/text.h"

namespace vdx::check {

struct OutputError : vdx::Error {
  using vdx::Error::Error;
};

class OutputFile {
 public:
  explicit OutputFile(const std::filesystem::path& path);
  void Write(std::string_view s);
  // Flushes and closes; raises when anything was not written.
  void Close();

 private:
  void Put(std::string_view piece);
  [[noreturn]] void Fail(const std::error_code& cause = {}) const;
  Text name_;  // the path as UTF-8, for messages
  std::ofstream file_;
  Text buffer_;
};

// The whole text as the file's content.
void WriteTextFile(const std::filesystem::path& path, std::string_view text);

}  // namespace vdx::check
