#pragma once
// Submissions per address per minute: a sliding window of the last minute's times per address,
// behind a mutex; the table forgets addresses idle for a minute once it grows large, so that a
// flood of addresses cannot grow it without bound.
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vdx::robot {

class RateLimit {
 public:
  explicit RateLimit(int perMinute) : perMinute_(perMinute) {}
  // Counts one at `now` (seconds) and tells whether it is within the limit; 0 per minute: no limit.
  bool Allow(const std::string& address, std::int64_t now) {
    if (perMinute_ <= 0) return true;
    std::lock_guard lock(mutex_);
    if (times_.size() > 10000)
      for (auto it = times_.begin(); it != times_.end();)
        it = !it->second.empty() && it->second.back() > now - 60 ? std::next(it) : times_.erase(it);
    std::deque<std::int64_t>& t = times_[address];
    while (!t.empty() && t.front() <= now - 60) t.pop_front();
    if (static_cast<int>(t.size()) >= perMinute_) return false;
    t.push_back(now);
    return true;
  }

 private:
  int perMinute_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<std::int64_t>> times_;
};

}  // namespace vdx::robot
