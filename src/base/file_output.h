#pragma once
// Output files that no reader ever finds half-written, and whose failure leaves what was there:
// the bytes go into a new file in the target's folder, created for this writer alone, which takes
// the target's name only once complete. A full disk, a killed process or a second writer of the
// same name then cost at most that new file, never the file already there. Paths are UTF-8 (on
// Windows opened through the wide API, so that any folder name works).
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

#include "base/text.h"

namespace vdx {

// The output operations of this system (a file made, written, closed, renamed, a folder made) each
// ask the installed FileFaults first, so that a test can make any one of them fail as a full disk
// or a failing device would: in this process, on real files, through the code that handles the
// failure. The programs install none; asking is one atomic load per file operation, never per byte.
enum class FileOp { Create, Write, Close, Rename, MakeFolder };

class FileFaults {
 public:
  virtual ~FileFaults() = default;
  // The errno value (ENOSPC, EIO, EACCES, ...) the operation on path is to fail with; 0 lets it
  // run. Called from any thread that writes.
  virtual int Before(FileOp op, const Text& path) = 0;
};

// The installed faults' error for the operation, or none (the operations' only call).
std::error_code InjectedFault(FileOp op, const Text& path);

// Installs faults for the object's life, for every thread; one at a time.
class ScopedFileFaults {
 public:
  explicit ScopedFileFaults(FileFaults& faults);
  ~ScopedFileFaults();
  ScopedFileFaults(const ScopedFileFaults&) = delete;
  ScopedFileFaults& operator=(const ScopedFileFaults&) = delete;
};

// Tells two names of one file from two files: the device and file number (POSIX), the volume
// serial number and file index (Windows). A hard link, a symbolic link or "./" in a path name
// the same file; a name compares nothing.
struct FileIdentity {
  std::uint64_t Volume = 0, Index = 0;
  bool operator==(const FileIdentity&) const = default;
};
// nullopt when no file is there (or it cannot be opened to be told).
std::optional<FileIdentity> IdentifyFile(const Text& path);

// A new, empty file beside a target, made with exclusive creation so that it is this writer's
// alone; it is removed again unless it takes the target's name. Every failure raises EFileError
// naming the target and the system's cause.
class TFileBeside {
 public:
  explicit TFileBeside(const Text& target);
  ~TFileBeside();
  TFileBeside(const TFileBeside&) = delete;
  TFileBeside& operator=(const TFileBeside&) = delete;

  const Text& Path() const { return path_; }
  void Write(std::string_view bytes);
  // Flushes the bytes to the disk and closes the file, so that another program (a database
  // driver) may open it by Path(), or so that it can take the target's name.
  void Close();
  // Takes the target's name, in place of the file that has it.
  void Replace();
  // Takes the target's name only while no file has it; when one does (another program made it
  // meanwhile), raises EFileError and leaves that file alone.
  void Publish();

 private:
  Text target_, path_;
  std::intptr_t handle_ = -1;  // a descriptor, or a Windows HANDLE; -1 when closed
  bool placed_ = false;
};

// Makes bytes the whole content of the file at path, or changes nothing there: written beside and
// renamed into place, with the permissions of the file it replaces. A symbolic link keeps
// pointing at the new bytes; a device or pipe (/dev/stdout) is written straight. Raises EFileError.
void WriteFileWhole(const Text& path, std::string_view bytes);

}  // namespace vdx
