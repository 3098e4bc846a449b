#include "check/output_file.h"

#include "base/file_output.h"
#include "base/paths.h"
#include "logs/file_bytes.h"

namespace vdx::check {

namespace {
constexpr size_t kBuffer = 1 << 20;
}

OutputFile::OutputFile(const std::filesystem::path& path) : name_(Utf8Text(path)) {
  if (const std::error_code ec = InjectedFault(FileOp::Create, name_)) Fail(ec);
  file_.open(path, std::ios::binary | std::ios::trunc);
  if (!file_) Fail();
}

void OutputFile::Fail(const std::error_code& cause) const {
  throw OutputError(name_ + ": cannot be written" + (cause ? ": " + cause.message() : ""));
}

void OutputFile::Put(std::string_view piece) {
  if (const std::error_code ec = InjectedFault(FileOp::Write, name_)) Fail(ec);
  file_.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  if (!file_) Fail();
}

void OutputFile::Write(std::string_view s) {
  if (buffer_.size() + s.size() > kBuffer) {
    Put(buffer_);
    buffer_.clear();
  }
  if (s.size() > kBuffer) {
    Put(s);
    return;
  }
  buffer_.append(s);
}

void OutputFile::Close() {
  if (!file_.is_open()) return;
  Put(buffer_);
  buffer_.clear();
  file_.close();
  if (!file_) Fail();
  if (const std::error_code ec = InjectedFault(FileOp::Close, name_)) Fail(ec);
}

void WriteTextFile(const std::filesystem::path& path, std::string_view text) {
  OutputFile f(path);
  f.Write(text);
  f.Close();
}

}  // namespace vdx::check
