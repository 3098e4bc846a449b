#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "base/errors.h"
#include "base/file_output.h"
#include "base/win32/handles.h"
#include "base/win32/wide_text.h"

namespace vdx {
namespace {

[[noreturn]] void Fail(const Text& path, const char* what) {
  throw EFileError(path + ": " + what + ": " + win32::LastErrorText());
}

// An injected fault, in the words of the C library (there is no Windows error code behind it).
void FailIf(const std::error_code& ec, const Text& path, const char* what) {
  if (ec) throw EFileError(path + ": " + what + ": " + ec.message());
}

Text BesideName(const Text& target, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  char tag[40];
  std::snprintf(tag, sizeof tag, ".%lu-%lx-%x.tmp", static_cast<unsigned long>(GetCurrentProcessId()),
                static_cast<unsigned long>(GetTickCount()), counter.fetch_add(1) + attempt);
  return target + tag;
}

HANDLE AsHandle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

std::wstring Wide(const Text& path) { return win32::WidePath(path); }

bool WriteAll(HANDLE h, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(h, bytes.data(), chunk, &written, nullptr)) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// Opened for its facts only: any other program may read, write or delete it meanwhile.
win32::FileHandle OpenToExamine(const Text& path) {
  return win32::FileHandle(CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

}  // namespace

std::optional<FileIdentity> IdentifyFile(const Text& path) {
  const win32::FileHandle f = OpenToExamine(path);
  BY_HANDLE_FILE_INFORMATION info{};
  if (!f || !GetFileInformationByHandle(f.get(), &info)) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
}

TFileBeside::TFileBeside(const Text& target) : target_(target) {
  FailIf(InjectedFault(FileOp::Create, target), target, "cannot be written");
  for (unsigned attempt = 0;; ++attempt) {
    path_ = BesideName(target, attempt);
    const HANDLE h =
        CreateFileW(Wide(path_).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      handle_ = reinterpret_cast<std::intptr_t>(h);
      return;
    }
    if (GetLastError() != ERROR_FILE_EXISTS || attempt == 100) Fail(target, "cannot be written");
  }
}

TFileBeside::~TFileBeside() {
  if (handle_ != -1) CloseHandle(AsHandle(handle_));
  if (!placed_) DeleteFileW(Wide(path_).c_str());
}

void TFileBeside::Write(std::string_view bytes) {
  FailIf(InjectedFault(FileOp::Write, target_), target_, "cannot be written");
  if (!WriteAll(AsHandle(handle_), bytes)) Fail(target_, "cannot be written");
}

void TFileBeside::Close() {
  const HANDLE h = AsHandle(handle_);
  handle_ = -1;
  const bool flushed = FlushFileBuffers(h) != 0;
  const DWORD err = GetLastError();
  CloseHandle(h);
  if (!flushed) {
    SetLastError(err);
    Fail(target_, "cannot be written");
  }
  FailIf(InjectedFault(FileOp::Close, target_), target_, "cannot be written");
}

void TFileBeside::Replace() {
  if (handle_ != -1) Close();
  FailIf(InjectedFault(FileOp::Rename, target_), target_, "cannot be replaced");
  if (!MoveFileExW(Wide(path_).c_str(), Wide(target_).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    Fail(target_, "cannot be replaced");
  placed_ = true;
}

void TFileBeside::Publish() {
  if (handle_ != -1) Close();
  FailIf(InjectedFault(FileOp::Rename, target_), target_, "cannot be made");
  // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken.
  if (MoveFileExW(Wide(path_).c_str(), Wide(target_).c_str(), MOVEFILE_WRITE_THROUGH)) {
    placed_ = true;
    return;
  }
  const DWORD err = GetLastError();
  if (err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS)
    throw EFileError(target_ + ": made by another program meanwhile; left as that program wrote it");
  Fail(target_, "cannot be made");
}

void WriteFileWhole(const Text& path, std::string_view bytes) {
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    throw EFileError(path + ": a folder, not a file");
  DWORD type = FILE_TYPE_DISK;
  if (const win32::FileHandle f = OpenToExamine(path)) type = GetFileType(f.get());
  if (type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE) {
    // A device or pipe has no folder to write beside in: straight into it.
    const win32::FileHandle f(CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f || !WriteAll(f.get(), bytes)) Fail(path, "cannot be written");
    return;
  }
  TFileBeside out(path);
  out.Write(bytes);
  out.Replace();
}

}  // namespace vdx
