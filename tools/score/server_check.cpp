#include "server_check.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "logdb/odbc.h"

namespace vdx::score {

namespace {

ServerAnswer Ask(const std::string& connectionString, long long backendPid, int loginSeconds) {
  try {
    odbc::Connection db(connectionString, loginSeconds);
    odbc::Statement s(db.Handle());
    s.Exec("SELECT state, coalesce(wait_event_type, '') FROM pg_stat_activity WHERE pid = " +
           std::to_string(backendPid));
    if (!s.Fetch()) return ServerAnswer::NotRunning;
    if (s.TextAt(1) != "active") return ServerAnswer::NotRunning;
    return s.TextAt(2) == "Lock" ? ServerAnswer::WaitsOnLock : ServerAnswer::AtWork;
  } catch (const EDatabaseError& e) {
    // SQLSTATE class 08: no connection could be made, so no server is there to answer us. Any
    // other error (a refused login, too many connections) is an answer of a working server.
    return e.SqlState().rfind("08", 0) == 0 ? ServerAnswer::None : ServerAnswer::Unknown;
  } catch (const std::exception&) {
    return ServerAnswer::Unknown;
  }
}

struct Pending {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  ServerAnswer answer = ServerAnswer::None;
};

}  // namespace

ServerAnswer AskServer(const std::string& connectionString, long long backendPid, std::chrono::milliseconds within) {
  auto p = std::make_shared<Pending>();
  // The driver's own login timeout, rounded up, so that the wait below is the one that decides.
  const int loginSeconds = static_cast<int>((within.count() + 999) / 1000);
  std::thread asker;
  try {
    asker = std::thread([p, connectionString, backendPid, loginSeconds] {
      const ServerAnswer a = Ask(connectionString, backendPid, loginSeconds);
      const std::lock_guard lock(p->m);
      p->answer = a;
      p->done = true;
      p->cv.notify_all();
    });
  } catch (const std::system_error&) {
    return ServerAnswer::Unknown;  // no thread to ask on (the process limit reached): not told
  }
  std::unique_lock lock(p->m);
  if (!p->cv.wait_for(lock, within, [&] { return p->done; })) {
    lock.unlock();
    asker.detach();  // it holds its own share of the state
    return ServerAnswer::None;
  }
  const ServerAnswer a = p->answer;
  lock.unlock();
  asker.join();
  return a;
}

}  // namespace vdx::score
