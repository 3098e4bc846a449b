#pragma once
// The robot's pages and what they do, as one function of a request: the upload page and the
// receipt, the list of logs received, each entrant's page, the organisers' pages, the published
// results and the health line. Every page is HTML for a browser and the same content as JSON for
// `Accept: application/json`; every value from a log or a form is escaped where it is written.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "http.h"
#include "logs/cty_dat.h"
#include "rate_limit.h"
#include "robot/store.h"
#include "robot/validation.h"

namespace vdx::robot {

struct RobotOptions {
  std::filesystem::path Data;
  std::string Listen = "127.0.0.1:8080";
  std::string Database;
  std::int64_t PeriodStart = 0, PeriodEnd = 0, Deadline = 0;  // seconds since 1970
  std::size_t MaxUpload = 5 * 1024 * 1024;
  std::string Cty, Dom;
  int SubmissionsPerMinute = 20;  // per address
};

class Robot {
 public:
  Robot(RobotOptions options, std::unique_ptr<Store> store, logs::CtyDat cty,
        std::optional<std::unordered_set<Text>> oblastCodes);
  Response Handle(const Request& request);
  // Whether a submission from the address may go on now; counted.
  bool AllowAttempt(const std::string& address);
  const RobotOptions& Options() const { return options_; }
  Store& Storage() { return *store_; }

 private:
  Response UploadPage(const Request& r);
  Response Submit(const Request& r, bool organiser);
  Response Received(const Request& r);
  Response Entry(const Request& r, const std::string& token, const std::string& rest);
  Response Health(const Request& r);
  Response Results(const Request& r, const std::string& rest);
  Response Admin(const Request& r, const std::string& rest);
  Response Publish();
  std::optional<std::string> SessionCsrf(const Request& r);

  RobotOptions options_;
  std::unique_ptr<Store> store_;
  logs::CtyDat cty_;
  std::optional<std::unordered_set<Text>> oblastCodes_;
  RateLimit attempts_;
  // Logins to the organisers' pages, per address: as many a minute as submissions, and never
  // unlimited (an organiser's --submissions-per-minute 0 leaves the password guarded).
  RateLimit logins_;
  std::mutex publishing_;
};

// The oblast codes of a domestic multiplier list file; raises std::runtime_error.
std::unordered_set<Text> LoadOblastCodes(const std::string& path);

}  // namespace vdx::robot
