#pragma once
// vondrel-score check: checks a whole contest's logs against each other and writes the results
// folder.
namespace vdx::score {

// argv[0] is "check". Returns the exit status: 0 all read and written, 2 written but a file, a
// folder entry or some lines were skipped, 3 written but the summary lost (stdout closed or
// full); raises Failure (status 1) when nothing was written. Writes and flushes stdout itself.
int RunCheck(int argc, char** argv);

}  // namespace vdx::score
