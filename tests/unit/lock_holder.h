#pragma once
// Another process holding an exclusive lock on a SQLite file: the sqlite3 shell, started on the
// file, runs BEGIN EXCLUSIVE and keeps the transaction open until the object goes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace vdx::sqlitetest {

class ExclusiveLockHolder {
 public:
  explicit ExclusiveLockHolder(const std::string& path) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
      ADD_FAILURE() << "no pipe";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      execlp("sqlite3", "sqlite3", path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toShell_ = fdopen(in[1], "w");
    fromShell_ = fdopen(out[0], "r");
    std::fputs("BEGIN EXCLUSIVE;\nSELECT 'locked';\n", toShell_);
    std::fflush(toShell_);
    char line[64] = {};
    locked_ = std::fgets(line, sizeof line, fromShell_) != nullptr && std::string(line) == "locked\n";
    if (!locked_) ADD_FAILURE() << "the sqlite3 shell did not take the lock on " << path;
  }
  ~ExclusiveLockHolder() { Release(); }
  ExclusiveLockHolder(const ExclusiveLockHolder&) = delete;
  ExclusiveLockHolder& operator=(const ExclusiveLockHolder&) = delete;

  bool Locked() const { return locked_; }
  // Ends the transaction and the shell.
  void Release() {
    if (pid_ <= 0) return;
    std::fputs("COMMIT;\n", toShell_);
    std::fclose(toShell_);
    std::fclose(fromShell_);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    locked_ = false;
  }

 private:
  pid_t pid_ = -1;
  std::FILE* toShell_ = nullptr;
  std::FILE* fromShell_ = nullptr;
  bool locked_ = false;
};

}  // namespace vdx::sqlitetest
