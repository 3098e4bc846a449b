#pragma once
// vondrel-score check: checks a whole contest's logs against each other and writes the results
// folder.
namespace vdx::score {

// argv[0] is "check". Returns the exit status: 0 all read and written, 2 written but a file or
// some lines were skipped; raises Failure (status 1) when nothing was written.
int RunCheck(int argc, char** argv);

}  // namespace vdx::score
