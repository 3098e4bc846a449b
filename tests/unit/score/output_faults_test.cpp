// Failures in the middle of a run, made in this process on real files: each file operation of a
// check's results and of the scorer's outputs failing in turn (base's FileFaults), and memory
// running out while a log is read (a bounded allocator of this test program).
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>

#include "base/file_output.h"
#include "score_fixture.h"

namespace {

// Allocations of at least this many bytes fail while it is set below the maximum: the test's
// way of running out of memory at one large allocation, whichever thread makes it.
std::atomic<std::size_t> failingAllocation{SIZE_MAX};

void* Allocate(std::size_t n) {
  if (n >= failingAllocation.load(std::memory_order_relaxed)) return nullptr;
  return std::malloc(n == 0 ? 1 : n);
}

void* AllocateOrThrow(std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}

}  // namespace

// Every form a program's new and delete take but the aligned ones (which stay the library's, as a pair).
void* operator new(std::size_t n) { return AllocateOrThrow(n); }
void* operator new[](std::size_t n) { return AllocateOrThrow(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace vdx::scoretest {
namespace {

namespace fs = std::filesystem;

// Counts the file operations of a run, and makes the nth (from 1; 0: none) fail with an error.
class NthOperationFails : public FileFaults {
 public:
  NthOperationFails(int n, int error) : n_(n), error_(error) {}
  int Before(FileOp, const Text& path) override {
    if (++count_ != n_) return 0;
    const std::lock_guard<std::mutex> lock(mutex_);
    failed_ = path;
    return error_;
  }
  int Count() const { return count_; }
  // The path of the operation made to fail; empty when the run had fewer operations.
  Text Failed() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return failed_;
  }

 private:
  const int n_, error_;
  std::atomic<int> count_{0};
  mutable std::mutex mutex_;
  Text failed_;
};

constexpr int kErrors[] = {ENOSPC, EIO, EACCES};

// The run with the nth file operation failing.
Outcome RunFailing(NthOperationFails& faults, const Strings& args) {
  const ScopedFileFaults installed(faults);
  return test::ScoreInProcess(args);
}

// Every file under a folder (hidden ones too) with its content.
std::map<std::string, std::string> Tree(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = ReadWhole(e.path());
  return files;
}

std::string CheckLog(const std::string& call, const Strings& qsos) {
  std::string s = "START-OF-LOG: 3.0\nCALLSIGN: " + call + "\nCATEGORY-OPERATOR: SINGLE-OP\nCATEGORY-BAND: ALL\n";
  for (const std::string& q : qsos) s += "QSO: " + q + "\n";
  return s + "END-OF-LOG:\n";
}

class OutputFaults : public ScoreFixture {
 protected:
  void PutContest() const {
    fs::create_directories(dir.Path() / "logs");
    Write("logs/ut0zz.log", CheckLog("UT0ZZ", {"14025 CW 2026-12-19 1200 UT0ZZ 599 UR05 DL1ZZZ 599 001",
                                               "7025 CW 2026-12-19 1300 UT0ZZ 599 UR05 DL1ABC 599 003"}));
    Write("logs/dl1zzz.log", CheckLog("DL1ZZZ", {"14025 CW 2026-12-19 1200 DL1ZZZ 599 001 UT0ZZ 599 UR05"}));
    Write("logs/dl1abc.log", CheckLog("DL1ABC", {"7025 CW 2026-12-19 1300 DL1ABC 599 002 UT0ZZ 599 UR05"}));
  }
  // A log of more QSO lines than any other allocation of a run takes bytes; its size.
  std::uintmax_t PutLargeLog(const std::string& name) const {
    std::string text = "START-OF-LOG: 3.0\nCALLSIGN: OK1XY\n";
    for (int k = 0; k < 30000; ++k)
      text += "QSO: 14025 CW 2026-12-19 1210 OK1XY 599 " + std::to_string(k % 1000) + " UT" + std::to_string(k % 10) +
              "ZZ 599 UR05\n";
    Write(name, text + "END-OF-LOG:\n");
    return fs::file_size(dir.File(name));
  }
};

// A check whose results folder fails at any one of its file operations (a file made, written or
// closed, a folder made, DIR swapped) leaves DIR as it was and nothing beside it, and names the
// file with the system's cause; where a failure has a way round (the two-step swap), DIR holds
// the new results whole.
TEST_F(OutputFaults, ACheckWhoseResultsFailHalfWayLeavesTheOldOnesWhole) {
  PutContest();
  const Strings check{"check", dir.File("logs"), "--out", dir.File("results")};
  ASSERT_EQ(Run(check).status, 0);
  const auto before = Tree(dir.File("results"));
  fs::copy(dir.File("results"), dir.File("saved"), fs::copy_options::recursive);
  fs::remove(dir.File("logs/dl1abc.log"));  // the new results differ: DL1ABC's report goes

  NthOperationFails counting(0, 0);
  ASSERT_EQ(RunFailing(counting, check).status, 0);
  const auto after = Tree(dir.File("results"));
  ASSERT_NE(after, before);
  ASSERT_GT(counting.Count(), 10);

  for (int n = 1; n <= counting.Count(); ++n) {
    SCOPED_TRACE("operation " + std::to_string(n) + " of " + std::to_string(counting.Count()));
    fs::remove_all(dir.File("results"));
    fs::copy(dir.File("saved"), dir.File("results"), fs::copy_options::recursive);
    const Strings names = FolderNames();
    const int error = kErrors[n % 3];
    NthOperationFails faults(n, error);
    const Outcome o = RunFailing(faults, check);
    ASSERT_FALSE(faults.Failed().empty());
    EXPECT_EQ(FolderNames(), names) << "nothing beside DIR";
    if (o.status == 0) {
      EXPECT_EQ(Tree(dir.File("results")), after);
      continue;
    }
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_EQ(Tree(dir.File("results")), before);
    EXPECT_NE(o.err.find(fs::path(faults.Failed()).filename().string()), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(std::strerror(error)), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("left as it was"), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
  }
}

// What a run stopped at any one file operation leaves beside DIR (its hidden folder as it was
// then, copied under the name of a run that is gone) is removed by the next run, whatever the
// operation: from the first on, the folder says that it is the check's.
TEST_F(OutputFaults, ARunStoppedAtAnyFileOperationLeavesNothingTheNextRunKeeps) {
  // At the nth operation, a copy of the hidden folder the run writes in, as a kill there leaves it.
  class StoppedAt : public FileFaults {
   public:
    StoppedAt(int n, fs::path copy) : n_(n), copy_(std::move(copy)) {}
    int Before(FileOp, const Text& path) override {
      if (++count_ != n_) return 0;
      fs::path hidden;
      for (fs::path p = path; p.has_relative_path() && p != p.parent_path(); p = p.parent_path())
        if (p.filename().string().starts_with(".results.new-")) hidden = p;
      if (hidden.empty()) return 0;
      std::error_code ec;
      fs::create_directories(copy_, ec);
      for (auto it = fs::recursive_directory_iterator(hidden, ec); !ec && it != fs::recursive_directory_iterator();
           it.increment(ec)) {
        std::error_code e;
        const fs::path to = copy_ / fs::relative(it->path(), hidden, e);
        if (it->is_directory(e)) fs::create_directories(to, e);
        else fs::copy_file(it->path(), to, e);
      }
      copied_ = true;
      return 0;
    }
    int Count() const { return count_; }
    bool Copied() const { return copied_; }

   private:
    const int n_;
    const fs::path copy_;
    std::atomic<int> count_{0};
    std::atomic<bool> copied_{false};
  };
  PutContest();
  const Strings check{"check", dir.File("logs"), "--out", dir.File("results")};
  ASSERT_EQ(Run(check).status, 0);
  const Strings names = FolderNames();
  StoppedAt counting(0, {});
  {
    const ScopedFileFaults installed(counting);
    ASSERT_EQ(test::ScoreInProcess(check).status, 0);
  }
  for (int n = 1; n <= counting.Count(); ++n) {
    SCOPED_TRACE("stopped at operation " + std::to_string(n) + " of " + std::to_string(counting.Count()));
    const fs::path left = dir.Path() / ".results.new-2147483000-1";
    StoppedAt stopped(n, left);
    {
      const ScopedFileFaults installed(stopped);
      ASSERT_EQ(test::ScoreInProcess(check).status, 0);
    }
    if (!stopped.Copied()) continue;
    ASSERT_TRUE(fs::exists(left));
    const Outcome next = Run(check);
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_NE(next.err.find("removed " + left.string() + ", left by a run that was stopped"), std::string::npos)
        << next.err;
    EXPECT_EQ(FolderNames(), names);
  }
}

// The scorer's output files (--cabrillo, --qsos) are each the old file or the new one, whole;
// the one that failed is the old one, named with the cause, and nothing is left beside them.
TEST_F(OutputFaults, AScorerOutputThatFailsHalfWayKeepsTheOldFileWhole) {
  const std::string cabrillo = dir.File("claimed.log"), qsos = dir.File("qsos.csv");
  const Strings score{VDX_SOURCE_DIR "/examples/sample-log.adi", "--cabrillo", cabrillo, "--qsos", qsos};
  NthOperationFails counting(0, 0);
  const int done = RunFailing(counting, score).status;  // 2: the sample has records without a callsign
  ASSERT_TRUE(done == 0 || done == 2) << done;
  const std::map<std::string, std::string> fresh{{cabrillo, ReadWhole(cabrillo)}, {qsos, ReadWhole(qsos)}};
  ASSERT_GE(counting.Count(), 8);  // made, written, closed and renamed, each

  for (int n = 1; n <= counting.Count(); ++n) {
    SCOPED_TRACE("operation " + std::to_string(n) + " of " + std::to_string(counting.Count()));
    for (const auto& [file, text] : fresh) Write(fs::path(file).filename().string(), "old\n");
    const Strings names = FolderNames();
    const int error = kErrors[n % 3];
    NthOperationFails faults(n, error);
    const Outcome o = RunFailing(faults, score);
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_NE(o.err.find("vondrel-score: " + faults.Failed() + ": "), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(std::strerror(error)), std::string::npos) << o.err;
    EXPECT_EQ(ReadWhole(faults.Failed()), "old\n");
    for (const auto& [file, text] : fresh) EXPECT_TRUE(ReadWhole(file) == "old\n" || ReadWhole(file) == text) << file;
    EXPECT_EQ(FolderNames(), names) << "nothing beside the outputs";
  }
}

// Memory running out while one log is read: the check names that log and skips it, and checks
// the others; the scorer, which has the one log, ends with its message. The limit lets the file's
// bytes in, and fails the first allocation larger (its records take more than its bytes).
TEST_F(OutputFaults, ALogReadOutOfMemoryIsSkippedByTheCheckAndEndsTheScorer) {
  PutContest();
  const std::uintmax_t size = PutLargeLog("logs/large.log");
  const auto withLimit = [&](const Strings& args) {
    failingAllocation = static_cast<std::size_t>(size) + 64;
    const Outcome o = Run(args);
    failingAllocation = SIZE_MAX;
    return o;
  };

  const Outcome check = withLimit({"check", dir.File("logs"), "--out", dir.File("results")});
  EXPECT_EQ(check.status, 2) << check.err;
  EXPECT_NE(check.err.find(dir.File("logs/large.log") + ": out of memory while reading it: skipped"), std::string::npos)
      << check.err;
  EXPECT_NE(check.out.find("checked 3 logs"), std::string::npos) << check.out;
  EXPECT_TRUE(fs::exists(dir.File("results/reports/UT0ZZ.txt")));
  EXPECT_FALSE(fs::exists(dir.File("results/reports/OK1XY.txt")));

  const Outcome score = withLimit({dir.File("logs/large.log")});
  EXPECT_EQ(score.status, 1);
  EXPECT_EQ(score.err, "vondrel-score: out of memory: the log is too large for the memory at hand\n");
  EXPECT_EQ(score.out, "");
  // Without the limit the log is scored.
  EXPECT_EQ(Run({dir.File("logs/large.log")}).status, 0);
}

}  // namespace
}  // namespace vdx::scoretest
