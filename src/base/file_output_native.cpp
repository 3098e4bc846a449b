#include "base/file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/errors.h"

namespace vdx {
namespace {

[[noreturn]] void Fail(const Text& path, const char* what, int err) {
  throw EFileError(path + ": " + what + ": " + std::strerror(err));
}

// A name of its own beside the target; exclusive creation settles any collision.
Text BesideName(const Text& target, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  const auto now = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  char tag[40];
  std::snprintf(tag, sizeof tag, ".%d-%llx-%x.tmp", static_cast<int>(getpid()), now & 0xffffffffULL,
                counter.fetch_add(1) + attempt);
  return target + tag;
}

bool WriteAll(int fd, std::string_view bytes, int& err) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

std::optional<FileIdentity> IdentifyFile(const Text& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

TFileBeside::TFileBeside(const Text& target) : target_(target) {
  // The target's permissions when it is there; else what the umask leaves of rw for all.
  struct stat st {};
  const bool existing = stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  if (const std::error_code ec = InjectedFault(FileOp::Create, target)) Fail(target, "cannot be written", ec.value());
  for (unsigned attempt = 0;; ++attempt) {
    path_ = BesideName(target, attempt);
    const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      handle_ = fd;
      break;
    }
    if (errno != EEXIST || attempt == 100) Fail(target, "cannot be written", errno);
  }
  if (existing) (void)fchmod(static_cast<int>(handle_), st.st_mode & 07777);
}

TFileBeside::~TFileBeside() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
  if (!placed_) unlink(path_.c_str());
}

void TFileBeside::Write(std::string_view bytes) {
  if (const std::error_code ec = InjectedFault(FileOp::Write, target_)) Fail(target_, "cannot be written", ec.value());
  int err = 0;
  if (!WriteAll(static_cast<int>(handle_), bytes, err)) Fail(target_, "cannot be written", err);
}

void TFileBeside::Close() {
  const int fd = static_cast<int>(handle_);
  handle_ = -1;
  int err = 0;
  if (fsync(fd) != 0 && errno != EINVAL) err = errno;  // EINVAL: a file system with nothing to sync
  if (close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
  if (const std::error_code ec = InjectedFault(FileOp::Close, target_); ec && err == 0) err = ec.value();
  if (err != 0) Fail(target_, "cannot be written", err);
}

void TFileBeside::Replace() {
  if (handle_ >= 0) Close();
  if (const std::error_code ec = InjectedFault(FileOp::Rename, target_))
    Fail(target_, "cannot be replaced", ec.value());
  if (std::rename(path_.c_str(), target_.c_str()) != 0) Fail(target_, "cannot be replaced", errno);
  placed_ = true;
}

void TFileBeside::Publish() {
  if (handle_ >= 0) Close();
  if (const std::error_code ec = InjectedFault(FileOp::Rename, target_)) Fail(target_, "cannot be made", ec.value());
  // One step that fails when the name is taken; a file system without it gets a hard link, which
  // fails the same way, and the new file's own name is then let go.
  if (renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0) {
    placed_ = true;
    return;
  }
  if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
    if (link(path_.c_str(), target_.c_str()) == 0) {
      unlink(path_.c_str());
      placed_ = true;
      return;
    }
  }
  if (errno == EEXIST) throw EFileError(target_ + ": made by another program meanwhile; left as that program wrote it");
  Fail(target_, "cannot be made", errno);
}

void WriteFileWhole(const Text& path, std::string_view bytes) {
  struct stat st {};
  Text target = path;
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // Beside the file the link names, so that the link still names it.
    if (char* real = realpath(path.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  if (stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) throw EFileError(path + ": a folder, not a file");
    if (!S_ISREG(st.st_mode)) {
      // A device or pipe has no folder to write beside in: straight into it.
      const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) Fail(path, "cannot be written", errno);
      int err = 0;
      const bool written = WriteAll(fd, bytes, err);
      if (close(fd) != 0 && written) err = errno;
      if (!written || err != 0) Fail(path, "cannot be written", err);
      return;
    }
  }
  TFileBeside out(target);
  out.Write(bytes);
  out.Replace();
}

}  // namespace vdx
