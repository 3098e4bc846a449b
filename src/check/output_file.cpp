#include "check/output_file.h"

namespace vdx::check {

namespace {
constexpr size_t kBuffer = 1 << 20;
}

OutputFile::OutputFile(const Text& path) : path_(path), file_(std::fopen(path.c_str(), "wb")) {
  if (!file_) throw OutputError(path + ": cannot be written");
}

void OutputFile::Write(std::string_view s) {
  if (buffer_.size() + s.size() > kBuffer) {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_.get()) != buffer_.size())
      throw OutputError(path_ + ": cannot be written");
    buffer_.clear();
  }
  if (s.size() > kBuffer) {
    if (std::fwrite(s.data(), 1, s.size(), file_.get()) != s.size()) throw OutputError(path_ + ": cannot be written");
    return;
  }
  buffer_.append(s);
}

void OutputFile::Close() {
  if (!file_) return;
  const bool written = buffer_.empty() || std::fwrite(buffer_.data(), 1, buffer_.size(), file_.get()) == buffer_.size();
  buffer_.clear();
  std::FILE* f = file_.release();
  if (std::fclose(f) != 0 || !written) throw OutputError(path_ + ": cannot be written");
}

void WriteTextFile(const Text& path, std::string_view text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw OutputError(path + ": cannot be written");
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0 || !written) throw OutputError(path + ": cannot be written");
}

}  // namespace vdx::check
