#include "check/output_file.h"

#include "base/paths.h"
#include "logs/file_bytes.h"

namespace vdx::check {

namespace {
constexpr size_t kBuffer = 1 << 20;
}

OutputFile::OutputFile(const std::filesystem::path& path)
    : path_(path), file_(path, std::ios::binary | std::ios::trunc) {
  if (!file_) Fail();
}

void OutputFile::Fail() const { throw OutputError(Utf8Text(path_) + ": cannot be written"); }

void OutputFile::Write(std::string_view s) {
  if (buffer_.size() + s.size() > kBuffer) {
    file_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
    if (!file_) Fail();
  }
  if (s.size() > kBuffer) {
    file_.write(s.data(), static_cast<std::streamsize>(s.size()));
    if (!file_) Fail();
    return;
  }
  buffer_.append(s);
}

void OutputFile::Close() {
  if (!file_.is_open()) return;
  file_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  buffer_.clear();
  file_.close();
  if (!file_) Fail();
}

void WriteTextFile(const std::filesystem::path& path, std::string_view text) {
  OutputFile f(path);
  f.Write(text);
  f.Close();
}

}  // namespace vdx::check
