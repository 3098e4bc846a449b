#pragma once
// A file written in large buffered pieces; any failure (opening, writing, closing) raises
// OutputError naming the file, so a half-written result is never taken for a whole one.
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "base/errors.h"
#include "base/text.h"

namespace vdx::check {

struct OutputError : vdx::Error {
  using vdx::Error::Error;
};

class OutputFile {
 public:
  explicit OutputFile(const Text& path);
  void Write(std::string_view s);
  // Flushes and closes; raises when anything was not written.
  void Close();

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  Text path_;
  std::unique_ptr<std::FILE, Closer> file_;
  Text buffer_;
};

// The whole text as the file's content.
void WriteTextFile(const Text& path, std::string_view text);

}  // namespace vdx::check
