#pragma once
// Whether a PostgreSQL server still answers, and what it does with a statement of ours, asked over
// a short-lived connection of our own: the session's state and wait in pg_stat_activity.
#include <chrono>
#include <string>

namespace vdx::score {

enum class ServerAnswer {
  None,         // no answer within the time given: the server is silent
  AtWork,       // the session runs its statement (computing, reading, sending rows, sleeping)
  WaitsOnLock,  // the session's statement waits for a lock (its lock_timeout ends that)
  NotRunning,   // the server runs no statement for the session (our driver may still be taking in its rows)
  Unknown,      // the server answered with an error, or the check cannot tell
};

// Asks the server behind connectionString about the session of backend process backendPid; waits
// at most `within` for the answer (a connect that hangs is left behind on its own thread).
ServerAnswer AskServer(const std::string& connectionString, long long backendPid, std::chrono::milliseconds within);

}  // namespace vdx::score
