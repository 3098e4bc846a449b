#include "logs/file_bytes.h"

#include <filesystem>
#include <fstream>
#include <new>

#include "base/paths.h"

namespace vdx::logs {

std::optional<std::string> ReadFileBytes(const std::string& text, std::string* why) {
  const std::filesystem::path path = Utf8Path(text);
  auto fail = [&](std::string reason) -> std::optional<std::string> {
    if (why != nullptr) *why = std::move(reason);
    return std::nullopt;
  };
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return fail("no such file");
  if (std::filesystem::is_directory(status)) return fail("a folder, not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot be opened");
  // A regular file's size sizes the buffer; anything else (a pipe) is read until it ends.
  const auto size = std::filesystem::is_regular_file(status) ? std::filesystem::file_size(path, ec) : 0;
  std::string bytes;
  try {
    if (!ec && size > 0) bytes.reserve(static_cast<size_t>(size));
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) bytes.append(chunk, static_cast<size_t>(in.gcount()));
  } catch (const std::bad_alloc&) {
    return fail("too large for the memory at hand (" + std::to_string(size) + " bytes)");
  } catch (const std::length_error&) {
    return fail("too large for the memory at hand (" + std::to_string(size) + " bytes)");
  }
  if (in.bad()) return fail("cannot be read");
  return bytes;
}

}  // namespace vdx::logs
