#pragma once
// Whether a process still runs, told by its number on either system: a hidden folder that a
// check writes beside its results carries the number of the process writing it, and only a
// folder whose writer is gone may be removed by another run.
namespace vdx::support {

// The running program's process number.
long long OwnProcessId();

// False when no process of that number runs (a number no process can have included); one that
// the user may not signal or open counts as running.
bool ProcessRunning(long long pid);

}  // namespace vdx::support
